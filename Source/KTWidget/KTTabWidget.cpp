#include "KTWidget/KTTabWidget.h"

#include "Common/KTMessage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace Tessaly {

CloseButton::CloseButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Close Tab"));
    setObjectName(QStringLiteral("closeButton"));
    setStyleSheet(QStringLiteral("QPushButton#closeButton {background: transparent; border-image: "
                                 "url(:/Tessalyne/Resources/Popup/pop_btn_close_none.png);}"
                                 "QPushButton#closeButton:hover {border-image: "
                                 "url(:/Tessalyne/Resources/Popup/pop_btn_close_over.png);}"));
    resize(11, 12);
}

void CloseButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled())
        update();
    QWidget::enterEvent(event);
}

void CloseButton::leaveEvent(QEvent* event)
{
    if (isEnabled())
        update();
    QWidget::leaveEvent(event);
}

KTQTabWidgetEdit::KTQTabWidgetEdit()
    : QTabWidget(nullptr)
{
}

void KTQTabWidgetEdit::AddPlusTab()
{
    setTabsClosable(true);
    setMovable(false);
    hintLabel = new QLabel(tr(" Press \"+\" to add tabs."), this);
    hintLabel->setAlignment(Qt::AlignCenter);
    addTab(hintLabel, QString());
    plusButton = new QPushButton(this);
    plusButton->setObjectName(QStringLiteral("PlusButton"));
    plusButton->setFixedSize(12, 12);
    plusButton->setContentsMargins(10, 0, 0, 0);
    plusButton->setStyleSheet(QStringLiteral(
        "QPushButton#PlusButton {background: transparent; border-image: none; image: "
        "url(:/Tessalyne/Resources/Property/obj_txtbtn_icon_add_none.png);}QPushButton#PlusButton:hover {image: "
        "url(:/Tessalyne/Resources/Property/obj_txtbtn_icon_add_overpress.png);}"));
    KT_ASSERT(tabBar()->count() >= 1);
    const int plus = tabBar()->count() - 1;
    if (QWidget* closer = tabBar()->tabButton(plus, QTabBar::RightSide)) {
        tabBar()->setTabButton(plus, QTabBar::RightSide, nullptr);
        closer->deleteLater();
    }
    tabBar()->setTabButton(plus, QTabBar::LeftSide, plusButton);
    setTabEnabled(plus, false);
    connect(plusButton, &QPushButton::clicked, this, &KTQTabWidgetEdit::PlusButtonClicked);
}

KTTabWidget::KTTabWidget(QWidget* firstPage, const QString& title)
    : QWidget(nullptr)
{
    SetupForm(firstPage, title);
    ConnectRelays();
}

KTTabWidget::KTTabWidget(bool)
    : QWidget(nullptr)
    , plusForm(true)
{
    SetupForm(nullptr, QString());
    ConnectRelays();
}

void KTTabWidget::SetupForm(QWidget* firstPage, const QString& title)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KTTabWidget"));
    resize(127, 45);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setAutoFillBackground(true);
    baseLayout = new QVBoxLayout(this);
    baseLayout->setObjectName(QStringLiteral("baseLayout"));
    baseLayout->setSpacing(0);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("border:none;"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("frameLayout"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    tabWidget = new KTQTabWidgetEdit();
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setTabPosition(QTabWidget::North);
    tabWidget->setTabShape(QTabWidget::Rounded);
    tabWidget->setElideMode(Qt::ElideNone);
    tabWidget->setDocumentMode(true);
    tabWidget->setTabsClosable(false);
    tabWidget->setMovable(true);
    if (plusForm)
        tabWidget->AddPlusTab();
    else if (firstPage)
        tabWidget->addTab(firstPage, title);
    horizontalLayout->addWidget(tabWidget);
    frameLayout->addLayout(horizontalLayout);
    baseLayout->addWidget(frame);
}

void KTTabWidget::ConnectRelays()
{
    currentRelay = connect(tabWidget, &QTabWidget::currentChanged, this, &KTTabWidget::currentChanged);
    closeRelay = connect(tabWidget, &QTabWidget::tabCloseRequested, this, &KTTabWidget::tabCloseRequested);
}

void KTTabWidget::DisconnectRelays()
{
    disconnect(currentRelay);
    disconnect(closeRelay);
}

void KTTabWidget::AddTab(QWidget* page, const QString& title)
{
    if (plusForm)
        InsertTabBeforePlus(page, title);
    else
        tabWidget->addTab(page, title);
}

void KTTabWidget::InsertTabBeforePlus(QWidget* page, const QString& title)
{
    tabWidget->addTab(page, title);
    QTabBar* bar = tabWidget->TabBar();
    KT_ASSERT(bar->count() >= 2);
    const int n = bar->count() - 2;
    auto* closer = new CloseButton(tabWidget);
    // The tab that carries the button asks to be closed, wherever it has moved since.
    connect(closer, &QPushButton::clicked, bar, [bar, closer] {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabButton(i, QTabBar::RightSide) == closer) {
                emit bar->tabCloseRequested(i);
                return;
            }
    });
    if (QWidget* old = bar->tabButton(n + 1, QTabBar::RightSide)) {
        bar->setTabButton(n + 1, QTabBar::RightSide, nullptr);
        old->deleteLater();
    }
    bar->setTabButton(n + 1, QTabBar::RightSide, closer);
    bar->moveTab(n, n + 1);
    tabWidget->setCurrentIndex(n);
    tabWidget->setTabEnabled(n + 1, false);
}

void KTTabWidget::SetCurrentIndex(int index)
{
    DisconnectRelays();
    tabWidget->setCurrentIndex(index);
    ConnectRelays();
}

void KTTabWidget::tabCloseRequested(int index)
{
    emit TabClosed(index);
    DisconnectRelays();
    delete tabWidget->widget(index);
    ConnectRelays();
    KT_ASSERT(tabWidget->count() >= 1);
    const int next = index > 0 ? index - 1 : 0;
    SetCurrentIndex(next);
}

} // namespace Tessaly
