#include "KTWidget/KTToolBar.h"

#include "Common/ColorAndStyleSheet.h"
#include "KTWidget/TessalyneInterface.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>

namespace Tessaly {

namespace {

QSize IconSize()
{
    return QSize(int(g_colorAndStyleSheet.ToolButtonIconWidth), int(g_colorAndStyleSheet.ToolButtonIconHeight));
}

} // namespace

void ApplyToolButtonStyle(QToolButton* button)
{
    if (!button)
        return;
    button->setObjectName(QStringLiteral("KTToolButton"));
    button->setStyleSheet(QStringLiteral(
        "QToolButton#KTToolButton {border-image: url(:Tessalyne/Resources/ToolBar/Toolbar_MouseAction_None.svg) 1; "
        "border-width: 1px;padding: -2px -4px -2px -4px; margin: 2px 0px 2px 0px; border: 1px solid transparent;}"
        "QToolButton#KTToolButton:hover {border-image: url(:Tessalyne/Resources/ToolBar/Toolbar_MouseAction_Over.svg) 1;}"
        "QToolButton#KTToolButton:checked {border-image: url(:Tessalyne/Resources/ToolBar/Toolbar_MouseAction_On.svg) 1;}"
        "QToolButton#KTToolButton:pressed {border-image: url(:Tessalyne/Resources/ToolBar/Toolbar_MouseAction_Press.svg) 1;}"
        "QToolButton#KTToolButton[popupMode=\"1\"]{padding-right: 7px; margin-left: 0px; margin-right: -1px;}"
        "QToolButton#KTToolButton::menu-button {background: transparent; background-image: "
        "url(:Tessalyne/Resources/ToolBar/toolbar_common_drop_none.png); background-repeat: none;}"
        "QToolButton#KTToolButton::menu-button:hover {background-image: "
        "url(:Tessalyne/Resources/ToolBar/toolbar_common_drop_over.png);}"
        "QToolButton#KTToolButton::menu-button:pressed {background-image: "
        "url(:Tessalyne/Resources/ToolBar/toolbar_common_drop_on.png);}"
        "QToolButton#KTToolButton::menu-arrow {background: transparent;}"));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    button->setMinimumSize(IconSize());
}

KTToolBar::KTToolBar(QString title, QWidget* parent, TessalyneInterface* main, int kind)
    : QToolBar(title, parent)
    , toolBarKind(kind)
    , mainInterface(main)
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    setIconSize(IconSize());
    spacingText = theme.ToolButtonSpacingValue;
    setStyleSheet(
        QStringLiteral("QToolBar {background-color: %1; background-clip: margin; background-origin: content;border: "
                       "none; border-top: 1px solid %3; border-bottom: 1px solid %4; padding: 2px; spacing: %2;}"
                       "QToolBar::handle {image: url(:Tessalyne/Resources/ToolBar/Toolbar_Handle.svg); "
                       "image-position: left;}QToolBar QToolButton#qt_toolbar_ext_button {border-image: none; "
                       "qproperty-icon: none; image: url(:Tessalyne/Resources/ToolBar/Toolbar_More.svg);}"
                       "QToolBar QToolButton#qt_toolbar_ext_button:hover {image: "
                       "url(:Tessalyne/Resources/ToolBar/Toolbar_More_Over.svg);}QToolBar::separator {image: "
                       "url(:Tessalyne/Resources/ToolBar/toolbar_separate.png);}")
            .arg(theme.KT_BG_TOOLBAR_NORMAL_COLOR, spacingText, theme.KT_BORDER_TOOLBAR_TOP_1DEPTH_COLOR,
                 theme.KT_BORDER_TOOLBAR_BOTTOM_1DEPTH_COLOR));
    setFloatable(false);
    dummyLeftButton = new QToolButton(this);
    dummyLeftButton->setObjectName(QStringLiteral("dummyLeftButton"));
    dummyLeftButton->setStyleSheet(QStringLiteral(
        "border-image: url(:Tessalyne/Resources/ToolBar/toolbar_bg_left.png) 1;border-width: 1px;padding-top: 0px; "
        "padding-right: 0px; padding-bottom: 0px; padding-left: 0px;margin-top: -2px; margin-right: -41px; "
        "margin-bottom: -3px; margin-left: 1px;"));
    dummyLeftButton->setEnabled(false);
    dummyRightButton = new QToolButton(this);
    dummyRightButton->setObjectName(QStringLiteral("dummyRightButton"));
    dummyRightButton->setStyleSheet(QStringLiteral(
        "border-image: url(:Tessalyne/Resources/ToolBar/toolbar_bg_right.png) 1;border-width: 1px;padding-top: 0px; "
        "padding-right: 0px; padding-bottom: 0px; padding-left: 0px;margin-top: -2px; margin-right: 0px; "
        "margin-bottom: -3px; margin-left: -38px;"));
    dummyRightButton->setEnabled(false);
    leftEndAction = addWidget(dummyLeftButton);
    rightEndAction = addWidget(dummyRightButton);
    connect(this, &QToolBar::orientationChanged, this, &KTToolBar::OnToolBarOrientationChanged);
}

void KTToolBar::AddToolButton(QAction* action)
{
    removeAction(rightEndAction);
    auto* button = new KTToolButton(this);
    button->setDefaultAction(action);
    addWidget(button);
    addAction(rightEndAction);
}

void KTToolBar::OnToolBarOrientationChanged(Qt::Orientation orientation)
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    if (orientation == Qt::Horizontal) {
        setStyleSheet(QStringLiteral("QToolBar {background-color: %1; background-clip: margin; background-origin: "
                                     "content;border: none; border-top: 1px solid %2; border-bottom: 1px solid %3; "
                                     "padding: 2px; spacing: %4;}QToolBar::handle {image: "
                                     "url(:Tessalyne/Resources/ToolBar/Toolbar_Handle.svg); image-position: left;}")
                          .arg(theme.KT_BG_TOOLBAR_NORMAL_COLOR, theme.KT_BORDER_TOOLBAR_TOP_1DEPTH_COLOR,
                               theme.KT_BORDER_TOOLBAR_BOTTOM_1DEPTH_COLOR, spacingText));
        leftEndAction->setVisible(true);
        rightEndAction->setVisible(true);
    } else {
        setStyleSheet(QStringLiteral("QToolBar {background: %1;} QToolBar::handle {image: "
                                     "url(:Tessalyne/Resources/ToolBar/Toolbar_Handle_Vertical.svg); image-position: "
                                     "bottom;}")
                          .arg(theme.KT_BG_TOOLBAR_NORMAL_COLOR));
        leftEndAction->setVisible(false);
        rightEndAction->setVisible(false);
    }
}

void KTToolBar::OnShowAndHideToolBar(bool bShow)
{
    bShown = bShow;
}

void KTToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (!mainInterface)
        return;
    mainInterface->UpdateToolBarVisibility();
    QMenu menu(this);
    QList<QAction*> actions;
    const QString parentName = parent() ? parent()->objectName() : QString();
    if (parentName.compare(QLatin1String("dummyWin1"), Qt::CaseInsensitive) == 0)
        mainInterface->GetSecondToolBarMenuActions(actions);
    else if (parentName.compare(QLatin1String("dummyWin2"), Qt::CaseInsensitive) == 0)
        mainInterface->GetFirstToolBarMenuActions(actions);
    for (QAction* action : actions)
        menu.addAction(action);
    menu.exec(event->globalPos());
}

KTToolButton::KTToolButton(QWidget* parent)
    : QToolButton(parent)
{
    ApplyToolButtonStyle(this);
    connect(this, &QToolButton::triggered, this, &KTToolButton::OnActionTriggered);
}

void KTToolButton::OnActionTriggered(QAction*)
{
    QWidget* first = parentWidget();
    QWidget* second = first ? first->parentWidget() : nullptr;
    if (auto* window = qobject_cast<QMainWindow*>(second))
        if (QWidget* central = window->centralWidget())
            central->setFocus();
}

} // namespace Tessaly
