#include "KTWidget/KTDocking/KTDockWidget.h"

#include "Common/AppInfo.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/KTMessage.h"
#include "Common/ProgramMode.h"
#include "KTWidget/KTDocking/KTDockingBar.h"
#include "KTWidget/TessalyneInterface.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

namespace Tessaly {

namespace {

QString HideButtonStyle(const QString& name, const QString& side)
{
    return QStringLiteral("QToolButton#%1{background-image: "
                          "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_hidden_%2_none.png); "
                          "background-repeat: none; background-position: center; border: none;}"
                          "QToolButton#%1:hover{background-image: "
                          "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_hidden_%2_over.png);}")
        .arg(name, side);
}

QString FloatingButtonStyle(bool floating)
{
    const QString base = floating ? QStringLiteral("refloating") : QStringLiteral("floating");
    return QStringLiteral("QToolButton#FloatingButton {background-image: "
                          "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_win_%1_none.png);"
                          "background-repeat: none; background-position: center; border: none;}"
                          "QToolButton#FloatingButton:hover {background-image: "
                          "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_win_%1_over.png);}")
        .arg(base);
}

} // namespace

KTDockWidgetTitleBar::KTDockWidgetTitleBar(QWidget* parent, QWidget* mainWindow)
    : QWidget(parent)
    , mainWindow(dynamic_cast<TessalyneInterface*>(mainWindow))
{
    InitTitleBar();
}

void KTDockWidgetTitleBar::InitTitleBar()
{
    dockingBar = nullptr;
    floating = false;
    frame = new QFrame(this);
    titleLabel = new QLabel(this);
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    outerLayout = new QHBoxLayout(this);
    outerLayout->setSpacing(0);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addWidget(frame);
    innerLayout = new QHBoxLayout(frame);
    innerLayout->setSpacing(0);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    CreateButtons();
    setStyleSheet(QStringLiteral("QFrame{background-image : "
                                 "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_img_bg.png);"
                                 "border-left: 1px; border-top: 0px; border-right: 1px; border-style: solid; "
                                 "border-color: %1;} QLabel { background : transparent; border: none;}")
                      .arg(g_colorAndStyleSheet.KT_BORDER_BASE_NORMAL_COLOR));
}

void KTDockWidgetTitleBar::CreateButtons()
{
    auto make = [this](const QString& name, const QString& style) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setStyleSheet(style);
        return button;
    };
    hideLeftButton = make(QStringLiteral("HideButtonLeft"), HideButtonStyle(QStringLiteral("HideButtonLeft"), QStringLiteral("left")));
    hideRightButton = make(QStringLiteral("HideButtonRight"), HideButtonStyle(QStringLiteral("HideButtonRight"), QStringLiteral("right")));
    closeButton = make(QStringLiteral("CloseButton"),
                       QStringLiteral("QToolButton#CloseButton{background-image: "
                                      "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_win_close_none.png); "
                                      "background-repeat: none; background-position: center; border: none;}"
                                      "QToolButton#CloseButton:hover{background-image: "
                                      "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_win_close_over.png);}"));
    floatingButton = make(QStringLiteral("FloatingButton"), FloatingButtonStyle(false));
    floatingButton->show();
}

QString KTDockWidgetTitleBar::GetTitle() const
{
    return titleLabel ? titleLabel->text() : QString();
}

void KTDockWidgetTitleBar::ConnectSignals()
{
    DisconnectSignals();
    connections << connect(hideLeftButton, &QToolButton::clicked, this, &KTDockWidgetTitleBar::OnHideButtonClicked);
    connections << connect(hideRightButton, &QToolButton::clicked, this, &KTDockWidgetTitleBar::OnHideButtonClicked);
    if (auto* bar = qobject_cast<KTDockingBar*>(dockingBar))
        connections << connect(this, &KTDockWidgetTitleBar::HideDockWidget, bar, &KTDockingBar::OnCreateDockingWidget);
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        connections << connect(closeButton, &QToolButton::clicked, dock, &QWidget::close);
    connections << connect(floatingButton, &QToolButton::clicked, this, &KTDockWidgetTitleBar::OnClickedFloatingButton);
}

void KTDockWidgetTitleBar::DisconnectSignals()
{
    for (const QMetaObject::Connection& c : connections)
        disconnect(c);
    connections.clear();
}

void KTDockWidgetTitleBar::UpdateFloatingButton()
{
    floatingButton->setStyleSheet(FloatingButtonStyle(floating));
}

QSize KTDockWidgetTitleBar::sizeHint() const
{
    return minimumSizeHint();
}

QSize KTDockWidgetTitleBar::minimumSizeHint() const
{
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (dock && dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar))
        return QSize(20, 100);
    return QSize(100, 20);
}

void KTDockWidgetTitleBar::OnSetTitleBarLayout(Qt::DockWidgetArea area)
{
    QWidget* all[] = { closeButton, floatingButton, titleLabel, hideLeftButton, hideRightButton };
    if (innerLayout->count() > 0)
        for (QWidget* w : all)
            innerLayout->removeWidget(w);
    QList<QWidget*> order;
    if (area == Qt::LeftDockWidgetArea)
        order = { closeButton, floatingButton, titleLabel, hideLeftButton };
    else if (area == Qt::RightDockWidgetArea)
        order = { hideRightButton, titleLabel, floatingButton, closeButton };
    else
        order = { titleLabel, floatingButton, closeButton };
    for (QWidget* w : order)
        innerLayout->addWidget(w);
    hideLeftButton->setVisible(area == Qt::LeftDockWidgetArea);
    hideRightButton->setVisible(area == Qt::RightDockWidgetArea);
    innerLayout->setAlignment(titleLabel, Qt::AlignCenter);
}

void KTDockWidgetTitleBar::OnHideButtonClicked()
{
    emit HideDockWidget();
}

void KTDockWidgetTitleBar::OnClickedFloatingButton()
{
    emit FloatingButtonClicked();
}

void KTDockWidgetTitleBar::mouseDoubleClickEvent(QMouseEvent*)
{
    // Floating is the floating button's business alone.
}

void KTDockWidgetTitleBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (!mainWindow || mainWindow->Is2DScreenCaptureInProgress())
        return;
    mainWindow->RefreshDockActions(false);
    QMenu menu(this);
    for (QAction* action : mainWindow->DockShowActions())
        if (action)
            menu.addAction(action);
    const QList<QAction*> docking = mainWindow->DockDockingActions();
    if (docking.size() > 1) {
        menu.addSeparator();
        for (QAction* action : docking)
            if (action)
                menu.addAction(action);
    }
    menu.exec(event->globalPos());
}

KTDockWidget::KTDockWidget(QWidget* mainWindow)
    : QDockWidget(nullptr, Qt::WindowFlags())
    , mainWindow(dynamic_cast<TessalyneInterface*>(mainWindow))
{
    InitDockWidget();
}

void KTDockWidget::InitDockWidget()
{
    titleBar = new KTDockWidgetTitleBar(this, dynamic_cast<QWidget*>(mainWindow));
    titleBar->setObjectName(QStringLiteral("m_TitleBar"));
    setTitleBarWidget(titleBar);
    setFeatures(QDockWidget::DockWidgetFloatable);
    titleBar->closeButton->hide();
    ConnectSignals();
}

void KTDockWidget::ConnectSignals()
{
    connect(this, &QDockWidget::dockLocationChanged, titleBar, &KTDockWidgetTitleBar::OnSetTitleBarLayout);
    connect(titleBar, &KTDockWidgetTitleBar::HideDockWidget, this, &KTDockWidget::OnHideButtonClicked);
    connect(titleBar, &KTDockWidgetTitleBar::FloatingButtonClicked, this, &KTDockWidget::OnClickedFloatingButton);
    connect(this, &QDockWidget::topLevelChanged, this, &KTDockWidget::OnFloatingDockWidget);
}

void KTDockWidget::SetTitle(const QString& text)
{
    if (titleBar)
        titleBar->titleLabel->setText(text);
    setWindowTitle(text);
}

QString KTDockWidget::GetTitle() const
{
    return titleBar ? titleBar->GetTitle() : QString();
}

bool KTDockWidget::IsVisibleInMode(int mode) const
{
    return modeMap.value(QString::number(mode), false).toBool();
}

void KTDockWidget::SetVisibleInMode(int mode, bool collapsed)
{
    modeMap.insert(QString::number(mode), collapsed);
}

void KTDockWidget::EnsureModeEntry(int mode)
{
    SetVisibleInMode(mode, IsVisibleInMode(mode));
}

void KTDockWidget::SaveState(QSettings* settings)
{
    EnsureModeEntry(g_workingMode);
    KT_ASSERT(!modeMap.isEmpty());
    settings->setValue(objectName().toUpper(), QVariant(QVariantMap(modeMap)));
}

void KTDockWidget::OnHideButtonClicked()
{
    SetVisibleInMode(g_workingMode, true);
}

void KTDockWidget::OnClickedFloatingButton()
{
    if (!titleBar)
        return;
    if (isFloating()) {
        titleBar->floating = false;
        setFloating(false);
    } else {
        titleBar->floating = true;
        setFloating(true);
    }
    titleBar->UpdateFloatingButton();
}

void KTDockWidget::OnFloatingDockWidget(bool bFloating)
{
    if (titleBar && titleBar->floating != bFloating) {
        titleBar->floating = bFloating;
        titleBar->UpdateFloatingButton();
    }
}

void KTDockWidget::closeEvent(QCloseEvent* event)
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Status"));
    settings.beginGroup(QStringLiteral("Docking"));
    SaveState(&settings);
    settings.endGroup();
    QDockWidget::closeEvent(event);
}

void KTDockWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The dock's own area opens no menu, and the main window does not get the click either.
    event->accept();
}

} // namespace Tessaly
