#pragma once
// The title bar of the frameless main-window frame: logo, the menu bar slot, greeting, the mode
// list and the window buttons. Dragging moves the frame, the two top corners resize it.

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QAction;
class QActionGroup;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QIcon;
class QLabel;
class QMenu;
class QToolButton;

namespace Tessaly {

class KTMenuStyle;

class KTTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit KTTitleBar(QWidget* frame);
    ~KTTitleBar() override;

    void ShowAnimationMode();
    void ShowSimulationMode();
    void ShowSketchMode();
    void ShowPlacementOnFabricMode();
    void ShowColorwayMode();
    void ShowPpeMode();

    // The mode button's style sheet for a mode's "select" image stem.
    static QString ModeButtonStyle(const QString& stem);
    // The corner hit test of a press or hover at a screen point.
    void HitTest(const QPoint& globalPos, bool leftDown);

    QWidget* frame = nullptr;
    QToolButton* closeButton = nullptr;
    QToolButton* minButton = nullptr;
    QToolButton* maxButton = nullptr;
    QLabel* rightSpacer14 = nullptr;
    QLabel* rightSpacer12 = nullptr;
    QPoint pressPosition;
    bool resizing = false;
    bool nearLeft = false, nearRight = false, nearTop = false;
    QPixmap logoPixmap;
    QRect frameGeometryAtPress;
    QLabel* logoLabel = nullptr;
    QFrame* buttonFrame = nullptr;
    QFrame* menuFrame = nullptr;
    QFrame* barFrame = nullptr;
    QFrame* logoFrame = nullptr;
    QWidget* menuWidget = nullptr;
    QGridLayout* ownLayout = nullptr;
    QGridLayout* barLayout = nullptr;
    QHBoxLayout* menuLayout = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QHBoxLayout* logoLayout = nullptr;
    QLabel* greetingLabel = nullptr;
    QLabel* modeSpacer = nullptr;
    QToolButton* modeButton = nullptr;
    QActionGroup* modeGroup = nullptr;
    QAction* simulationAction = nullptr;
    QAction* animationAction = nullptr;
    QAction* sketchAction = nullptr;
    QAction* placementOnFabricAction = nullptr;
    QAction* colorwayAction = nullptr;
    QAction* ppeAction = nullptr;
    QIcon* modeIcons[6] = {};
    QMenu* modeMenu = nullptr;
    KTMenuStyle* menuStyle = nullptr;

public slots:
    void OnSettingModeAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showMode(QAction* action, const char* stem);
};

} // namespace Tessaly
