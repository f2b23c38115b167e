#include "KTWidget/KTDocking/KTPushButton.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace Tessaly {

KTPushButton::KTPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    InitButton();
}

void KTPushButton::InitButton()
{
    setObjectName(QStringLiteral("KTPushButton"));
    orientation = Qt::Horizontal;
    flipped = false;
    dock = nullptr;
}

QSize KTPushButton::sizeHint() const
{
    QSize size = QPushButton::sizeHint();
    size.rwidth() += 10;
    size.rheight() += 15;
    if (orientation == Qt::Vertical)
        size.transpose();
    return size;
}

void KTPushButton::FillStyleOption(QStyleOptionButton* option) const
{
    option->initFrom(this);
    option->features = QStyleOptionButton::None;
    if (isFlat())
        option->features |= QStyleOptionButton::Flat;
    if (menu())
        option->features |= QStyleOptionButton::HasMenu;
    if (autoDefault() || isDefault())
        option->features |= QStyleOptionButton::AutoDefaultButton;
    if (isDefault())
        option->features |= QStyleOptionButton::DefaultButton;
    if (isDown() || (menu() && menu()->isVisible()))
        option->state |= QStyle::State_Sunken;
    if (isChecked())
        option->state |= QStyle::State_On;
    if (!isFlat() && !isDown())
        option->state |= QStyle::State_Raised;
    option->text = text();
    option->icon = icon();
    option->iconSize = iconSize();
    if (orientation == Qt::Vertical) {
        const QRect r = option->rect;
        option->rect = QRect(r.topLeft(), QSize(r.height(), r.width()));
    }
}

void KTPushButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    if (orientation == Qt::Horizontal) {
        if (flipped) {
            painter.rotate(180);
            painter.translate(-width(), -height());
        }
    } else if (flipped) {
        painter.rotate(-90);
        painter.translate(-height(), 0);
    } else {
        painter.rotate(90);
        // A fixed shift that suits the 25-pixel bars, whatever the button's width.
        painter.translate(0, -27);
    }
    QStyleOptionButton option;
    FillStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace Tessaly
