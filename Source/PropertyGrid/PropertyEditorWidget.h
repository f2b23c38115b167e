#pragma once
// The element page: the 2D editor's display and grid settings, seam-line pairs, the wind, lights
// and the camera. Each row shows while the selection holds an object of its class.

#include "PropertyGrid/PropertyEditorUtil.h"

#include <QWidget>

class KTPropertyItem;

namespace Tessaly {

class Camera;
class Editor2D;
class SeamLinePair;
template<typename X> class KTComboBoxT;
template<typename X, typename T> class KTCheckboxT;
template<typename X, typename T> class KTDoubleSpinboxT;
template<typename X, typename T> class KTSpinSliderT;
template<typename X, typename T> class KTSpinboxT;

class PropertyEditorWidget : public QWidget, public PropertyEditorUtil
{
    Q_OBJECT

public:
    explicit PropertyEditorWidget(QWidget* parent);
    ~PropertyEditorWidget() override;

    void SetObjects(const std::vector<Element*>& elements) override;

    KTPropertyItem* windTitle = nullptr;
    KTPropertyItem* lightTitle = nullptr;
    KTPropertyItem* cameraTitle = nullptr;
    KTPropertyItem* activateGridItem = nullptr;
    KTCheckboxT<Editor2D, bool>* activateGrid = nullptr;
    KTSpinSliderT<SeamLinePair, int>* foldStrength = nullptr;
    KTSpinSliderT<SeamLinePair, int>* foldAngle = nullptr;
    KTComboBoxT<SeamLinePair>* sewingLineType = nullptr;
    KTDoubleSpinboxT<Editor2D, float>* gridDistance = nullptr;
    KTSpinSliderT<Camera, float>* fieldOfView = nullptr;
    KTSpinboxT<Camera, float>* focalLength = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Tessaly
