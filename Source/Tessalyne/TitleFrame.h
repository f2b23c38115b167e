#pragma once
// The frameless top-level window that stands in for the system frame: title bar above, the main
// window below, resizing by the edges, and its geometry kept in the settings section "Status".

#include <QFrame>
#include <QRect>

namespace Tessaly {

class KTTitleBar;
class Tessalyne;

class TitleFrame : public QFrame
{
    Q_OBJECT

public:
    // Resize regions of the hit test.
    enum Region {
        RegionNone = 5000,
        RegionTopLeft = 5001,
        RegionBottomLeft = 5002,
        RegionTopRight = 5003,
        RegionBottomRight = 5004,
        RegionLeft = 5005,
        RegionRight = 5006,
        RegionTop = 5007,
        RegionBottom = 5008,
        RegionInside = 5009,
    };

    TitleFrame();
    ~TitleFrame() override;

    void Maximize();
    void Restore();
    // Run once by the start-up, after the main window exists.
    void RestoreGeometry();
    void HitTest(int x, int y);
    // The region of a point of a frame of the given size (no side effects).
    static int RegionAt(int x, int y, int width, int height);
    // The available area of the screen the frame counts as its own, one pixel short at the bottom.
    QRect MaximizedArea();

    int region = RegionNone;
    KTTitleBar* titleBar = nullptr;
    QFrame* contentFrame = nullptr;
    bool maximized = false;
    bool firstSizing = true;
    int screenNumber = 0;
    QRect normalGeometry;
    Tessalyne* mainWindow = nullptr;

public slots:
    void ShowMaxRestore();
    void ToolButtonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setMaxButtonStyle(bool maximizedLook);
    void setRegionCursor(int region);
    int chooseScreen();
};

} // namespace Tessaly
