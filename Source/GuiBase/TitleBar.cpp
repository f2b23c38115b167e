#include "GuiBase/TitleBar.h"

#include "Common/ColorAndStyleSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace Tessaly {

namespace {
constexpr int kCornerReach = 5;
}

TitleBar::TitleBar(QWidget* parent, const QString& title, bool closeParent, bool resizable)
    : QWidget(parent)
    , owner(parent)
    , title(title)
    , resizable(resizable)
    , closeParent(closeParent)
{
    setBackgroundRole(QPalette::Highlight);
    setMouseTracking(true);

    titleLabel = new QLabel(title, this);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    leftSpacer = new QLabel(QStringLiteral(" "), this);
    leftSpacer->setMouseTracking(true);
    rightSpacer = new QLabel(QStringLiteral(" "), this);
    rightSpacer->setFixedWidth(5);
    rightSpacer->setMouseTracking(true);

    closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("TitleBarCloseButton"));
    closeButton->setMouseTracking(true);
    closeButton->setStyleSheet(QStringLiteral(
        "QToolButton {background-image: url(:/Tessalyne/Resources/Popup/pop_btn_close_none.png); "
        "background-repeat: none; background-position: right; padding: 0px 8px 0px 0px; border: none;}"
        "QToolButton:hover {background-image: url(:/Tessalyne/Resources/Popup/pop_btn_close_over.png);}"));

    titleFrame = new QFrame(this);
    titleFrame->setObjectName(QStringLiteral("TitleFrame"));
    titleFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    titleFrame->setMinimumHeight(25);
    titleFrame->setStyleSheet(
        QStringLiteral("QFrame#TitleFrame {border-image: url(:Tessalyne/Resources/Popup/pop_img_titlebar_bg.png) 1; "
                       "border: 1px transparent;}QFrame#TitleFrame QLabel {font: %1; color: %2;}")
            .arg(g_colorAndStyleSheet.KT_FONT_BASE_NORMAL_SIZE, g_colorAndStyleSheet.KT_FONT_TITLE_NORMAL_COLOR));

    innerLayout = new QHBoxLayout(titleFrame);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setSpacing(0);
    innerLayout->addWidget(leftSpacer, 0, Qt::AlignLeft);
    innerLayout->addWidget(titleLabel);
    innerLayout->addWidget(closeButton, 0, Qt::AlignRight);
    innerLayout->addWidget(rightSpacer, 0, Qt::AlignRight);

    outerLayout = new QHBoxLayout(this);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setSpacing(0);
    outerLayout->addWidget(titleFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    if (closeParent && owner)
        connect(closeButton, &QToolButton::clicked, owner, &QWidget::close);
    else
        connect(closeButton, &QToolButton::clicked, this, &TitleBar::XButtonClicked);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    pressPosition = event->position().toPoint();
    if (owner) {
        pressOffset = mapTo(owner, pressPosition);
        pressGeometry = owner->geometry();
    }
    UpdateResizeCursor(event->globalPosition().toPoint(), event->buttons() & Qt::LeftButton);
}

void TitleBar::UpdateResizeCursor(const QPoint& globalPos, bool leftHeld)
{
    if (!resizable || !owner)
        return;
    const QRect geometry = owner->geometry();
    nearLeft = std::abs(globalPos.x() - geometry.left()) <= kCornerReach;
    nearRight = std::abs(globalPos.x() - geometry.right()) <= kCornerReach;
    nearTop = std::abs(globalPos.y() - geometry.top()) <= kCornerReach;
    if (owner->inherits("Tessaly::DialogComment"))
        return;
    if (nearLeft && nearTop) {
        setCursor(Qt::SizeFDiagCursor);
        if (leftHeld)
            resizing = true;
    } else if (nearRight && nearTop) {
        setCursor(Qt::SizeBDiagCursor);
        if (leftHeld)
            resizing = true;
    } else {
        setCursor(Qt::ArrowCursor);
        if (leftHeld)
            resizing = false;
    }
}

void TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (!owner)
        return;
    if (leftHeld && resizing && resizable) {
        const QPoint d = event->position().toPoint() - pressPosition;
        const QRect g = owner->geometry();
        if (nearTop && nearLeft) {
            owner->resize(g.right() - g.left() - d.x() + 1, g.bottom() - g.top() - d.y() + 1);
            owner->move(g.right() - owner->width() + 1, g.bottom() - owner->height() + 1);
        } else if (nearTop && nearRight) {
            owner->resize(pressGeometry.right() - pressGeometry.left() + d.x() + 1, g.bottom() - g.top() - d.y() + 1);
            owner->move(pressGeometry.left(), g.bottom() - owner->height() + 1);
        }
    } else if (leftHeld && !resizing) {
        owner->move(event->globalPosition().toPoint() - pressOffset);
    } else {
        UpdateResizeCursor(event->globalPosition().toPoint(), leftHeld);
    }
}

void TitleBar::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace Tessaly
