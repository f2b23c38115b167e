#pragma once
// The property page of pattern pieces, internal shapes and the lines selected on them: name, fold,
// line lengths and per-line settings, simulation values, fabric and grain, bond and skive, mesh.

#include "PropertyGrid/PropertyEditorUtil.h"

#include <QWidget>

class KTEditor;

namespace Tessaly {

class FabricSelectorWidget;
class KTCheckboxVT;
class KTDoubleSpinboxVT;
class PagePhysical;
class Pattern;
class Shape2D;
template<typename X, typename T> class KTCheckboxT;
template<typename X, typename T> class KTDoubleSpinboxT;
template<typename X, typename T> class KTSpinSliderT;
template<typename X, typename T> class KTSpinboxT;
template<typename T> class KTSpinSliderVT;
template<typename X> class KTComboBoxT;
template<typename X> class KTDoubleSpinSliderT;
template<typename X> class KTEditorT;

// The lowest particle distance that does not ask first, in millimetres.
inline constexpr float kParticleDistanceWarningLimit = 5.0f;

class PatternPropertyWidget : public QWidget, public PropertyEditorUtil
{
    Q_OBJECT

public:
    explicit PatternPropertyWidget(QWidget* parent);
    ~PatternPropertyWidget() override;

    void SetObjects(const std::vector<Element*>& elements) override;

    // The line-length texts: the selected lines' summed length in the display unit and its name.
    static QString FormatSelectedLineLength2D(const std::vector<Element*>& elements, bool withTwins);
    static QString FormatSelectedLineLength3D(const std::vector<Element*>& elements, bool withTwins);
    // Checks a typed particle distance against the old one and commits it when it may.
    void CheckParticleDistance(float newValue, float oldValue);

    KTEditorT<Element>* nameField = nullptr;
    KTPropertyItem* foldGroup = nullptr;
    KTPropertyItem* simulationGroup = nullptr;
    KTPropertyItem* fabricGroup = nullptr;
    KTPropertyItem* bondSkiveGroup = nullptr;
    KTPropertyItem* miscellaneousGroup = nullptr;
    KTPropertyItem* selectedLineGroup = nullptr;
    KTEditor* length2D = nullptr;
    KTEditor* symmetricLength2D = nullptr;
    KTEditor* length3D = nullptr;
    KTEditor* symmetricLength3D = nullptr;
    KTPropertyItem* symmetricItem2D = nullptr;
    KTPropertyItem* symmetricItem3D = nullptr;
    KTSpinSliderT<Shape2D, int>* foldStrength = nullptr;
    KTSpinSliderT<Shape2D, int>* foldAngle = nullptr;
    KTCheckboxT<Shape2D, bool>* foldRendering = nullptr;
    KTCheckboxVT* elastic = nullptr;
    KTSpinSliderVT<int>* elasticStrength = nullptr;
    KTSpinSliderVT<int>* elasticRatio = nullptr;
    KTDoubleSpinboxVT* segmentLength = nullptr;
    KTDoubleSpinboxT<Shape2D, float>* totalLength = nullptr;
    KTCheckboxVT* seamTaping = nullptr;
    KTSpinSliderVT<float>* tapeWidth = nullptr;
    KTCheckboxVT* curvedSide = nullptr;
    KTSpinSliderVT<int>* curvature = nullptr;
    KTCheckboxVT* doubleSided = nullptr;
    KTDoubleSpinboxT<Pattern, float>* particleDistance = nullptr;
    KTSpinboxT<Pattern, uint32_t>* layer = nullptr;
    KTDoubleSpinboxT<Pattern, float>* shrinkageWeft = nullptr;
    KTDoubleSpinboxT<Pattern, float>* shrinkageWarp = nullptr;
    KTDoubleSpinboxT<Pattern, float>* collisionThickness = nullptr;
    KTDoubleSpinboxT<Pattern, float>* renderingThickness = nullptr;
    KTDoubleSpinSliderT<Pattern>* pressure = nullptr;
    FabricSelectorWidget* fabricSelector = nullptr;
    KTDoubleSpinboxT<Pattern, float>* grainDirection = nullptr;
    KTCheckboxT<Shape2D, bool>* bond = nullptr;
    KTCheckboxT<Shape2D, bool>* skive = nullptr;
    KTSpinSliderT<Shape2D, int>* skivePercent = nullptr;
    KTComboBoxT<Pattern>* meshType = nullptr;
    KTEditorT<Pattern>* faceCount = nullptr;
    KTEditorT<Pattern>* vertexCount = nullptr;
    PagePhysical* tapePage = nullptr;
    PagePhysical* reinforcementPage = nullptr;

    KTPropertyItem* elasticItem = nullptr;
    KTPropertyItem* seamTapingItem = nullptr;
    KTPropertyItem* curvedSideItem = nullptr;
    KTPropertyItem* particleDistanceItem = nullptr;
    KTPropertyItem* bondItem = nullptr;
    KTPropertyItem* skiveItem = nullptr;
    KTPropertyItem* percentItem = nullptr;
    bool particleDistanceActive = true;

public slots:
    void OnEditingFinished();
    void OnSeamTapingCheckBoxClicked();
    void OnEditingLayerDialog();

private:
    void BuildRows();
    void UpdateBondAndSkive();
};

} // namespace Tessaly
