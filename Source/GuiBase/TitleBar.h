#pragma once
// The title strip of the frameless dialogs: the title in the middle, a close button at the right;
// dragging moves the window and, when allowed, the two top corners resize it.

#include <QPoint>
#include <QRect>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace Tessaly {

class TitleBar : public QWidget
{
    Q_OBJECT

public:
    TitleBar(QWidget* parent, const QString& title, bool closeParent, bool resizable);

    void UpdateResizeCursor(const QPoint& globalPos, bool leftHeld);

    // Owners may set the shown title later (the message box sets its caption here).
    QLabel* titleLabel = nullptr;

signals:
    void XButtonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* leftSpacer = nullptr;
    QLabel* rightSpacer = nullptr;
    QHBoxLayout* outerLayout = nullptr;
    QFrame* titleFrame = nullptr;
    QHBoxLayout* innerLayout = nullptr;
    QToolButton* closeButton = nullptr;
    QPoint pressOffset;
    QPoint pressPosition;
    QRect pressGeometry;
    bool resizing = false;
    bool nearLeft = false;
    bool nearRight = false;
    bool nearTop = false;
    QWidget* owner = nullptr;
    QString title;
    bool resizable = false;
    bool closeParent = false;
};

} // namespace Tessaly
