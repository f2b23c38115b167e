#include "KTWidget/KTMainDockWidget.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/KTMessage.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace Tessaly {

namespace {

QString ButtonStyle(const char* name, const QString& base)
{
    return QStringLiteral("QToolButton#%1 {background-image: "
                          "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_win_%2_none.png);"
                          "background-repeat: none; background-position: center; border: none;}"
                          "QToolButton#%1:hover {background-image: "
                          "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_btn_win_%2_over.png);}")
        .arg(QLatin1String(name), base);
}

} // namespace

KTMainDockWidgetTitleBar::KTMainDockWidgetTitleBar(QWidget* parent)
    : QWidget(parent)
{
    frame = new QFrame(this);
    titleLabel = new QLabel(this);
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto make = [this](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return b;
    };
    floatingButton = make("FloatingButton");
    maxButton = make("MaxButton");
    closeButton = make("CloseButton");
    floatingButton->show();
    closeButton->show();
    maxButton->hide();
    outerLayout = new QHBoxLayout(this);
    outerLayout->setSpacing(0);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout = new QHBoxLayout(frame);
    innerLayout->setSpacing(0);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->addWidget(titleLabel);
    innerLayout->addWidget(floatingButton);
    innerLayout->addWidget(maxButton);
    innerLayout->addWidget(closeButton);
    innerLayout->setAlignment(titleLabel, Qt::AlignCenter);
    outerLayout->addWidget(frame);
    connect(floatingButton, &QToolButton::clicked, this, &KTMainDockWidgetTitleBar::OnClickedFloatingButton);
    connect(maxButton, &QToolButton::clicked, this, &KTMainDockWidgetTitleBar::OnClickedMaxButton);
    connect(closeButton, &QToolButton::clicked, this, &KTMainDockWidgetTitleBar::OnClickedCloseButton);
    closeButton->setStyleSheet(ButtonStyle("CloseButton", QStringLiteral("close")));
    UpdateButtons();
    setStyleSheet(QStringLiteral("QFrame{background-image: "
                                 "url(:Tessalyne/Resources/WidgetTitleBar/WidgetTitlebar_img_bg.png); border-left: "
                                 "1px; border-right: 1px; border-top: 0px; border-style: solid; border-color: %1;}"
                                 "QLabel {background: transparent; border: none;}")
                      .arg(g_colorAndStyleSheet.KT_BORDER_BASE_NORMAL_COLOR));
}

void KTMainDockWidgetTitleBar::UpdateButtons()
{
    floatingButton->setStyleSheet(
        ButtonStyle("FloatingButton", floating ? QStringLiteral("refloating") : QStringLiteral("floating")));
    maxButton->setVisible(floating);
    maxButton->setStyleSheet(ButtonStyle("MaxButton", maximised ? QStringLiteral("resize") : QStringLiteral("fit")));
}

void KTMainDockWidgetTitleBar::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    QWidget::mousePressEvent(event);
}

void KTMainDockWidgetTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (doubleClickToggle) {
        if (floating)
            emit MaxButtonClicked();
        else
            emit FloatingButtonClicked();
    }
    event->accept();
}

void KTMainDockWidgetTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (dock && dock->isFloating() && maximised) {
        maximised = dock->isMaximized();
        UpdateButtons();
    }
    QWidget::mouseMoveEvent(event);
}

KTMainDockWidget::KTMainDockWidget(QWidget* parent)
    : QDockWidget(parent)
{
    emptyTitleWidget = new QWidget(this);
    setTitleBarWidget(emptyTitleWidget);
    InitLayout();
    ConnectSignals();
}

KTMainDockWidget::KTMainDockWidget(QWidget* parent, Tessalyne* main)
    : QDockWidget(parent)
    , mainWindow(main)
{
    titleBar = new KTMainDockWidgetTitleBar(this);
    titleBar->setObjectName(QStringLiteral("m_TitleBar"));
    titleBar->closeButton->hide();
    setTitleBarWidget(titleBar);
    InitLayout();
    ConnectSignals();
}

void KTMainDockWidget::InitLayout()
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
    setWindowFlags(Qt::FramelessWindowHint);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    normalGeometry = geometry();
}

void KTMainDockWidget::ConnectSignals()
{
    if (!titleBar)
        return;
    connect(titleBar, &KTMainDockWidgetTitleBar::FloatingButtonClicked, this, &KTMainDockWidget::OnClickedFloatingButton);
    connect(titleBar, &KTMainDockWidgetTitleBar::MaxButtonClicked, this, &KTMainDockWidget::OnClickedMaxButton);
    connect(titleBar, &KTMainDockWidgetTitleBar::CloseButtonClicked, this, &KTMainDockWidget::OnClickedCloseButton);
    connect(this, &QDockWidget::topLevelChanged, this, &KTMainDockWidget::OnFloatingDockWidget);
}

void KTMainDockWidget::SetTitle(const QString& title)
{
    if (titleBar)
        titleBar->titleLabel->setText(title);
    setWindowTitle(title);
}

void KTMainDockWidget::OnClickedFloatingButton()
{
    KT_ASSERT(titleBar != nullptr);
    if (!titleBar)
        return;
    if (isFloating()) {
        titleBar->floating = false;
        setFloating(false);
        titleBar->UpdateButtons();
        raise();
    } else {
        titleBar->floating = true;
        setFloating(true);
        titleBar->UpdateButtons();
    }
    titleBar->UpdateButtons();
}

void KTMainDockWidget::MaximiseToScreen()
{
    normalGeometry = geometry();
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    screenNumber = int(QGuiApplication::screens().indexOf(screen));
    if (!screen)
        return;
    QRect available = screen->availableGeometry();
    available.setHeight(available.height() - 1);
    setGeometry(available);
    showNormal();
}

void KTMainDockWidget::OnClickedMaxButton()
{
    KT_ASSERT(titleBar != nullptr);
    if (!titleBar)
        return;
    if (titleBar->maximised) {
        setGeometry(normalGeometry);
        showNormal();
        titleBar->maximised = false;
    } else {
        MaximiseToScreen();
        titleBar->maximised = true;
    }
    titleBar->UpdateButtons();
}

void KTMainDockWidget::OnClickedCloseButton()
{
    close();
    emit CloseButtonClicked();
}

void KTMainDockWidget::OnFloatingDockWidget(bool bFloating)
{
    if (titleBar && titleBar->floating != bFloating) {
        titleBar->floating = bFloating;
        titleBar->UpdateButtons();
    }
}

} // namespace Tessaly
