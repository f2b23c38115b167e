#pragma once
// The strip at the bottom of the main window: the version, and the buttons that show the 2D and
// 3D windows together, one alone, or the saved default layout.

#include <QByteArray>
#include <QDockWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace Tessaly {

class Tessalyne;

class KTStatusBar : public QDockWidget
{
    Q_OBJECT

public:
    KTStatusBar();
    ~KTStatusBar() override;

    // The one status bar, created without parent on first use.
    static KTStatusBar* Instance();

    void SetViewButtonsVisible(bool visible);
    void LoadDefaultLayout();
    void SaveViewLayout(Tessalyne* mainWindow);
    void RestoreViewLayout(Tessalyne* mainWindow);

    QLabel* statusLabel = nullptr;
    QLabel* userLabel = nullptr;
    QLabel* versionTitleLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QHBoxLayout* mainLayout = nullptr;
    QHBoxLayout* viewButtonLayout = nullptr;
    QToolButton* m_p3DViewButton = nullptr;
    QToolButton* m_p2DViewButton = nullptr;
    QToolButton* m_pAllViewButton = nullptr;
    QToolButton* m_pDefaultLayoutButton = nullptr;
    QLabel* spacers[5] = {};
    QLabel* separatorLabel = nullptr;

    QByteArray window3DGeometry;
    QByteArray window2DGeometry;
    QByteArray dummy3DWindowState;
    QByteArray dummy2DWindowState;
    QByteArray dummyWindowGeometry;
    QByteArray dummyWindowState;

public slots:
    void OnClickedAllViewButton();
    void OnClick2DViewButton();
    void OnClick3DViewButton();
    void OnSetDefaultLayout();

private:
    Tessalyne* mainWindow() const;
};

extern KTStatusBar* g_statusBar;

} // namespace Tessaly
