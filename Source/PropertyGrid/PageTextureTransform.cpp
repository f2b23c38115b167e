#include "PropertyGrid/PageTextureTransform.h"

#include "Common/AppInfo.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/LengthUnit.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricPageValues.h"
#include "PropertyGrid/KTCheckbox.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "Renderer/GraphicOptions.h"

#include <QGridLayout>
#include <QSettings>
#include <QVBoxLayout>

#include <cfloat>

namespace Tessaly {

namespace {

KTDoubleSpinboxT<Fabric, float>* AngleField(int face, int kind, const QString& label, QWidget* parent)
{
    auto* field = new KTDoubleSpinboxT<Fabric, float>(
        [face, kind](Fabric* f, const float& v) { FabricPage::SetTextureAngle(f, face, kind, v); },
        [face, kind](Fabric* f) { return FabricPage::GetTextureAngle(f, face, kind); }, true, label, true, 0, parent);
    KTPropertyWidget::Quiet quiet(*field);
    field->form.doubleSpinBox->setRange(-360.0, 360.0);
    return field;
}

KTDoubleSpinboxT<Fabric, float>* SizeField(int face, int kind, bool height, const QString& label, QWidget* parent)
{
    auto* field = new KTDoubleSpinboxT<Fabric, float>(
        [face, kind, height](Fabric* f, const float& v) { FabricPage::SetTextureSize(f, face, kind, height, v); },
        [face, kind, height](Fabric* f) { return FabricPage::GetTextureSize(f, face, kind, height); }, false, label,
        true, 0, parent);
    KTPropertyWidget::Quiet quiet(*field);
    field->form.doubleSpinBox->setRange(-double(FLT_MAX), double(FLT_MAX));
    field->form.doubleSpinBox->setDecimals(2);
    return field;
}

void Link(KTSubPropertyItemT* a, KTSubPropertyItemT* b)
{
    a->dependents.push_back(b);
    b->dependents.push_back(a);
}

} // namespace

PageTextureTransform::PageTextureTransform(QWidget* parent, int faceIndex)
    : QWidget(parent)
    , face(faceIndex)
{
    InitPage(this, QStringLiteral("TextureTransform"), false);
    const QString unit = QStringLiteral(" (") + GetUnitName(int(TheLibrary().lengthUnit)) + QStringLiteral(")");
    const bool shaders = QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Graphic Option"))
                             .value(QStringLiteral("useShader"))
                             .toString()
        != QLatin1String("false");

    angle = AngleField(face, Texture::ColorTexture, tr("Angle"), this);
    AddItem(angle, baseLayout, true);
    width = SizeField(face, Texture::ColorTexture, false, tr("Width") + unit, this);
    AddItem(width, baseLayout, true);
    height = SizeField(face, Texture::ColorTexture, true, tr("Height") + unit, this);
    AddItem(height, baseLayout, true);
    Link(width, height);
    if (shaders) {
        const struct
        {
            int kind;
            const char* name;
        } maps[] = { { Texture::NormalMap, "Normal Map" }, { Texture::SpecularMap, "Specular Map" } };
        for (size_t m = 0; m < 2; ++m) {
            const QString name = tr(maps[m].name);
            mapFields[m * 3] = AngleField(face, maps[m].kind, name + QLatin1Char(' ') + tr("Angle"), this);
            mapFields[m * 3 + 1] = SizeField(face, maps[m].kind, false, name + QLatin1Char(' ') + tr("Width") + unit, this);
            mapFields[m * 3 + 2] = SizeField(face, maps[m].kind, true, name + QLatin1Char(' ') + tr("Height") + unit, this);
            for (size_t i = 0; i < 3; ++i)
                mapRows[m * 3 + i] = AddItem(mapFields[m * 3 + i], baseLayout, true);
            Link(mapFields[m * 3 + 1], mapFields[m * 3 + 2]);
        }
        // The front colour texture's turn also turns the maps that follow it.
        if (face == 0)
            angle->dependents.push_back(mapFields[0]);
    }
    lockAspectRatio = new KTCheckboxT<Fabric, bool>(
        [this](Fabric* f, const bool& on) { FabricPage::SetLockAspectRatio(f, face, on); },
        [this](Fabric* f) { return FabricPage::GetLockAspectRatio(f, face); }, tr("Lock Aspect Ratio"), true, 0, this);
    AddItem(lockAspectRatio, baseLayout, true);
    AddSpacer(baseLayout);
    setStyleSheet(QStringLiteral("background: %1;").arg(g_colorAndStyleSheet.KT_BG_BASE_1DEPTH_COLOR));
}

PageTextureTransform::~PageTextureTransform() = default;

void PageTextureTransform::SetObjects(const std::vector<Element*>& elements)
{
    if (!TakeSelection(this, elements))
        return;
    Element* first = selection.front();
    if (first && (first->type == 15 || first->type == 34))
        for (KTSubPropertyItemT* item : registeredItems)
            item->SetObjects(selection);
    bool normalMap = false;
    bool specularMap = false;
    for (Element* element : selection) {
        const Material* material = nullptr;
        if (auto* fabric = dynamic_cast<Fabric*>(element))
            material = fabric->GetColorwayFace(TheLibrary().currentColorwayIndex, face);
        else if (auto* faceMaterial = dynamic_cast<FaceMaterial*>(element))
            material = faceMaterial;
        if (!material)
            continue;
        normalMap = normalMap || material->FindTexture(Texture::NormalMap);
        specularMap = specularMap || material->FindTexture(Texture::SpecularMap);
        if (normalMap && specularMap)
            break;
    }
    const GraphicOptions& options = GraphicOptions::Instance();
    const bool mapsDrawn = options.useShader && options.useNormalBump;
    for (size_t i = 0; i < mapRows.size(); ++i) {
        KTPropertyItem* row = mapRows[i];
        if (!row)
            continue;
        const bool show = mapsDrawn && (i < 3 ? normalMap : specularMap);
        row->bKeepHidden = !show;
        row->setVisible(show);
    }
}

void PageTextureTransform::paintEvent(QPaintEvent*)
{
    PaintBackground(this);
}

} // namespace Tessaly
