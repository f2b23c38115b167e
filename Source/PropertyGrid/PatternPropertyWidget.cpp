#include "PropertyGrid/PatternPropertyWidget.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/KTMessage.h"
#include "Common/LengthUnit.h"
#include "Ingredient/Library.h"
#include "KTWidget/KTEditor.h"
#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2D.h"
#include "PropertyGrid/FabricSelectorWidget.h"
#include "PropertyGrid/KTCheckbox.h"
#include "PropertyGrid/KTComboBox.h"
#include "PropertyGrid/KTDoubleSpinSlider.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/KTEditorT.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/KTSpinbox.h"
#include "PropertyGrid/PagePhysical.h"

#include <QGridLayout>
#include <QLocale>

#include <cfloat>
#include <set>

namespace Tessaly {

namespace {

float UnitFactor()
{
    return MillimetresPerUnit(int(TheLibrary().lengthUnit));
}

// The stored strength times 5 after a small epsilon: a strength set from level 3 shows 3 again.
int FoldStrengthShown(const Shape2D& shape)
{
    return int(shape.innerBKScale * 5.0f + 1e-3f);
}

// Values of the lines selected on the shapes themselves, for the mixed test of per-line rows;
// nothing when the first shape has no line of its own selected.
template<typename T, typename F>
std::function<void(KTSubPropertyItemT*, std::set<T>&, const std::vector<Element*>&)> LineCollector(F read)
{
    return [read](KTSubPropertyItemT*, std::set<T>& out, const std::vector<Element*>& bound) {
        auto* first = bound.empty() ? nullptr : dynamic_cast<Shape2D*>(bound.front());
        if (!first || !first->HasOwnSelectedLine())
            return;
        for (Element* element : bound)
            if (auto* shape = dynamic_cast<Shape2D*>(element))
                for (const Line* line : shape->lines)
                    if (line && line->IsSelected())
                        out.insert(read(*line));
    };
}

// Values of the plain internal shapes; nothing unless the first object is one.
template<typename F>
std::function<void(KTSubPropertyItemT*, std::set<int>&, const std::vector<Element*>&)> FoldCollector(F read)
{
    return [read](KTSubPropertyItemT*, std::set<int>& out, const std::vector<Element*>& bound) {
        auto* first = bound.empty() ? nullptr : dynamic_cast<Shape2D*>(bound.front());
        if (!first || first->type != 17)
            return;
        for (Element* element : bound)
            if (auto* shape = dynamic_cast<Shape2D*>(element); shape && shape->type == 17)
                out.insert(read(*shape));
    };
}

// The summed length of the selected lines (with their twins' counterparts) of the shapes, in mm.
float SelectedLinesPlainLength(const std::vector<Element*>& elements)
{
    float sum = 0.0f;
    for (Element* element : elements)
        if (auto* shape = dynamic_cast<Shape2D*>(element))
            sum += shape->GetSelectedLinesLength(true);
    return sum;
}

// The "Total Length" row: the elastic length of all selected lines taken together. A selection
// whose lines have no length is refused with a message; nothing is set.
class TotalLengthField : public KTDoubleSpinboxT<Shape2D, float>
{
public:
    TotalLengthField(const QString& label, PatternPropertyWidget* owner)
        : KTDoubleSpinboxT<Shape2D, float>({}, {}, true, label, true, 0, owner)
        , page(owner)
    {
        getter = [this](Shape2D*) { return TotalLength(); };
        setter = [](Shape2D*, const float&) { };
        includeTwins = false;
    }

    float TotalLength() const
    {
        float sum = 0.0f;
        for (Element* element : objects)
            if (auto* shape = dynamic_cast<Shape2D*>(element)) {
                const std::vector<float> lengths = shape->GetSelectedLineSegmentLength();
                for (float length : lengths)
                    sum += length;
            }
        return sum;
    }

    void OnEditingFinished() override
    {
        ConnectSignals(false);
        const float wanted = GetValue() * UnitFactor();
        const float plain = SelectedLinesPlainLength(objects);
        if (!(plain > 1e-5f)) {
            SetShownValue(double(TotalLength()));
            ConnectSignals(true);
            ShowMessageBox(QCoreApplication::translate("PatternPropertyWidget",
                                                       "The selected lines have no length to set."));
            return;
        }
        const float ratio = wanted / plain;
        SetLineValues([ratio](Shape2D* shape) {
            const auto* other = dynamic_cast<const Shape2D*>(shape->twin);
            for (size_t i = 0; i < shape->lines.size(); ++i) {
                Line* line = shape->lines[i];
                const bool twinSelected = other && i < other->lines.size() && other->lines[i] && other->lines[i]->IsSelected();
                if (line && (line->IsSelected() || twinSelected))
                    line->elasticRatio = ratio;
            }
        }, undo, syncLevel);
        ConnectSignals(true);
        emit ktEditingFinished();
    }

    PatternPropertyWidget* page;
};

// The particle distance: values below the warning limit ask first, 0 is refused.
class ParticleDistanceField : public KTDoubleSpinboxT<Pattern, float>
{
public:
    ParticleDistanceField(const QString& label, PatternPropertyWidget* owner)
        : KTDoubleSpinboxT<Pattern, float>(
              [](Pattern* p, const float& v) { p->SetParticleDistance(v); },
              [](Pattern* p) { return p->GetParticleDistance(); }, false, label, true, 5, owner)
        , page(owner)
    {
    }

    float ModelValue() const
    {
        std::vector<float> values;
        CollectValues<Pattern, float>(values, objects, getter);
        return values.empty() ? 0.0f : values.front();
    }

    void OnEditingFinished() override { page->CheckParticleDistance(GetValue(), ModelValue()); }
    void Commit() { KTDoubleSpinboxT<Pattern, float>::OnEditingFinished(); }

    PatternPropertyWidget* page;
};

} // namespace

PatternPropertyWidget::PatternPropertyWidget(QWidget* parent)
    : QWidget(parent)
{
    InitPage(this, QStringLiteral("PatternProperty"), true);
    BuildRows();
    AddSpacer(baseLayout);
    hide();
}

PatternPropertyWidget::~PatternPropertyWidget()
{
    delete particleDistanceItem;
    particleDistanceItem = nullptr;
    particleDistance = nullptr;
}

void PatternPropertyWidget::BuildRows()
{
    const QString titleColour = g_colorAndStyleSheet.KT_FONT_TITLE_NORMAL_COLOR;
    const QString unitSuffix = QStringLiteral(" (") + GetUnitName(int(TheLibrary().lengthUnit)) + QStringLiteral(")");

    nameField = new KTEditorT<Element>([](Element* e, const QString& text) { SetElementName(e, text); },
                                       [](Element* e) { return e->GetName(); }, tr("Name"), true, 0, this);
    AddItem(nameField, baseLayout, true);

    // ---- Fold ----
    foldGroup = AddTitle(tr("Fold"), titleColour);
    foldStrength = new KTSpinSliderT<Shape2D, int>([](Shape2D* s, const int& v) { s->SetFoldStrengthLevel(v); },
                                                   [](Shape2D* s) { return FoldStrengthShown(*s); },
                                                   tr("Fold Strength"), true, 0, this);
    foldStrength->collector = FoldCollector([](const Shape2D& s) { return FoldStrengthShown(s); });
    foldStrength->SetRange(0, 100);
    AddSubItem(foldGroup, foldStrength, true);
    foldAngle = new KTSpinSliderT<Shape2D, int>([](Shape2D* s, const int& v) { s->SetFoldAngleDegrees(v); },
                                                [](Shape2D* s) { return s->GetFoldAngleDegrees(); }, tr("Fold Angle"),
                                                true, 0, this);
    foldAngle->collector = FoldCollector([](const Shape2D& s) { return s.GetFoldAngleDegrees(); });
    foldAngle->SetRange(0, 360);
    AddSubItem(foldGroup, foldAngle, true);
    foldRendering = new KTCheckboxT<Shape2D, bool>([](Shape2D* s, const bool& v) { s->SetFoldRenderingOfShape(v); },
                                                   [](Shape2D* s) { return s->GetFoldRendering(); },
                                                   tr("Fold Rendering"), true, 0, this);
    AddSubItem(foldGroup, foldRendering, true);
    foldGroup->OpenSubItems();

    // ---- Selected Line ----
    selectedLineGroup = AddTitle(tr("Selected Line"), titleColour);
    auto readOnly = [this](const QString& label) {
        auto* field = new KTEditor(label, this);
        field->SetReadOnly();
        return field;
    };
    length2D = readOnly(tr("2D Line Length"));
    AddSubItem(selectedLineGroup, length2D, false);
    symmetricLength2D = readOnly(QStringLiteral("    + ") + tr("Symmetric Line Length"));
    symmetricItem2D = AddSubItem(selectedLineGroup, symmetricLength2D, false);
    length3D = readOnly(tr("3D Line Length"));
    AddSubItem(selectedLineGroup, length3D, false);
    symmetricLength3D = readOnly(QStringLiteral("    + ") + tr("Symmetric Line Length"));
    symmetricItem3D = AddSubItem(selectedLineGroup, symmetricLength3D, false);

    elastic = new KTCheckboxVT([](Shape2D* s, bool v) { s->FillSelectedLineElastic(v); },
                               [](Shape2D* s) { return s->GetSelectedLineElastic(); },
                               LineCollector<bool>([](const Line& l) { return l.elastic; }), tr("Elastic"), true, 0, this);
    elasticItem = AddSubItem(selectedLineGroup, elastic, true);
    elasticStrength = new KTSpinSliderVT<int>([](Shape2D* s, int v) { s->FillSelectedLineElasticStrength(v); },
                                              [](Shape2D* s) { return s->GetSelectedLineElasticStrength(); },
                                              LineCollector<int>([](const Line& l) { return int(l.elasticStrength / 1000000.0f + 1e-3f); }),
                                              tr("Strength"), true, 0, this);
    elasticStrength->SetRange(1, 100);
    AddSubItem(elasticItem, elasticStrength, true);
    elasticRatio = new KTSpinSliderVT<int>([](Shape2D* s, int v) { s->FillSelectedLineElasticRatio(v); },
                                           [](Shape2D* s) { return s->GetSelectedLineElasticRatio(); },
                                           LineCollector<int>([](const Line& l) { return int(l.elasticRatio * 100.0f + 1e-3f); }),
                                           tr("Ratio"), true, 0, this);
    elasticRatio->SetRange(0, 200);
    AddSubItem(elasticItem, elasticRatio, true);
    segmentLength = new KTDoubleSpinboxVT([](Shape2D* s, float v) { s->FillSelectedLineSegmentLength(v); },
                                          [](Shape2D* s) { return s->GetSelectedLineSegmentLength(); },
                                          tr("Segment Length") + unitSuffix, this);
    segmentLength->ConnectSignals(false);
    segmentLength->form.doubleSpinBox->setRange(0.0, double(FLT_MAX));
    segmentLength->ConnectSignals(true);
    AddSubItem(elasticItem, segmentLength, true);
    auto* total = new TotalLengthField(tr("Total Length") + unitSuffix, this);
    totalLength = total;
    totalLength->ConnectSignals(false);
    totalLength->form.doubleSpinBox->setRange(0.0, double(FLT_MAX));
    totalLength->ConnectSignals(true);
    AddSubItem(elasticItem, totalLength, true);

    seamTaping = new KTCheckboxVT([](Shape2D* s, bool v) { s->FillSelectedLineSeamTaping(v); },
                                  [](Shape2D* s) { return s->GetSelectedLineSeamTaping(); },
                                  LineCollector<bool>([](const Line& l) { return l.seamTaping; }), tr("Seam Taping"),
                                  true, 5, this);
    seamTapingItem = AddSubItem(selectedLineGroup, seamTaping, true);
    tapeWidth = new KTSpinSliderVT<float>([](Shape2D* s, float v) { s->FillSelectedLineSeamTapingWidth(v); },
                                          [](Shape2D* s) { return s->GetSelectedLineSeamTapingWidth(); },
                                          LineCollector<float>([](const Line& l) { return l.tapingWidth; }),
                                          tr("Width (mm)"), true, 5, this);
    tapeWidth->SetRange(1, 20);
    AddSubItem(seamTapingItem, tapeWidth, true);
    tapePage = new PagePhysical(this, 2);
    seamTapingItem->AddSubItemWithMargins(tapePage, 0, 0);

    curvedSide = new KTCheckboxVT([](Shape2D* s, bool v) { s->FillSelectedLineCurvedSide(v); },
                                  [](Shape2D* s) { return s->GetSelectedLineCurvedSide(); },
                                  LineCollector<bool>([](const Line& l) { return l.curved; }),
                                  tr("Curved Side Geometry"), true, 5, this);
    curvedSideItem = AddSubItem(selectedLineGroup, curvedSide, true);
    curvature = new KTSpinSliderVT<int>([](Shape2D* s, int v) { s->FillSelectedLineCurvature(v); },
                                        [](Shape2D* s) { return s->GetSelectedLineCurvature(); },
                                        LineCollector<int>([](const Line& l) { return l.curved ? l.curvature : 0; }),
                                        tr("Curvature (%)"), true, 5, this);
    curvature->SetRange(0, 100);
    AddSubItem(curvedSideItem, curvature, true);
    doubleSided = new KTCheckboxVT([](Shape2D* s, bool v) { s->FillSelectedLineDoubleSided(v); },
                                   [](Shape2D* s) { return s->GetSelectedLineDoubleSided(); },
                                   LineCollector<bool>([](const Line& l) { return l.doubleSided != 0; }),
                                   tr("Double Sided"), true, 5, this);
    AddSubItem(curvedSideItem, doubleSided, true);
    selectedLineGroup->OpenSubItems();

    // ---- Simulation Properties ----
    simulationGroup = AddTitle(tr("Simulation Properties"), titleColour);
    particleDistance = new ParticleDistanceField(tr("Particle Distance (mm)"), this);
    particleDistance->setObjectName(QStringLiteral("Particle Distance (mm)"));
    particleDistance->ConnectSignals(false);
    particleDistance->form.doubleSpinBox->setRange(1.0, 700.0);
    particleDistance->form.doubleSpinBox->setDecimals(1);
    particleDistance->ConnectSignals(true);
    particleDistanceItem = AddSubItem(simulationGroup, particleDistance, true);

    layer = new KTSpinboxT<Pattern, uint32_t>([](Pattern* p, const uint32_t& v) { p->SetLayerValue(v); },
                                              [](Pattern* p) { return p->GetLayerValue(); }, tr("Layer"), true, 0, this);
    layer->setObjectName(QStringLiteral("Layer"));
    layer->includeTwins = false;
    connect(layer, &KTPropertyWidget::ktEditingFinished, this, &PatternPropertyWidget::OnEditingLayerDialog);
    AddSubItem(simulationGroup, layer, true);

    auto number = [this](const QString& label, PropertySetter<Pattern, float> set, PropertyGetter<Pattern, float> get,
                         double minimum, double maximum, int decimals) {
        auto* field = new KTDoubleSpinboxT<Pattern, float>(std::move(set), std::move(get), true, label, true, 0, this);
        field->ConnectSignals(false);
        field->form.doubleSpinBox->setRange(minimum, maximum);
        field->form.doubleSpinBox->setDecimals(decimals);
        field->ConnectSignals(true);
        return field;
    };
    shrinkageWeft = number(tr("Shrinkage Weft") + QStringLiteral(" (%)"),
                           [](Pattern* p, const float& v) { p->SetShrinkageWeftPercent(v); },
                           [](Pattern* p) { return p->GetShrinkageWeftPercent(); }, 0.01, 1000.0, 2);
    AddSubItem(simulationGroup, shrinkageWeft, true);
    shrinkageWarp = number(tr("Shrinkage Warp") + QStringLiteral(" (%)"),
                           [](Pattern* p, const float& v) { p->SetShrinkageWarpPercent(v); },
                           [](Pattern* p) { return p->GetShrinkageWarpPercent(); }, 0.01, 1000.0, 2);
    AddSubItem(simulationGroup, shrinkageWarp, true);
    collisionThickness = number(tr("Add'l Thickness - Collision (mm)"),
                                [](Pattern* p, const float& v) { p->SetCollisionThickness(v); },
                                [](Pattern* p) { return p->GetCollisionThickness(); }, 0.0, double(FLT_MAX), 2);
    AddSubItem(simulationGroup, collisionThickness, true);
    renderingThickness = number(tr("Add'l Thickness - Rendering (mm)"),
                                [](Pattern* p, const float& v) { p->SetRenderingThickness(v); },
                                [](Pattern* p) { return p->GetRenderingThickness(); }, 0.0, double(FLT_MAX), 2);
    AddSubItem(simulationGroup, renderingThickness, true);
    pressure = new KTDoubleSpinSliderT<Pattern>(tr("Pressure"), QString(), this, kPressureChannel);
    pressure->getter = [](Pattern* p) { return p->GetPressure(); };
    pressure->setter = [](Pattern* p, const float& v) { p->SetPressure(v); };
    pressure->undo = true;
    pressure->syncLevel = 0;
    pressure->SetRanges(-70, 70, -70, 70);
    AddSubItem(simulationGroup, pressure, true);
    simulationGroup->OpenSubItems();

    // ---- Fabric ----
    fabricGroup = AddTitle(tr("Fabric"), titleColour);
    fabricSelector = new FabricSelectorWidget(this, 34);
    fabricGroup->AddSubItemWithMargins(fabricSelector, 0, 0);
    grainDirection = number(tr("Grain Direction"), [](Pattern* p, const float& v) { p->SetGrainDirection(v); },
                            [](Pattern* p) { return p->GetGrainDirection(); }, -360.0, 360.0, 2);
    AddSubItem(fabricGroup, grainDirection, true);
    fabricGroup->OpenSubItems();

    // ---- Bond/Skive ----
    bondSkiveGroup = AddTitle(tr("Bond/Skive"), titleColour);
    bond = new KTCheckboxT<Shape2D, bool>([](Shape2D* s, const bool& v) { s->SetBonded(v); },
                                          [](Shape2D* s) { return s->IsBonded(); }, tr("Bond"), true, 5, this);
    bondItem = AddSubItem(bondSkiveGroup, bond, true);
    reinforcementPage = new PagePhysical(this, 1);
    bondItem->AddSubItemWithMargins(reinforcementPage, 0, 0);
    skive = new KTCheckboxT<Shape2D, bool>([](Shape2D* s, const bool& v) { s->SetSkived(v); },
                                           [](Shape2D* s) { return s->IsSkived(); }, tr("Skive"), true, 5, this);
    skiveItem = AddSubItem(bondSkiveGroup, skive, true);
    skivePercent = new KTSpinSliderT<Shape2D, int>([](Shape2D* s, const int& v) { s->SetSkivePercent(v); },
                                                   [](Shape2D* s) { return s->GetSkivePercent(); }, tr("Percent"), true,
                                                   5, this);
    skivePercent->SetRange(1, 100);
    percentItem = AddSubItem(skiveItem, skivePercent, true);

    // ---- Miscellaneous ----
    miscellaneousGroup = AddTitle(tr("Miscellaneous"), titleColour);
    meshType = new KTComboBoxT<Pattern>([](Pattern* p, const int& v) { p->SetPatternMeshType(v); },
                                        [](Pattern* p) { return p->GetMeshType(); },
                                        [](Pattern*) { return QStringList { tr("Triangle"), tr("Quad") }; },
                                        tr("Mesh Type"), true, 5, this);
    AddSubItem(miscellaneousGroup, meshType, true);
    faceCount = new KTEditorT<Pattern>([](Pattern* p) { return p->GetFaceCountText(); }, tr("Face Count"), this);
    faceCount->editable = false;
    faceCount->readOnlyNormalColour = true;
    AddSubItem(miscellaneousGroup, faceCount, true);
    vertexCount = new KTEditorT<Pattern>([](Pattern* p) { return p->GetVertexCountText(); }, tr("Vertex Count"), this);
    vertexCount->editable = false;
    vertexCount->readOnlyNormalColour = true;
    AddSubItem(miscellaneousGroup, vertexCount, true);

    connect(segmentLength, &KTPropertyWidget::ktEditingFinished, this, &PatternPropertyWidget::OnEditingFinished);
    connect(elasticRatio, &KTPropertyWidget::editingFinished, this, &PatternPropertyWidget::OnEditingFinished);
    connect(totalLength, &KTPropertyWidget::ktEditingFinished, this, &PatternPropertyWidget::OnEditingFinished);
    connect(seamTaping, &KTPropertyWidget::CheckTriggered, this, &PatternPropertyWidget::OnSeamTapingCheckBoxClicked);
}

QString PatternPropertyWidget::FormatSelectedLineLength2D(const std::vector<Element*>& elements, bool withTwins)
{
    float sum = 0.0f;
    for (Element* element : elements)
        if (auto* shape = dynamic_cast<Shape2D*>(element))
            sum += shape->GetSelectedLinesLength(withTwins);
    const int unit = int(TheLibrary().lengthUnit);
    return QLocale::c().toString(double(MillimetresToUnit(sum, unit)), 'f', 2) + GetUnitName(unit);
}

QString PatternPropertyWidget::FormatSelectedLineLength3D(const std::vector<Element*>& elements, bool withTwins)
{
    float sum = 0.0f;
    for (Element* element : elements)
        if (auto* shape = dynamic_cast<Shape2D*>(element))
            sum += shape->GetSelectedLines3DLength(withTwins);
    const int unit = int(TheLibrary().lengthUnit);
    return QLocale::c().toString(double(MillimetresToUnit(sum, unit)), 'f', 2) + GetUnitName(unit);
}

void PatternPropertyWidget::SetObjects(const std::vector<Element*>& elements)
{
    if (!TakeSelection(this, elements))
        return;
    RemoveDuplicates(selection);

    // Fabrics stand for the pieces that use them.
    if (selection.front() && selection.front()->type == 34) {
        std::set<Fabric*> fabrics;
        for (Element* element : selection)
            if (element && element->type == 34)
                fabrics.insert(static_cast<Fabric*>(element));
        std::vector<Element*> pieces;
        if (Editor2D* editor = CurrentPatternEditor())
            for (Pattern* piece : editor->patterns)
                if (piece && fabrics.count(piece->GetFabric()))
                    pieces.push_back(piece);
        if (!pieces.empty())
            selection = pieces;
    }

    for (KTSubPropertyItemT* item : registeredItems) {
        if (item == particleDistance && !particleDistanceActive)
            continue;
        item->SetObjects(selection);
    }
    if (!selection.front())
        return;

    length2D->SetText(FormatSelectedLineLength2D(selection, false));
    length3D->SetText(FormatSelectedLineLength3D(selection, false));
    Shape2D* symmetric = nullptr;
    for (Element* element : selection)
        if (auto* shape = dynamic_cast<Shape2D*>(element); shape && shape->twin) {
            symmetric = shape;
            break;
        }
    symmetricItem2D->setVisible(symmetric != nullptr);
    symmetricItem3D->setVisible(symmetric != nullptr);
    if (symmetric) {
        symmetricLength2D->SetText(FormatSelectedLineLength2D(selection, true));
        symmetricLength3D->SetText(FormatSelectedLineLength3D(selection, true));
    }

    fabricSelector->SetObjects(selection);

    bool anyPattern = false;
    bool anyInternal = false;
    for (Element* element : selection) {
        anyPattern = anyPattern || dynamic_cast<Pattern*>(element);
        anyInternal = anyInternal || (element && element->type == 17);
    }
    for (KTPropertyItem* group : { fabricGroup, simulationGroup, miscellaneousGroup })
        group->setVisible(anyPattern);
    foldGroup->setVisible(anyInternal);

    OnSeamTapingCheckBoxClicked();
    UpdateBondAndSkive();

    bool curvedEligible = false;
    for (Element* element : selection)
        if (auto* shape = dynamic_cast<Shape2D*>(element); shape && (shape->type == 15 || shape->isHole)
                                                            && shape->HasOwnSelectedLine())
            curvedEligible = true;
    curvedSideItem->setVisible(curvedEligible);
    RefreshGroupItem(curvedSideItem, curvedSide);
    RefreshGroupItem(elasticItem, elastic);
    RefreshGroupItem(bondItem, bond);
    RefreshGroupItem(skiveItem, skive);
}

void PatternPropertyWidget::UpdateBondAndSkive()
{
    bool eligible = false;
    std::vector<Element*> reinforcement;
    auto take = [&reinforcement](Shape2D* shape) {
        if (shape && shape->lines.IsClosed() && !shape->isHole && shape->fabric)
            reinforcement.push_back(shape->fabric);
    };
    for (Element* element : selection) {
        auto* shape = dynamic_cast<Shape2D*>(element);
        if (!shape || !shape->lines.IsClosed() || shape->isHole)
            continue;
        eligible = true;
        take(shape);
        take(dynamic_cast<Shape2D*>(shape->twin));
    }
    bondItem->setVisible(eligible);
    skiveItem->setVisible(eligible);
    if (!eligible) {
        reinforcementPage->hide();
        return;
    }
    if (bond->IsChecked() && !reinforcement.empty()) {
        reinforcementPage->setEnabled(true);
        reinforcementPage->SetObjects(reinforcement);
    } else {
        reinforcementPage->hide();
    }
    percentItem->setVisible(skive->IsChecked());
}

void PatternPropertyWidget::OnEditingFinished()
{
    SetObjects(std::vector<Element*>(selection));
}

void PatternPropertyWidget::OnSeamTapingCheckBoxClicked()
{
    bool allowed = false;
    for (Element* element : selection)
        if (element && (element->type == 15 || (element->type == 17 && static_cast<Shape2D*>(element)->isHole))) {
            allowed = true;
            break;
        }
    seamTapingItem->setVisible(allowed);
    std::vector<Element*> tapes;
    auto add = [&tapes](Fabric* fabric) {
        if (fabric && std::find(tapes.begin(), tapes.end(), fabric) == tapes.end())
            tapes.push_back(fabric);
    };
    for (Element* element : selection) {
        auto* shape = dynamic_cast<Shape2D*>(element);
        if (!shape || !(dynamic_cast<Pattern*>(shape) || shape->isHole))
            continue;
        auto* other = dynamic_cast<Shape2D*>(shape->twin);
        for (size_t i = 0; i < shape->lines.size(); ++i) {
            const Line* line = shape->lines[i];
            if (!line || !line->IsSelected() || !line->seamTaping)
                continue;
            add(line->tapingFabric);
            if (other && i < other->lines.size() && other->lines[i] && other->lines[i]->seamTaping)
                add(other->lines[i]->tapingFabric);
        }
    }
    tapePage->SetObjects(tapes);
    if (allowed)
        RefreshGroupItem(seamTapingItem, seamTaping);
}

void PatternPropertyWidget::OnEditingLayerDialog()
{
    if (!layer)
        return;
    const int value = layer->form.spinBox->value();
    if (value != 0 && value != layer->savedValue)
        ShowMessageBoxOnce(tr("When Layer settings are applied to patterns, they will be indicated in fluorescent green. "
                              "Once the garments are draped in the desired order, please change the Layer values back "
                              "to 0 for stable Simulation. \n \n Once the desired Simulation has been achieved, "
                              "returning the Layer values back to 0 will not effect the drape of the Garment."),
                           1, QStringLiteral("SetLayerMessage"));
}

void PatternPropertyWidget::CheckParticleDistance(float newValue, float oldValue)
{
    auto* field = static_cast<ParticleDistanceField*>(particleDistance);
    if (newValue == oldValue) {
        field->SetShownValue(double(oldValue));
        return;
    }
    if (newValue < kParticleDistanceWarningLimit) {
        if (newValue == 0.0f) {
            field->SetShownValue(double(oldValue));
            ShowMessageBox(tr("Input a value higher than 0."));
            return;
        }
        const int answer = ShowMessageBoxOnce(
            tr("Entering a Particle Distance lower than 5mm will slow down Simulation. Would you like to proceed?"), 5,
            QStringLiteral("ParticleDistance"));
        // Only YES goes on; closing the question is NO.
        if (answer != 0) {
            field->SetShownValue(double(oldValue));
            return;
        }
    }
    field->SetShownValue(double(newValue));
    field->Commit();
}

} // namespace Tessaly
