#pragma once
// The tool bars of the main window's two view areas, drawn in the theme's look with two end pieces,
// and the tool button that hands the keyboard focus back to the view area after its action.

#include <QToolBar>
#include <QToolButton>

namespace Tessaly {

class TessalyneInterface;

// Gives a tool button the toolkit's look and its minimum size.
void ApplyToolButtonStyle(QToolButton* button);

class KTToolBar : public QToolBar
{
    Q_OBJECT

public:
    KTToolBar(QString title, QWidget* parent, TessalyneInterface* mainInterface, int toolBarKind);

    // Adds a tool button for the action, keeping the right end piece last.
    void AddToolButton(QAction* action);

    int toolBarKind = 1;
    TessalyneInterface* mainInterface = nullptr;
    QAction* leftEndAction = nullptr;
    QAction* rightEndAction = nullptr;
    QToolButton* dummyLeftButton = nullptr;
    QToolButton* dummyRightButton = nullptr;
    bool bShown = false;
    QString spacingText;

private slots:
    void OnToolBarOrientationChanged(Qt::Orientation orientation);
    void OnShowAndHideToolBar(bool bShow);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class KTToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit KTToolButton(QWidget* parent);

private slots:
    void OnActionTriggered(QAction* action);
};

} // namespace Tessaly
