#pragma once
// The main window: the view areas inside the title frame, the working mode and the way out.

#include "Common/ProgramMode.h"
#include "GuiBase/MainFrameBase.h"

#include <QList>
#include <QMainWindow>
#include <QSurfaceFormat>

#include <memory>

class QAction;
class QApplication;
class QDockWidget;
class QSettings;

namespace Tessaly {

class Avatar;
class QtView2D;
class View2DBase;
class DummyMainFrame;
class InitializeInterface;
class TitleFrame;
class View3DBase;
class View3DWidget;

class Tessalyne : public QMainWindow, public MainFrameBase
{
    Q_OBJECT

public:
    Tessalyne(QApplication* application, TitleFrame* titleFrame, InitializeInterface* initializeInterface,
              const QString& commandLine, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Tessalyne() override;

    View3DBase* Get3DView() override;
    void ChangeModeByName(const QString& name, bool checked) override;

    // The title frame hands its close event here.
    void HandleFrameClose(QCloseEvent* event);
    void HandleKeyPress(QKeyEvent* event) { keyPressEvent(event); }
    void HandleKeyRelease(QKeyEvent* event) { keyReleaseEvent(event); }
    // Each panel toggle's check mark follows its panel's visibility.
    void RefreshPanelToggleActions();
    // Restores the saved default layout of the current working mode, when one was saved.
    void ApplyDefaultLayout();
    // The 3D window's OpenGL format for a published anti-aliasing sample count.
    static QSurfaceFormat View3DFormat(int samples);

    QApplication* application = nullptr;
    TitleFrame* titleFrame = nullptr;
    InitializeInterface* initializeInterface = nullptr;
    QString m_CommandLine;

    DummyMainFrame* dummyWindow = nullptr;
    QDockWidget* window3D = nullptr;
    QDockWidget* window2D = nullptr;
    DummyMainFrame* dummy3DWindow = nullptr;
    DummyMainFrame* dummy2DWindow = nullptr;
    View3DWidget* view3DWidget = nullptr;
    QList<QAction*> panelToggleActions;

    // ---- main-frame operations of the views (TessalyneMainFrame.cpp) ----
    // Builds the 3D window: the view, its graphics view and OpenGL viewport in the 3D area.
    void Create3DView();
    // Builds the 2D window: the pattern view with its editor in the 2D area.
    void Create2DView();
    View2DBase* Get2DView() override;
    std::unique_ptr<QtView2D> view2D;
    // The start-up scene: the shipped default avatar.
    void InitializeScene() override;
    QImage Capture3DImage(bool withAlpha, bool repaintFirst) override;
    QPixmap Render3DThumbnail(const QSize& size) override;
    // Writes the garment file; refuses an editor without patterns.
    bool SaveGarmentAs(const QString& path, int kind, bool keepState) override;
    // The avatar of the start-up scene; null until it is loaded. Its deleter takes it out of the
    // Library and frees its scene nodes.
    std::shared_ptr<Avatar> startAvatar;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<View3DBase> view3D;
    bool quitRequested = false;
};

extern Tessalyne* g_mainWindow;

// Restores the view windows from the section "Status" and makes sure the status bar exists.
void RestoreMainWindowLayout(Tessalyne* mainWindow, QSettings& settings);

} // namespace Tessaly
