#pragma once
// The large panels of the main window (the 3D and 2D windows among them): a frameless dock whose
// title bar floats it, maximises a floating dock onto its screen's free area, and closes it.

#include <QDockWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace Tessaly {

class Tessalyne;

class KTMainDockWidgetTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit KTMainDockWidgetTitleBar(QWidget* parent);

    void UpdateButtons();

    QFrame* frame = nullptr;
    QToolButton* floatingButton = nullptr;
    QToolButton* maxButton = nullptr;
    QToolButton* closeButton = nullptr;
    QLabel* titleLabel = nullptr;
    bool maximised = false;
    bool floating = false;
    bool doubleClickToggle = true;
    QHBoxLayout* outerLayout = nullptr;
    QHBoxLayout* innerLayout = nullptr;

signals:
    void FloatingButtonClicked();
    void MaxButtonClicked();
    void CloseButtonClicked();

private slots:
    void OnClickedFloatingButton() { emit FloatingButtonClicked(); }
    void OnClickedMaxButton() { emit MaxButtonClicked(); }
    void OnClickedCloseButton() { emit CloseButtonClicked(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class KTMainDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit KTMainDockWidget(QWidget* parent);
    KTMainDockWidget(QWidget* parent, Tessalyne* mainWindow);

    void SetTitle(const QString& title);
    void MaximiseToScreen();

    KTMainDockWidgetTitleBar* titleBar = nullptr;
    QWidget* emptyTitleWidget = nullptr;
    QRect normalGeometry;
    int screenNumber = 0;
    Tessalyne* mainWindow = nullptr;

signals:
    void CloseButtonClicked();

private slots:
    void OnClickedFloatingButton();
    void OnClickedMaxButton();
    void OnClickedCloseButton();
    void OnFloatingDockWidget(bool bFloating);

private:
    void InitLayout();
    void ConnectSignals();
};

} // namespace Tessaly
