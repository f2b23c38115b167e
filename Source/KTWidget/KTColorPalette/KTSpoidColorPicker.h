#pragma once
// The palette dialog's eyedropper: a nearly invisible 1 x 1 window that follows the pointer outside
// the dialog, samples the screen pixel under it, and gives the dialog that colour on a click.

#include <QColor>
#include <QWidget>

class QTimer;

namespace Tessaly {

class CursorMsgLabel;
class KTColorPalette;

class KTSpoidColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit KTSpoidColorPicker(QWidget* dialog);
    ~KTSpoidColorPicker() override;

    void SetActive(bool on);
    void SetSpoidCursor();
    // One sampling step at a global position (the timer passes the pointer's).
    void SampleAt(const QPoint& position);

    QPoint lastPosition;
    QColor color = QColor(255, 255, 255);
    QTimer* samplingTimer = nullptr;
    CursorMsgLabel* hint = nullptr;
    KTColorPalette* dialog = nullptr;

protected slots:
    void OnTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace Tessaly
