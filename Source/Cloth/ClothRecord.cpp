// The cloth record of garment files: the old solver state (kept only for the patterns' positions)
// and the fit record with the avatar measurements the garment was made on.

#include "Cloth/ClothController.h"
#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "Solver/DeforTessal.h"

#include <QObject>

namespace Tessaly {

namespace {

// Files from this version on carry no solver state in the cloth record.
constexpr int kNoSolverStateVersion = 200;
// Files from this version on carry the fit record.
constexpr int kFitRecordVersion = 65;
// Up to this version the fit values were stored in centimetres.
constexpr int kLastCentimetreFitVersion = 92;

bool ReadFitRecord(FILE* file, int version, bool& hasFit, std::vector<float>& values)
{
    hasFit = false;
    values.clear();
    uint8_t flag = 0;
    if (!ReadValue(file, flag))
        return false;
    if (flag == 0)
        return true;
    uint32_t count = 0;
    if (!ReadU32(file, count) || !CountFits(file, count, 4))
        return false;
    values.resize(count);
    for (float& value : values) {
        if (!ReadF32(file, value))
            return false;
        if (version <= kLastCentimetreFitVersion)
            value *= 10.0f;
    }
    hasFit = true;
    return true;
}

} // namespace

bool ClothController::ReadFromStream(FILE* file, int version, const ClothItems& items,
                                     const std::vector<InteractiveMesh*>& bodies, const DeforTessalProperty* settings,
                                     const ClothControllerDisplayState& display, bool fitToAvatar, bool& cannotFit)
{
    cannotFit = false;
    const auto fail = [] {
        ShowMessageBox(QObject::tr("Failed to load. Corrupted file."));
        return false;
    };
    if (!file)
        return fail();
    // Everything is read into locals first, so that a damaged record changes nothing.
    auto read = std::make_unique<DeforTessal>();
    if (settings)
        read->CopySettings(*settings);
    const std::vector<Mesh*> meshBodies(bodies.begin(), bodies.end());
    if (version < kNoSolverStateVersion) {
        if (!read->ReadText(file, version, meshBodies, settings, DefaultThreadCount()))
            return fail();
    }
    bool fit = false;
    std::vector<float> values;
    if (version >= kFitRecordVersion && !ReadFitRecord(file, version, fit, values))
        return fail();

    InitDefaults();
    displayState.CopyFrom(display);
    collisionMeshes = bodies;
    if (version >= kNoSolverStateVersion) {
        FreeSolverData(*solver);
        if (settings)
            solver->CopySettings(*settings);
        solver->collisionBodies = meshBodies;
        solver->SetUpSystem(DefaultThreadCount());
    }
    ClothItems::Clear(holdsReferences);
    ClothItems::Assign(items);
    holdsReferences = true;
    patterns.CopyIndexMaps(items.patterns);
    hasFitData = fit;
    fitValues = std::move(values);
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->clothController = this;
    if (version < kNoSolverStateVersion) {
        // Only the stored positions of the old simulation are kept, for the patterns.
        DeforTessal* own = solver;
        solver = read.get();
        CopyPositionsByVertexIndex();
        solver = own;
    }
    UpdatePinFlags();
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->MapLinesToMesh();
    for (SeamLinePair* pair : seamLinePairs)
        if (pair && pair->foldWingStart >= 0)
            pair->merged = true;
    // Fitting the avatar to the stored measurements waits for avatar sizing: until then a requested
    // fit is reported as not made.
    if (hasFitData && fitToAvatar)
        cannotFit = true;
    return true;
}

} // namespace Tessaly
