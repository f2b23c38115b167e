#pragma once
// Small widgets of the dialogs: spin boxes without context menu (the decimal one selects its text on
// a click and takes a comma as the decimal point), a label that reports clicks, and a hint that
// follows the mouse pointer.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

class KTCustomDoubleSpinBox : public QDoubleSpinBox
{
public:
    explicit KTCustomDoubleSpinBox(QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

class KTCustomSpinBox : public QSpinBox
{
public:
    explicit KTCustomSpinBox(QWidget* parent);
};

class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent);

signals:
    void clicked();

public slots:
    void labelClicked() { }

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

namespace Tessaly {

class CursorMsgLabel : public QLabel
{
public:
    explicit CursorMsgLabel(QWidget* parent);

    // An empty text hides the hint; any other text shows it beside the pointer.
    void SetMessage(const QString& text);
    // Owners that switch the hint off and on again without a new text.
    void StopFollowing();
    void StartFollowing();

    int followTimerId = 0;

protected:
    void timerEvent(QTimerEvent* event) override;
};

} // namespace Tessaly
