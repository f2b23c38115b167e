#pragma once
// The one-line fabric chooser of the pattern page: lists the garment's visible fabrics and shows
// the first selected piece's fabric. A choice gives that fabric to every selected piece that does
// not use it yet, as one undoable step.

#include "PropertyGrid/PropertyEditorUtil.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;

namespace Tessaly {

class Fabric;

class FabricSelectorWidget : public QWidget, public PropertyEditorUtil
{
    Q_OBJECT

public:
    // kind 34 lists fabrics; the style kinds of the button page are not built here.
    FabricSelectorWidget(QWidget* parent, int kind);
    ~FabricSelectorWidget() override;

    void SetObjects(const std::vector<Element*>& elements) override;
    // The fabrics the combo lists, row for row.
    std::vector<Fabric*> ListedFabrics() const;
    void RefillList();

    QLabel* label = nullptr;
    QComboBox* comboBoxFabricList = nullptr;
    int kind = 34;

public slots:
    void OnChangeFabric(int index);

private:
    void ConnectCombo(bool on);

    QMetaObject::Connection connection;
};

} // namespace Tessaly
