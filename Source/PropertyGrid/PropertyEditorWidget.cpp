#include "PropertyGrid/PropertyEditorWidget.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/LengthUnit.h"
#include "Ingredient/Camera.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/WindController.h"
#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/UndoParameterFunctions.h"
#include "PropertyGrid/KTCheckbox.h"
#include "PropertyGrid/KTComboBox.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/KTEditorT.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/KTSpinbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

namespace Tessaly {

namespace {

// The sewing line type recreates the garment cloth.
constexpr int kSewingTypeLevel = 5;
// The field of view stays a usable perspective.
constexpr int kLeastFieldOfView = 1;
constexpr int kLargestFieldOfView = 179;

template<typename X> KTCheckboxT<X, bool>* Switch(bool (X::*get)() const, void (X::*set)(bool), const QString& label,
                                                  QWidget* parent)
{
    return new KTCheckboxT<X, bool>([set](X* x, const bool& on) { (x->*set)(on); }, [get](X* x) { return (x->*get)(); },
                                    label, true, 0, parent);
}

template<typename X> KTCheckboxT<X, bool>* Flag(bool X::*member, const QString& label, QWidget* parent)
{
    return new KTCheckboxT<X, bool>([member](X* x, const bool& on) { x->*member = on; },
                                    [member](X* x) { return x->*member; }, label, true, 0, parent);
}

KTCheckboxT<PatternEditor, bool>* DisplayBit(uint32_t bit, const QString& label, QWidget* parent)
{
    return new KTCheckboxT<PatternEditor, bool>(
        [bit](PatternEditor* e, const bool& on) {
            if (on)
                e->displayFlags |= bit;
            else
                e->displayFlags &= ~bit;
        },
        [bit](PatternEditor* e) { return (e->displayFlags & bit) != 0; }, label, true, 0, parent);
}

template<typename X> KTDoubleSpinboxT<X, float>* Number(float (X::*get)() const, void (X::*set)(float),
                                                       const QString& label, QWidget* parent)
{
    return new KTDoubleSpinboxT<X, float>([set](X* x, const float& v) { (x->*set)(v); },
                                          [get](X* x) { return (x->*get)(); }, true, label, true, 0, parent);
}

template<typename Field> void SetBoxRange(Field* field, double minimum, double maximum)
{
    KTPropertyWidget::Quiet quiet(*field);
    field->form.doubleSpinBox->setRange(minimum, maximum);
}

// The sewing line type shows an index derived from the pair's pieces, so the index does not give the
// stored choice back: the command records the pairs' stored values instead.
class SewingLineTypeField : public KTComboBoxT<SeamLinePair>
{
public:
    explicit SewingLineTypeField(QWidget* parent)
        : KTComboBoxT<SeamLinePair>([](SeamLinePair* p, const int& index) { p->SetSewingLineTypeIndex(index); },
                                    [](SeamLinePair* p) { return int(p->GetSewingLineTypeIndex()); },
                                    [](SeamLinePair*) { return QStringList { QString(), QString() }; },
                                    QCoreApplication::translate("PropertyEditorWidget", "Sewing Line Type"), true,
                                    kSewingTypeLevel, parent)
    {
    }

    void OnCurrentIndexChanged(int) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        emit KTCurrentIndexChanged(form.comboBox->currentIndex());
        std::vector<SeamLinePair*> pairs;
        CollectObjects<SeamLinePair>(objects, pairs, includeTwins);
        if (pairs.empty())
            return;
        const PropertyGetter<SeamLinePair, int> stored = [](SeamLinePair* p) { return int(p->sewingLineType); };
        const PropertySetter<SeamLinePair, int> restore = [](SeamLinePair* p, const int& v) {
            p->sewingLineType = uint8_t(v);
        };
        std::vector<int> before;
        for (SeamLinePair* pair : pairs)
            before.push_back(stored(pair));
        for (SeamLinePair* pair : pairs)
            setter(pair, form.comboBox->currentIndex());
        if (undo)
            PushCommand(std::make_unique<UnReSetParameter<SeamLinePair, int>>(CurrentPatternEditor(), pairs, before,
                                                                             stored, restore, syncLevel));
        RepaintViews();
        RebindDependents();
    }
};

} // namespace

PropertyEditorWidget::PropertyEditorWidget(QWidget* parent)
    : QWidget(parent)
{
    SetupLayout(this, QStringLiteral("PropertyEditorWidget"), true);
    if (!layout())
        new QGridLayout(this);
    setWindowFlags(Qt::FramelessWindowHint);
    const QString unitSuffix = QStringLiteral(" (") + GetUnitName(int(TheLibrary().lengthUnit)) + QStringLiteral(")");
    const QString groupColour = g_colorAndStyleSheet.KT_HIGHLIGHT_GROUP_COLOR;

    AddItem(new KTEditorT<Element>([](Element* e, const QString& text) { SetElementName(e, text); },
                                   [](Element* e) { return e->GetName(); }, tr("Name"), true, 0, this),
            baseLayout, true);

    // ---- seam-line pairs ----
    foldStrength = new KTSpinSliderT<SeamLinePair, int>(
        [](SeamLinePair* p, const int& v) { p->SetFoldStrengthSlider(v); },
        [](SeamLinePair* p) { return int(p->GetFoldStrengthSlider()); }, tr("Fold Strength"), true, 0, this);
    foldStrength->SetRange(0, 100);
    AddItem(foldStrength, baseLayout, true);
    foldAngle = new KTSpinSliderT<SeamLinePair, int>([](SeamLinePair* p, const int& v) { p->SetFoldAngleDegrees(v); },
                                                     [](SeamLinePair* p) { return int(p->GetFoldAngleDegrees()); },
                                                     tr("Fold Angle"), true, 0, this);
    foldAngle->SetRange(0, 360);
    AddItem(foldAngle, baseLayout, true);
    sewingLineType = new SewingLineTypeField(this);
    sewingLineType->itemIcons = { QIcon(QStringLiteral(":/Tessalyne/Resources/Property/property_img_sewingtype_02.png")),
                                  QIcon(QStringLiteral(":/Tessalyne/Resources/Property/property_img_sewingtype_01.png")) };
    AddItem(sewingLineType, baseLayout, true);
    AddItem(Switch(&SeamLinePair::IsShown, &SeamLinePair::SetShown, tr("Show"), this), baseLayout, true);
    AddItem(Switch(&SeamLinePair::IsActive, &SeamLinePair::SetActive, tr("Activate"), this), baseLayout, true);

    // ---- the 2D editor ----
    AddItem(Flag(&Editor2D::showGrid, tr("Grid"), this), baseLayout, true);
    activateGrid = Flag(&Editor2D::gridActive, tr("Activate Grid"), this);
    activateGridItem = AddItem(activateGrid, baseLayout, true);
    gridDistance = Number(&Editor2D::GetGridSpacing, &Editor2D::SetGridSpacing, tr("Distance") + unitSuffix, this);
    {
        KTPropertyWidget::Quiet quiet(*gridDistance);
        gridDistance->form.doubleSpinBox->setDecimals(2);
    }
    AddSubItem(activateGridItem, gridDistance, true);
    AddItem(Flag(&Editor2D::snappingActive, tr("Activate Snapping"), this), baseLayout, true);
    AddItem(Flag(&PatternEditor::showPatternNames, tr("Pattern Name"), this), baseLayout, true);
    AddItem(new KTCheckboxT<PatternEditor, bool>([](PatternEditor* e, const bool& on) { e->SetShowBaseLines(on); },
                                                 [](PatternEditor* e) { return e->showBaseLines; }, tr("Base Line"), true,
                                                 0, this),
            baseLayout, true);
    AddItem(Flag(&PatternEditor::showLineLength, tr("Line Length"), this), baseLayout, true);
    AddItem(Flag(&PatternEditor::showSeamLineLength, tr("Seam Line Length"), this), baseLayout, true);
    AddItem(DisplayBit(kShowMesh, tr("Mesh"), this), baseLayout, true);
    AddItem(DisplayBit(kShowPickedPoint, tr("Picking Point"), this), baseLayout, true);
    AddItem(Number(&Editor2D::GetArrowKeyStep, &Editor2D::SetArrowKeyStep, tr("Arrow Key Movement") + unitSuffix, this),
            baseLayout, true);

    // ---- wind ----
    windTitle = AddTitle(tr("Wind"), groupColour);
    AddSubItem(windTitle, Switch<WindController>(&WindController::IsActivated, &WindController::SetActivated,
                                                 tr("Activate"), this),
               true);
    AddSubItem(windTitle,
               new KTComboBoxT<WindController>([](WindController* w, const int& index) { w->SetKind(index); },
                                               [](WindController* w) { return w->GetKind(); },
                                               [](WindController*) { return QStringList { tr("Spherical"), tr("Planar") }; },
                                               tr("Type"), true, 0, this),
               true);
    AddSubItem(windTitle, Number<WindController>(&WindController::GetStrength, &WindController::SetStrength,
                                                 tr("Strength"), this),
               true);
    auto* decay = Number<WindController>(&WindController::GetDecay, &WindController::SetDecay, tr("Decay [0 ~ 100]"), this);
    SetBoxRange(decay, 0.0, 100.0);
    AddSubItem(windTitle, decay, true);
    auto* frequency = Number<WindController>(&WindController::GetFrequency, &WindController::SetFrequency,
                                             tr("Frequency (sec)"), this);
    SetBoxRange(frequency, 0.0, 100000.0);
    AddSubItem(windTitle, frequency, true);
    auto* turbulence = Number<WindController>(&WindController::GetTurbulence, &WindController::SetTurbulence,
                                              tr("Turbulence [0 ~ 100]"), this);
    SetBoxRange(turbulence, 0.0, 100.0);
    AddSubItem(windTitle, turbulence, true);
    windTitle->OpenSubItems();

    // ---- light ----
    lightTitle = AddTitle(tr("Light"), groupColour);
    auto* lightType = new KTEditorT<Light>([](Light* l) { return l->GetTypeName(); }, tr("Light Type"), this);
    lightType->readOnlyNormalColour = true;
    AddSubItem(lightTitle, lightType, true);
    auto* lightPosition = new KTEditorT<Light>([](Light* l) { return l->GetPositionText(); }, tr("Position/Direction"), this);
    lightPosition->readOnlyNormalColour = true;
    AddSubItem(lightTitle, lightPosition, true);
    // Shown only: where a light sits is decided by the scene, not by this page.
    auto* attached = new KTCheckboxT<Light, bool>([](Light*, const bool&) { },
                                                  [](Light* l) { return l->IsAttachedOnCamera(); },
                                                  tr("Attached On Camera"), false, 0, this);
    attached->editable = false;
    AddSubItem(lightTitle, attached, true);
    lightTitle->OpenSubItems();

    // ---- camera ----
    cameraTitle = AddTitle(tr("Camera"), groupColour);
    fieldOfView = new KTSpinSliderT<Camera, float>(
        [](Camera* c, const float& v) { c->fieldOfView = std::clamp(v, float(kLeastFieldOfView), float(kLargestFieldOfView)); },
        [](Camera* c) { return c->fieldOfView; }, tr("Filed of View"), true, 0, this);
    fieldOfView->SetRange(kLeastFieldOfView, kLargestFieldOfView);
    AddSubItem(cameraTitle, fieldOfView, true);
    focalLength = new KTSpinboxT<Camera, float>([](Camera* c, const float& v) { c->focalLength = v; },
                                                [](Camera* c) { return c->focalLength; }, tr("Focal Length"), true, 0, this);
    {
        KTPropertyWidget::Quiet quiet(*focalLength);
        focalLength->form.spinBox->setRange(0, 10000);
    }
    AddSubItem(cameraTitle, focalLength, true);
    cameraTitle->OpenSubItems();

    AddSpacer(baseLayout);
    hide();
}

PropertyEditorWidget::~PropertyEditorWidget() = default;

void PropertyEditorWidget::SetObjects(const std::vector<Element*>& elements)
{
    if (!TakeSelection(this, elements))
        return;
    RemoveDuplicates(selection);
    Element* first = selection.front();
    auto showTitle = [](KTPropertyItem* title, bool show) {
        title->bKeepHidden = !show;
        title->setVisible(show);
    };
    showTitle(windTitle, dynamic_cast<WindController*>(first) != nullptr);
    showTitle(lightTitle, dynamic_cast<Light*>(first) != nullptr);
    showTitle(cameraTitle, dynamic_cast<Camera*>(first) != nullptr);
    for (KTSubPropertyItemT* item : registeredItems)
        item->SetObjects(selection);
    if (activateGridItem && activateGrid)
        activateGridItem->ShowSubItemAndTreeController(activateGrid->IsChecked());
}

void PropertyEditorWidget::paintEvent(QPaintEvent*)
{
    PaintBackground(this);
}

} // namespace Tessaly
