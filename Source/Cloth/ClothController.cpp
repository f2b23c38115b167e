#include "Cloth/ClothController.h"

#include "Common/AssetFolder.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Pattern.h"
#include "Solver/DeforTessal.h"

#include <QDir>

namespace Tessaly {

const char* const ClothController::kMarkerImage = "Preferences/c0.png";

namespace {

// The seam-ribbon texture; a missing picture leaves it without image.
Texture* MakeMarkerTexture()
{
    auto* texture = new Texture();
    texture->Init();
    const QString folder = GetAssetFolder();
    texture->LoadImage(QDir(folder).filePath(QString::fromLatin1(ClothController::kMarkerImage)), folder);
    return texture;
}

} // namespace

ClothController::ClothController()
    : ownedSolver(std::make_unique<DeforTessal>())
{
    solver = ownedSolver.get();
    InitDefaults();
}

ClothController::ClothController(const ClothItems& items, const std::vector<InteractiveMesh*>& bodies,
                                 const DeforTessalProperty* settings, const ClothControllerDisplayState& display)
    : ClothController()
{
    if (settings)
        solver->CopySettings(*settings);
    markerTexture = MakeMarkerTexture();
    CopyFromItems(items, bodies, display);
}

ClothController::~ClothController()
{
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        pattern->sewingLinks.clear();
        if (pattern->clothController == this)
            pattern->clothController = nullptr;
    }
    // Only the parts taken with references give them back.
    ClothItems::Clear(holdsReferences);
    delete markerTexture;
}

void ClothController::InitDefaults()
{
    type = 8;
    name = QStringLiteral("Cloth Controller");
    patterns.clothVertexTable.clear();
    patterns.clothTriangleTable.clear();
    itemsHoldClothData = false;
    pickedIndex = -1;
    hoveredIndex = -1;
    lastPickedVertex = { -1, -1 };
    renderNode = nullptr;
    active = false;
}

void ClothController::CopyFromItems(const ClothItems& items, const std::vector<InteractiveMesh*>& bodies,
                                    const ClothControllerDisplayState& display)
{
    displayState.CopyFrom(display);
    ClothItems::Clear(holdsReferences);
    ClothItems::Assign(items);
    holdsReferences = true;
    patterns.CopyIndexMaps(items.patterns);
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->clothController = this;
    itemsHoldClothData = true;
    collisionMeshes = bodies;
    ClearSimulationData();
    UpdatePinFlags();
}

int ClothController::IndexOfPattern(const Pattern* pattern) const
{
    if (!pattern)
        return -1;
    for (size_t i = 0; i < patterns.size(); ++i)
        if (patterns[i] == pattern)
            return static_cast<int>(i);
    return -1;
}

void ClothController::ResetPickState()
{
    for (Pattern* pattern : patterns) {
        if (pattern)
            pattern->ResetPickState();
    }
    pickedIndex = -1;
    hoveredIndex = -1;
    isDragging = false;
    isDragStarted = false;
}

bool ClothController::IsBuilt() const
{
    return solver && solver->positions && solver->vertexCount > 0 && !patterns.clothVertexTable.empty()
        && !patterns.clothTriangleTable.empty();
}

bool ClothController::IsSimulationReady() const
{
    return IsBuilt();
}

} // namespace Tessaly
