// The values the fabric page binds, the fabric files it opens and the commands of its face materials.

#include "Common/KTMessage.h"
#include "Common/LengthUnit.h"
#include "Common/ProgramMode.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/SelectedElement.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricPageValues.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoFabricFunctions.h"

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <memory>

namespace Tessaly {

namespace {

// The preset roll widths in millimetres: 44, 55, 58, 60, 62 and 70 inches.
constexpr std::array<float, 6> kRollWidthPresets = { 1117.6f, 1397.0f, 1473.2f, 1524.0f, 1574.8f, 1778.0f };

void ShowFabricProperties(Fabric* fabric)
{
    if (!g_mainFrame)
        return;
    const std::vector<Element*> list { fabric };
    g_mainFrame->ShowPropertiesOfList(&list);
}

} // namespace

namespace FabricPage {

void SetName(Fabric* fabric, const QString& newName)
{
    fabric->name = newName;
    fabric->UpdateMaterialNames();
    if (!g_mainFrame)
        return;
    g_mainFrame->RefreshFabricThumbnail(fabric);
    if (ProgramMode == kPlacementOnFabricMode)
        g_mainFrame->RefreshPlacementTabs();
    g_mainFrame->RefreshColorwayPanel();
}

QStringList GetRollWidthPresetNames()
{
    QStringList names { QCoreApplication::translate("Fabric", "Custom") };
    for (const char* inches : { "44", "55", "58", "60", "62", "70" })
        names << QLatin1String(inches) + QLatin1Char('"');
    return names;
}

int GetRollWidthPreset(const Fabric* fabric)
{
    return fabric->rollWidthPreset;
}

void SetRollWidthPreset(Fabric* fabric, int index)
{
    fabric->rollWidthPreset = index;
    if (index >= 1 && index <= int(kRollWidthPresets.size()))
        fabric->rollWidth = kRollWidthPresets[size_t(index - 1)];
    ShowFabricProperties(fabric);
}

float GetRollWidth(const Fabric* fabric)
{
    return fabric->rollWidth;
}

void SetRollWidth(Fabric* fabric, float millimetres)
{
    fabric->rollWidth = millimetres;
    fabric->rollWidthPreset = 0;
    // A width within rounding of a preset (an inch value times 25.4, an undo through the inch
    // view) is that preset.
    for (size_t i = 0; i < kRollWidthPresets.size(); ++i)
        if (std::fabs(millimetres - kRollWidthPresets[i]) < 1e-3f) {
            fabric->rollWidthPreset = int(i) + 1;
            fabric->rollWidth = kRollWidthPresets[i];
            break;
        }
    ShowFabricProperties(fabric);
}

float GetRollWidthInInches(const Fabric* fabric)
{
    return fabric->rollWidth / 25.4f;
}

void SetRollWidthInInches(Fabric* fabric, float inches)
{
    SetRollWidth(fabric, inches * 25.4f);
}

int GetOpacityPercent(const Fabric* fabric)
{
    const FaceMaterial* front = fabric->GetColorwayFace(TheLibrary().currentColorwayIndex, Material2D::Front);
    KT_ASSERT(front);
    return front ? int(front->frontDiffuse[3] * 100.0f + 1e-4f) : 100;
}

void SetOpacityPercent(Fabric* fabric, int percent)
{
    SetOpacity(fabric, float(percent) * 0.01f);
}

void SetOpacity(Fabric* fabric, float opacity)
{
    const unsigned colorway = TheLibrary().currentColorwayIndex;
    KT_ASSERT(colorway < fabric->entries.size());
    const ColorwayInfo* entry = colorway < fabric->entries.size() ? fabric->entries[colorway] : nullptr;
    if (!entry || !entry->material)
        return;
    const bool separate[3] = { true, fabric->separateBack, fabric->separateSide };
    for (int face = 0; face < 3; ++face) {
        if (!separate[face])
            continue;
        if (FaceMaterial* material = entry->material->GetFaceOrFront(face)) {
            material->frontDiffuse[3] = opacity;
            material->opacitySet = true;
        }
    }
}

float GetThickness(const Fabric* fabric)
{
    return fabric->physicalProperty.thickness;
}

void SetThickness(Fabric* fabric, float millimetres)
{
    fabric->physicalProperty.thickness = millimetres;
    std::vector<Pattern*> patterns;
    fabric->CollectSimulatedPatterns(patterns);
    // Setting each piece's own additional thickness again makes it take the fabric's new one.
    for (Pattern* pattern : patterns) {
        pattern->SetAdditionalCollisionThickness(pattern->GetCollisionThickness());
        pattern->SetAdditionalRenderingThickness(pattern->GetRenderingThickness());
    }
}

bool IsBackSameAsFront(const Fabric* fabric)
{
    return !fabric->separateBack;
}

bool IsSideSameAsFront(const Fabric* fabric)
{
    return !fabric->separateSide;
}

namespace {

FaceMaterial* FaceOf(const Fabric* fabric, int face)
{
    FaceMaterial* material = fabric->GetColorwayFace(TheLibrary().currentColorwayIndex, face);
    KT_ASSERT(material);
    return material;
}

Texture* TextureOf(const Fabric* fabric, int face, int kind)
{
    const FaceMaterial* material = FaceOf(fabric, face);
    return material ? material->FindTexture(kind) : nullptr;
}

float UnitFactor()
{
    return MillimetresPerUnit(int(TheLibrary().lengthUnit));
}

} // namespace

float GetTextureAngle(const Fabric* fabric, int face, int kind)
{
    const Texture* texture = TextureOf(fabric, face, kind);
    return texture ? texture->rotation : 0.0f;
}

void SetTextureAngle(Fabric* fabric, int face, int kind, float degrees)
{
    float angle = degrees < 0.0f ? degrees + 360.0f : degrees;
    angle = std::fmod(angle, 360.0f);
    if (FaceMaterial* material = FaceOf(fabric, face)) {
        if (kind == Texture::ColorTexture)
            material->SetTextureAngle(angle, kind);
        else if (Texture* texture = material->FindTexture(kind))
            texture->SetRotation(angle);
    }
    fabric->ApplyMaterialsToPatterns();
}

float GetTextureSize(const Fabric* fabric, int face, int kind, bool height)
{
    const Texture* texture = TextureOf(fabric, face, kind);
    const float millimetres = texture ? (height ? texture->scaleY : texture->scaleX) : 1.0f;
    return millimetres / UnitFactor();
}

void SetTextureSize(Fabric* fabric, int face, int kind, bool height, float value)
{
    FaceMaterial* material = FaceOf(fabric, face);
    Texture* texture = material ? material->FindTexture(kind) : nullptr;
    if (texture) {
        const float wanted = value * UnitFactor();
        float& changed = height ? texture->scaleY : texture->scaleX;
        float& other = height ? texture->scaleX : texture->scaleY;
        if (material->lockAspectRatio && changed != 0.0f)
            other = wanted / changed * other;
        changed = wanted;
    }
    fabric->ApplyMaterialsToPatterns();
}

bool GetLockAspectRatio(const Fabric* fabric, int face)
{
    const FaceMaterial* material = FaceOf(fabric, face);
    return material && material->lockAspectRatio;
}

void SetLockAspectRatio(Fabric* fabric, int face, bool locked)
{
    if (FaceMaterial* material = FaceOf(fabric, face))
        material->lockAspectRatio = locked;
}

std::vector<Fabric*> SelectedVisible(const FabricLibrary& fabrics)
{
    std::vector<Fabric*> out;
    for (Fabric* fabric : fabrics)
        if (fabric && fabric->IsVisible() && fabric->IsSelected())
            out.push_back(fabric);
    return out;
}

} // namespace FabricPage

} // namespace Tessaly

// ---- fabric files into the selection ----

namespace Tessaly {

namespace {

// Puts the selection back and shows it in the property panel.
void RestoreSelection(const Selection& selection)
{
    DeselectAll();
    std::vector<Element*> shown;
    for (const SelectedElement& entry : selection) {
        entry.Restore();
        if (Element* element = entry.GetElement())
            shown.push_back(element);
    }
    if (g_mainFrame)
        g_mainFrame->ShowPropertiesOfList(shown.empty() ? nullptr : &shown);
}

} // namespace

FabricFileState::FabricFileState(const Fabric& fabric)
    : copy(std::make_unique<Fabric>())
{
    copy->CopyFrom(fabric, false);
    copy->physicalProperty = fabric.physicalProperty;
    copy->name = fabric.name;
}

FabricFileState::~FabricFileState() = default;

void FabricFileState::RestoreInto(Fabric& fabric) const
{
    fabric.CopyFrom(*copy, false);
    fabric.name = copy->name;
    fabric.physicalProperty.thickness = copy->physicalProperty.thickness;
    // Through the setters, so a built simulation takes the values.
    fabric.SetPhysicalProperty(copy->physicalProperty);
    fabric.UpdateMaterialNames();
    fabric.ApplyMaterialsToPatterns();
    fabric.Rebuild();
}

UnReLoadFAB::UnReLoadFAB(Editor2D* editor, std::vector<Fabric*> loaded,
                         std::vector<std::unique_ptr<FabricFileState>> statesBefore,
                         std::vector<std::unique_ptr<FabricFileState>> statesAfter)
    : UnReFunctionCloth(editor)
    , fabrics(std::move(loaded))
    , before(std::move(statesBefore))
    , after(std::move(statesAfter))
{
    KT_ASSERT(fabrics.size() == before.size() && fabrics.size() == after.size());
}

UnReLoadFAB::~UnReLoadFAB() = default;

void UnReLoadFAB::Undo(Editor2D*)
{
    Apply(before);
}

void UnReLoadFAB::Redo(Editor2D*)
{
    Apply(after);
}

void UnReLoadFAB::Apply(const std::vector<std::unique_ptr<FabricFileState>>& states)
{
    for (size_t i = 0; i < fabrics.size() && i < states.size(); ++i)
        if (fabrics[i] && states[i])
            states[i]->RestoreInto(*fabrics[i]);
    if (g_mainFrame) {
        g_mainFrame->RefreshColorwayPanel();
        g_mainFrame->RefreshViews();
    }
}

UnReSetFaceMaterial::UnReSetFaceMaterial(Editor2D* editor, std::vector<Fabric*> changed,
                                         std::vector<FaceMaterial*> before, std::vector<FaceMaterial*> after, int faceIndex)
    : UnReFunctionCloth(editor)
    , fabrics(std::move(changed))
    , oldMaterials(std::move(before))
    , newMaterials(std::move(after))
    , face(faceIndex)
{
    for (FaceMaterial* material : oldMaterials)
        if (material)
            material->PlusRefer();
    for (FaceMaterial* material : newMaterials)
        if (material)
            material->PlusRefer();
}

UnReSetFaceMaterial::~UnReSetFaceMaterial()
{
    for (FaceMaterial* material : oldMaterials)
        if (material)
            material->MinusRefer();
    for (FaceMaterial* material : newMaterials)
        if (material)
            material->MinusRefer();
}

void UnReSetFaceMaterial::Undo(Editor2D*)
{
    Apply(oldMaterials);
}

void UnReSetFaceMaterial::Redo(Editor2D*)
{
    Apply(newMaterials);
}

void UnReSetFaceMaterial::Apply(const std::vector<FaceMaterial*>& materials)
{
    for (size_t i = 0; i < fabrics.size() && i < materials.size(); ++i) {
        Fabric* fabric = fabrics[i];
        if (!fabric)
            continue;
        fabric->SetFaceMaterial(face, materials[i]);
        fabric->UpdateMaterialNames();
        fabric->ApplyMaterialsToPatterns();
    }
    if (g_mainFrame)
        g_mainFrame->RefreshViews();
}

void SetFaceSeparateForFabrics(const std::vector<Fabric*>& fabrics, int face, bool separate, Editor2D* editor)
{
    if (face != Material2D::Back && face != Material2D::Side)
        return;
    const unsigned colorway = TheLibrary().currentColorwayIndex;
    std::vector<Fabric*> changed;
    std::vector<FaceMaterial*> before;
    std::vector<FaceMaterial*> after;
    for (Fabric* fabric : fabrics) {
        if (!fabric)
            continue;
        const bool isSeparate = face == Material2D::Back ? fabric->separateBack : fabric->separateSide;
        if (isSeparate == separate)
            continue;
        const ColorwayInfo* entry = fabric->GetColorwayInfo(colorway);
        FaceMaterial* old = entry && entry->material ? entry->material->faces[face] : nullptr;
        // The command's reference keeps the old material alive once the face lets it go.
        changed.push_back(fabric);
        before.push_back(old);
        after.push_back(fabric->SetSeparateFace(separate, face));
        fabric->ApplyMaterialsToPatterns();
    }
    if (changed.empty())
        return;
    if (editor)
        editor->AddUndo(std::make_unique<UnReSetFaceMaterial>(editor, changed, before, after, face));
    if (g_mainFrame)
        g_mainFrame->RefreshViews();
}

UnReResetMaterial::UnReResetMaterial(Editor2D* editor, std::vector<Entry> reset, Selection before, Selection after)
    : UnReFunctionCloth(editor)
    , entries(std::move(reset))
    , selectionBefore(std::move(before))
    , selectionAfter(std::move(after))
{
    for (const Entry& entry : entries)
        if (entry.ownMaterial)
            entry.ownMaterial->PlusRefer();
}

UnReResetMaterial::~UnReResetMaterial()
{
    for (const Entry& entry : entries)
        if (entry.ownMaterial)
            entry.ownMaterial->MinusRefer();
}

void UnReResetMaterial::Undo(Editor2D*)
{
    Exchange(true);
    RestoreSelection(selectionBefore);
}

void UnReResetMaterial::Redo(Editor2D*)
{
    Exchange(false);
    RestoreSelection(selectionAfter);
}

void UnReResetMaterial::Exchange(bool undoing)
{
    for (Entry& entry : entries) {
        Fabric* fabric = entry.fabric;
        if (!fabric || !entry.values)
            continue;
        if (entry.ownMaterial) {
            // The own material held the values itself: it comes back whole, or goes again.
            fabric->SetFaceMaterial(entry.face, undoing ? entry.ownMaterial : nullptr);
            fabric->UpdateMaterialNames();
        } else {
            unsigned face = unsigned(entry.face);
            if (Material* material = fabric->GetMaterial(&face)) {
                auto current = std::make_unique<Material>(*material);
                material->CopyProperties(*entry.values);
                entry.values = std::move(current);
            }
        }
        fabric->ApplyMaterialsToPatterns();
        fabric->Rebuild();
    }
    if (g_mainFrame) {
        g_mainFrame->RefreshColorwayList();
        g_mainFrame->RefreshViews();
    }
}

bool ResetFabricMaterials(const std::vector<Fabric*>& fabrics, Editor2D* editor)
{
    Material reference;
    Selection before;
    TheLibrary().CollectSelectedElements(before);
    std::vector<UnReResetMaterial::Entry> entries;
    for (Fabric* fabric : fabrics) {
        if (!fabric)
            continue;
        for (int face = 0; face < 3; ++face) {
            if ((face == Material2D::Back && !fabric->separateBack) || (face == Material2D::Side && !fabric->separateSide))
                continue;
            unsigned side = unsigned(face);
            Material* material = fabric->GetMaterial(&side);
            if (!material || material->IsEqual(reference))
                continue;
            UnReResetMaterial::Entry entry;
            entry.fabric = fabric;
            entry.face = face;
            entry.values = std::make_unique<Material>(*material);
            if (face != Material2D::Front) {
                entry.ownMaterial = static_cast<FaceMaterial*>(material);
                // The entry's reference is taken before the face lets the material go.
                entry.ownMaterial->PlusRefer();
                fabric->SetFaceMaterial(face, nullptr);
                fabric->UpdateMaterialNames();
            } else {
                const std::vector<Texture*> kept = material->textures;
                for (Texture* texture : kept)
                    if (texture)
                        texture->PlusRefer();
                material->CopyProperties(reference);
                for (Texture* texture : kept)
                    if (texture) {
                        material->SetTexture(texture);
                        texture->MinusRefer();
                    }
            }
            entries.push_back(std::move(entry));
        }
        fabric->ApplyMaterialsToPatterns();
        fabric->Rebuild();
    }
    if (entries.empty())
        return false;
    Selection after;
    TheLibrary().CollectSelectedElements(after);
    if (editor) {
        auto command = std::make_unique<UnReResetMaterial>(editor, std::move(entries), before, after);
        // The command took its own reference of each released material.
        for (const UnReResetMaterial::Entry& entry : command->entries)
            if (entry.ownMaterial)
                entry.ownMaterial->MinusRefer();
        editor->AddUndo(std::move(command));
    } else {
        for (const UnReResetMaterial::Entry& entry : entries)
            if (entry.ownMaterial)
                entry.ownMaterial->MinusRefer();
    }
    if (g_mainFrame)
        g_mainFrame->RefreshColorwayList();
    return true;
}

int LoadFabricIntoSelection(const std::vector<Fabric*>& fabrics, const QString& path, bool undo, Editor2D* editor)
{
    std::vector<Fabric*> loaded;
    std::vector<std::unique_ptr<FabricFileState>> before;
    std::vector<std::unique_ptr<FabricFileState>> after;
    for (Fabric* fabric : fabrics) {
        if (!fabric)
            continue;
        auto state = std::make_unique<FabricFileState>(*fabric);
        // The reader reports its own errors and leaves a fabric it refused unchanged.
        if (!fabric->LoadFromFile(path, QString(), false))
            continue;
        fabric->SetPhysicalProperty(fabric->physicalProperty);
        loaded.push_back(fabric);
        before.push_back(std::move(state));
        after.push_back(std::make_unique<FabricFileState>(*fabric));
        fabric->ApplyMaterialsToPatterns();
        fabric->Rebuild();
    }
    if (g_mainFrame)
        g_mainFrame->RefreshColorwayPanel();
    if (undo && editor && !loaded.empty())
        editor->AddUndo(std::make_unique<UnReLoadFAB>(editor, loaded, std::move(before), std::move(after)));
    return int(loaded.size());
}

} // namespace Tessaly
