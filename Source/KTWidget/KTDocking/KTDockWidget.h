#pragma once
// The main window's tool docks: a dock with its own title bar that can float, and that the user can
// collapse into the docking bar at the window edge, remembered per working mode.

#include <QDockWidget>
#include <QMap>
#include <QVariant>

class QFrame;
class QHBoxLayout;
class QLabel;
class QSettings;
class QToolButton;

namespace Tessaly {

class TessalyneInterface;

class KTDockWidgetTitleBar : public QWidget
{
    Q_OBJECT

public:
    KTDockWidgetTitleBar(QWidget* parent, QWidget* mainWindow);

    QString GetTitle() const;
    // Binds the buttons to the docking bar the main window chose; undone by DisconnectSignals.
    void ConnectSignals();
    void DisconnectSignals();
    void UpdateFloatingButton();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QFrame* frame = nullptr;
    QToolButton* hideLeftButton = nullptr;
    QToolButton* hideRightButton = nullptr;
    QToolButton* closeButton = nullptr;
    QLabel* titleLabel = nullptr;
    QHBoxLayout* outerLayout = nullptr;
    QHBoxLayout* innerLayout = nullptr;
    QObject* dockingBar = nullptr;
    TessalyneInterface* mainWindow = nullptr;
    QToolButton* floatingButton = nullptr;
    bool floating = false;

signals:
    void HideDockWidget();
    void FloatingButtonClicked();

public slots:
    void OnSetTitleBarLayout(Qt::DockWidgetArea area);
    void OnHideButtonClicked();

private slots:
    void OnClickedFloatingButton();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void InitTitleBar();
    void CreateButtons();
    QList<QMetaObject::Connection> connections;
};

class KTDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit KTDockWidget(QWidget* mainWindow);

    void SetTitle(const QString& text);
    QString GetTitle() const;
    bool IsVisibleInMode(int mode) const;
    void SetVisibleInMode(int mode, bool collapsed);
    void EnsureModeEntry(int mode);
    void SaveState(QSettings* settings);

    KTDockWidgetTitleBar* titleBar = nullptr;
    int dockArea = 0;
    QMap<QString, QVariant> modeMap;
    TessalyneInterface* mainWindow = nullptr;

private slots:
    void OnHideButtonClicked();
    void OnClickedFloatingButton();
    void OnFloatingDockWidget(bool bFloating);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void InitDockWidget();
    void ConnectSignals();
};

} // namespace Tessaly
