#pragma once
// The physical sub-page: a preset row (choice, open, save) and twelve level fields of the physical
// values of the fabrics it is handed. Mode 0 edits whole fabrics, 1 the bond and skive fabrics,
// 2 the seam-taping fabrics.

#include "PropertyGrid/PropertyEditorUtil.h"

#include <QWidget>

#include <array>
#include <memory>

class KTSubPropertyItemT;
class QToolButton;

namespace Tessaly {

class Fabric;
template<typename X> class KTComboBoxT;
template<typename X> class KTDoubleSpinSliderT;

class PagePhysical : public QWidget, public PropertyEditorUtil
{
    Q_OBJECT

public:
    PagePhysical(QWidget* parent, int mode);
    ~PagePhysical() override;

    void SetObjects(const std::vector<Element*>& elements) override;

    // The fabrics a file is read into or saved from, as the page's selection names them.
    std::vector<Fabric*> TargetFabrics() const;
    // Reads the file into the target fabrics (not undoable) and re-applies their physical values
    // to the simulated pieces. False when nothing could be read.
    bool OpenFile(const QString& path);
    // Writes the first target fabric; "Failed to save ZFAB file." when the write fails.
    bool SaveFile(const QString& path);

    KTComboBoxT<Fabric>* presetField = nullptr;
    std::array<KTDoubleSpinSliderT<Fabric>*, 12> fields {};
    QWidget* presetRow = nullptr;
    QToolButton* openButton = nullptr;
    QToolButton* saveButton = nullptr;
    int mode = 0;
    // Receives the preset field's objects after a choice, so every field shows the preset.
    std::unique_ptr<KTSubPropertyItemT> pageLink;

public slots:
    void OnPressOpen();
    void OnPressSave();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnPressOpenOrSave(bool save);
};

} // namespace Tessaly
