#include "PropertyGrid/PageMaterial.h"

#include "Common/ColorAndStyleSheet.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricPageValues.h"
#include "PatternEditor/UndoFabricFunctions.h"
#include "PropertyGrid/KTCheckbox.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/PageTextureTransform.h"

#include <QVBoxLayout>

#include <algorithm>

namespace Tessaly {

namespace {

// Intensities are shown on the 0 to 255 scale, truncated after a small epsilon.
int ShownIntensity(float value)
{
    return int(value * 255.0f + 1e-3f);
}

std::vector<Fabric*> SelectedFabrics(const std::vector<Element*>& objects)
{
    std::vector<Fabric*> fabrics;
    for (Element* element : objects)
        if (auto* fabric = dynamic_cast<Fabric*>(element))
            if (std::find(fabrics.begin(), fabrics.end(), fabric) == fabrics.end())
                fabrics.push_back(fabric);
    return fabrics;
}

} // namespace

std::vector<Element*> CollectFaceMaterials(const std::vector<Element*>& objects, int face)
{
    std::vector<Element*> materials;
    for (Element* element : objects) {
        if (!element)
            continue;
        unsigned side = unsigned(face);
        Material* material = element->GetMaterial(&side);
        if (material && std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
    }
    return materials;
}

PageMaterial::PageMaterial(QWidget* parent, int faceIndex, int kind)
    : QWidget(parent)
    , face(faceIndex)
    , ownerKind(kind)
{
    InitPage(this, QStringLiteral("MaterialProperty"), false);

    if (face != 0) {
        // Direct mode: the setter runs once and records the change of every fabric the page shows.
        const int side = face;
        sameAsFront = new KTCheckboxT<Fabric, bool>(
            [this, side](Fabric*, const bool& same) {
                SetFaceSeparateForFabrics(SelectedFabrics(selection), side, !same, CurrentPatternEditor());
            },
            [side](Fabric* fabric) { return side == 1 ? FabricPage::IsBackSameAsFront(fabric) : FabricPage::IsSideSameAsFront(fabric); },
            tr("Use Same Material as Front"), false, 0, this);
        sameAsFront->applyToFirstOnly = true;
        AddItem(sameAsFront, baseLayout, true);
        QObject::connect(sameAsFront, &KTPropertyWidget::CheckTriggered, this, [this](bool same) {
            EnableFrontLinkedRows(!same);
            SetObjects(std::vector<Element*>(selection));
            emit PropertyChange();
        });
    }

    auto addMaterialRow = [this](QWidget* field, KTPropertyItem* group) {
        KTPropertyItem* row = group ? AddSubItem(group, field, false) : AddItem(field, baseLayout, false);
        materialFields.push_back(dynamic_cast<KTSubPropertyItemT*>(field));
        frontLinkedRows.push_back(row);
        return row;
    };

    if (ownerKind != 44) {
        desaturation = new KTCheckboxT<Material, bool>([](Material* m, const bool& on) { m->SetDesaturation(on); },
                                                       [](Material* m) { return m->desaturation; }, tr("Desaturation"),
                                                       true, 0, this);
        KTPropertyItem* desaturationRow = addMaterialRow(desaturation, nullptr);
        shadowIntensity = new KTSpinSliderT<Material, int>([](Material* m, const int& v) { m->SetShadowIntensity(v); },
                                                           [](Material* m) { return int(m->shadowIntensity); },
                                                           tr("Shadow Intensity"), true, 0, this);
        shadowIntensity->SetRange(-50, 50);
        addMaterialRow(shadowIntensity, desaturationRow);
        shadowBrightness = new KTSpinSliderT<Material, int>([](Material* m, const int& v) { m->SetShadowBrightness(v); },
                                                            [](Material* m) { return int(m->shadowBrightness); },
                                                            tr("Shadow Brightness"), true, 0, this);
        shadowBrightness->SetRange(-50, 50);
        addMaterialRow(shadowBrightness, desaturationRow);
    }

    KTPropertyItem* colourTitle = AddTitle(tr("Color"), g_colorAndStyleSheet.KT_FONT_TITLE_NORMAL_COLOR);
    frontLinkedRows.push_back(colourTitle);
    ambientIntensity = new KTSpinSliderT<Material, int>(
        [](Material* m, const int& v) { m->SetAmbientIntensity(float(v) / 255.0f); },
        [](Material* m) { return ShownIntensity(m->ambientIntensity); }, tr("Ambient Intensity"), true, 0, this);
    ambientIntensity->SetRange(0, 255);
    addMaterialRow(ambientIntensity, colourTitle);
    diffuseIntensity = new KTSpinSliderT<Material, int>(
        [](Material* m, const int& v) { m->SetDiffuseIntensity(float(v) / 255.0f); },
        [](Material* m) { return ShownIntensity(m->diffuseIntensity); }, tr("Diffuse Intensity"), true, 0, this);
    diffuseIntensity->SetRange(0, 255);
    addMaterialRow(diffuseIntensity, colourTitle);
    if (ownerKind != 44) {
        shininess = new KTSpinSliderT<Material, int>([](Material* m, const int& v) { m->SetShininess(v); },
                                                     [](Material* m) { return int(m->frontShininess); }, tr("Shininess"),
                                                     true, 0, this);
        shininess->SetRange(0, 100);
        addMaterialRow(shininess, colourTitle);
    }
    colourTitle->OpenSubItems();

    KTPropertyItem* transformTitle = AddTitle(tr("Texture Transformation"), g_colorAndStyleSheet.KT_FONT_TITLE_NORMAL_COLOR);
    frontLinkedRows.push_back(transformTitle);
    textureTransform = new PageTextureTransform(this, face);
    transformTitle->AddSubItem(textureTransform);
    transformTitle->OpenSubItems();
    AddSpacer(baseLayout);
}

PageMaterial::~PageMaterial() = default;

void PageMaterial::SetObjects(const std::vector<Element*>& elements)
{
    if (!TakeSelection(this, elements))
        return;
    if (sameAsFront) {
        sameAsFront->SetObjects(selection);
        EnableFrontLinkedRows(!sameAsFront->IsChecked());
    }
    const std::vector<Element*> materials = CollectFaceMaterials(selection, face);
    for (KTSubPropertyItemT* field : materialFields)
        if (field)
            field->SetObjects(materials);
    textureTransform->SetObjects(selection);
}

void PageMaterial::EnableFrontLinkedRows(bool enable)
{
    for (KTPropertyItem* row : frontLinkedRows)
        if (row)
            row->setEnabled(enable);
}

void PageMaterial::paintEvent(QPaintEvent*)
{
    PaintBackground(this);
}

} // namespace Tessaly
