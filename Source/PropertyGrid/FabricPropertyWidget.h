#pragma once
// The fabric page of the property panel: file row, name, roll width, the face materials on three
// tabs with a fabric-wide opacity, the physical values and the thickness of the selected fabrics.
// In the print-layout mode only the name and the roll width show.

#include "PropertyGrid/PropertyEditorUtil.h"

#include <QWidget>

class KTPropertyItem;
class QPushButton;
class QToolButton;

namespace Tessaly {

class Fabric;
class KTTabWidget;
class PageMaterial;
class PagePhysical;
template<typename X> class KTComboBoxT;
template<typename X> class KTEditorT;
template<typename X, typename T> class KTDoubleSpinboxT;
template<typename X, typename T> class KTSpinSliderT;

class FabricPropertyWidget : public QWidget, public PropertyEditorUtil
{
    Q_OBJECT

public:
    explicit FabricPropertyWidget(QWidget* parent);
    ~FabricPropertyWidget() override;

    void SetObjects(const std::vector<Element*>& elements) override;
    void UpdateRowsForMode();
    // Reads the fabric file into the selected visible fabrics as one undoable step.
    void OpenFabricFile(const QString& path);
    // The file name the save offers: the first selected fabric's name with ".zfab"; empty without.
    QString SuggestedFileName() const;

    KTPropertyItem* fileRow = nullptr;
    KTPropertyItem* nameRow = nullptr;
    KTPropertyItem* rollWidthRow = nullptr;
    KTPropertyItem* materialRow = nullptr;
    KTPropertyItem* physicalRow = nullptr;
    KTPropertyItem* opacityRow = nullptr;
    KTPropertyItem* thicknessRow = nullptr;
    PageMaterial* frontPage = nullptr;
    PageMaterial* backPage = nullptr;
    PageMaterial* sidePage = nullptr;
    PagePhysical* physicalPage = nullptr;
    KTTabWidget* tabWidget = nullptr;
    int tabIndex = 0;
    QPushButton* openButton = nullptr;
    QPushButton* saveButton = nullptr;
    QToolButton* resetButton = nullptr;
    KTEditorT<Fabric>* nameField = nullptr;
    KTComboBoxT<Fabric>* rollWidthField = nullptr;
    KTDoubleSpinboxT<Fabric, float>* inchField = nullptr;
    KTDoubleSpinboxT<Fabric, float>* millimetreField = nullptr;
    KTSpinSliderT<Fabric, int>* opacityField = nullptr;
    KTDoubleSpinboxT<Fabric, float>* thicknessField = nullptr;

public slots:
    void OnResetMaterial();
    void OnFabricOpen();
    void OnFabricSave();
    void OnCurrentChangedOnTab(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildRows();
    PageMaterial* MaterialPageOfTab(int index) const;
};

} // namespace Tessaly
