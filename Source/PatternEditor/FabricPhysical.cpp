// How a fabric's values reach the pieces cut from it: the physical values into a built
// simulation, the face materials into the pieces' render meshes.

#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricShape2D.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"

#include <algorithm>

namespace Tessaly {

void Fabric::CollectSimulatedPatterns(std::vector<Pattern*>& out) const
{
    out.clear();
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    if (!editor)
        return;
    for (Pattern* pattern : editor->patterns) {
        if (!pattern)
            continue;
        if (pattern->fabric == this)
            out.push_back(pattern);
        for (const Pattern::PartialPropertyRegion& region : pattern->partialPhysicalProperties)
            if (region.first == &physicalProperty)
                out.push_back(pattern);
    }
}

void Fabric::CollectPatternsAndShapes(std::vector<Pattern*>& patterns, std::vector<Shape2D*>& shapes) const
{
    patterns.clear();
    shapes.clear();
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    if (!editor)
        return;
    for (Pattern* pattern : editor->patterns) {
        if (!pattern)
            continue;
        if (pattern->fabric == this)
            patterns.push_back(pattern);
        for (Shape2D* shape : pattern->internalShapes) {
            const auto* fabricShape = dynamic_cast<const FabricShape2D*>(shape);
            if (fabricShape && fabricShape->fabric == this)
                shapes.push_back(shape);
        }
    }
}

void Fabric::PushPhysicalToPatterns()
{
    std::vector<Pattern*> patterns;
    CollectSimulatedPatterns(patterns);
    // A piece listed twice (its fabric and a region naming the fabric) needs one push.
    std::sort(patterns.begin(), patterns.end());
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    for (Pattern* pattern : patterns)
        pattern->ApplyFabricPhysicalProperties();
}

#define TESSALYNE_FABRIC_SETTER(Setter, field)                                                                         \
    void Fabric::Setter(float value)                                                                                   \
    {                                                                                                                  \
        physicalProperty.field = value;                                                                                \
        PushPhysicalToPatterns();                                                                                      \
    }

TESSALYNE_FABRIC_SETTER(SetDensity, density)
TESSALYNE_FABRIC_SETTER(SetStretchWeft, stretchWeft)
TESSALYNE_FABRIC_SETTER(SetStretchWarp, stretchWarp)
TESSALYNE_FABRIC_SETTER(SetShear, shear)
TESSALYNE_FABRIC_SETTER(SetBendingWeft, bendingWeft)
TESSALYNE_FABRIC_SETTER(SetBendingWarp, bendingWarp)
TESSALYNE_FABRIC_SETTER(SetBucklingRatioWeft, bucklingRatioWeft)
TESSALYNE_FABRIC_SETTER(SetBucklingRatioWarp, bucklingRatioWarp)
TESSALYNE_FABRIC_SETTER(SetInternalDamping, internalDamping)
TESSALYNE_FABRIC_SETTER(SetFriction, friction)
TESSALYNE_FABRIC_SETTER(SetBucklingStiffnessWeft, bucklingStiffnessWeft)
TESSALYNE_FABRIC_SETTER(SetBucklingStiffnessWarp, bucklingStiffnessWarp)

#undef TESSALYNE_FABRIC_SETTER

void Fabric::SetPhysicalProperty(PatternPhysicalProperty property)
{
    physicalProperty.name = property.name;
    SetDensity(property.density);
    SetStretchWeft(property.stretchWeft);
    SetStretchWarp(property.stretchWarp);
    SetShear(property.shear);
    SetBendingWeft(property.bendingWeft);
    SetBendingWarp(property.bendingWarp);
    SetBucklingRatioWeft(property.bucklingRatioWeft);
    SetBucklingRatioWarp(property.bucklingRatioWarp);
    SetInternalDamping(property.internalDamping);
    SetFriction(property.friction);
    SetBucklingStiffnessWeft(property.bucklingStiffnessWeft);
    SetBucklingStiffnessWarp(property.bucklingStiffnessWarp);
}

void Fabric::SetFusibleRigid()
{
    // The built-in rigid values, set through the setters so a running simulation takes them too;
    // damping, thickness and kind stay.
    physicalProperty.name = QStringLiteral("Fusible_Rigid");
    SetDensity(3e-4f);
    SetStretchWeft(1.7e6f);
    SetStretchWarp(1.7e6f);
    SetShear(1.7e6f);
    SetBendingWeft(2e4f);
    SetBendingWarp(2e4f);
    SetBucklingRatioWeft(0.8f);
    SetBucklingRatioWarp(0.8f);
    SetBucklingStiffnessWeft(0.8f);
    SetBucklingStiffnessWarp(0.8f);
    SetFriction(0.03f);
}

void Fabric::ApplyMaterialsToPatterns()
{
    std::vector<Pattern*> patterns;
    std::vector<Shape2D*> shapes;
    CollectPatternsAndShapes(patterns, shapes);
    for (Pattern* pattern : patterns) {
        MatShape* shape = pattern->matShape;
        if (!shape)
            continue;
        for (unsigned face = 0; face < 3; ++face) {
            if (face != 0 && shape->meshes.size() == 1)
                continue;
            if (face >= shape->meshes.size() || !shape->meshes[face])
                continue;
            unsigned query = face;
            shape->meshes[face]->SetMaterial(pattern->GetMaterial(&query));
        }
    }
    for (Shape2D* shape : shapes) {
        auto* fabricShape = static_cast<FabricShape2D*>(shape);
        if (!fabricShape->matShape || fabricShape->matShape->meshes.empty() || !fabricShape->matShape->meshes[0])
            continue;
        unsigned face = 0;
        fabricShape->matShape->meshes[0]->SetMaterial(fabricShape->GetMaterial(&face));
    }
    if (g_mainFrame)
        g_mainFrame->RefreshViews();
}

void Fabric::SetFaceMaterial(int face, FaceMaterial* material)
{
    if (face == Material2D::Back)
        separateBack = material != nullptr;
    else if (face == Material2D::Side)
        separateSide = material != nullptr;
    ColorwayInfo* entry = GetColorwayInfo(TheLibraryColorway());
    if (entry && entry->material)
        entry->material->SetFace(face, material);
}

FaceMaterial* Fabric::SetSeparateFace(bool on, int face)
{
    KT_ASSERT(face == Material2D::Back || face == Material2D::Side);
    if (face != Material2D::Back && face != Material2D::Side)
        return nullptr;
    FaceMaterial* made = nullptr;
    if (on) {
        const FaceMaterial* front = GetColorwayFace(TheLibraryColorway(), Material2D::Front);
        KT_ASSERT(front);
        if (front) {
            made = new FaceMaterial();
            made->Assign(*front);
            made->lockAspectRatio = front->lockAspectRatio;
        }
    }
    if (face == Material2D::Back)
        separateBack = on;
    else
        separateSide = on;
    SetFaceMaterial(face, made);
    UpdateMaterialNames();
    return made;
}

void Fabric::Rebuild()
{
    for (ColorwayInfo* entry : entries)
        if (entry && entry->material && entry->material->faces[Material2D::Front])
            entry->material->faces[Material2D::Front]->UpdatePreviewPixmap(false);
    if (g_mainFrame)
        g_mainFrame->RefreshFabricThumbnail(this);
}

} // namespace Tessaly
