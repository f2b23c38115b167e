#include "KTWidget/KTColorPalette/KTColorPicker.h"

#include "Common/KTMessage.h"
#include "KTWidget/KTColorPalette/KTColorPalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <qdrawutil.h>
#include <algorithm>

namespace Tessaly {

QColor ChannelColor(int channel, int s, int h, int v)
{
    switch (channel) {
    case PickerHue:
        return QColor::fromHsv(s % 360, h, v);
    case PickerSaturation:
        return QColor::fromHsv(h % 360, s, v);
    case PickerValue:
        return QColor::fromHsv(h % 360, v, s);
    case PickerRed:
        return QColor(s, v, h);
    case PickerGreen:
        return QColor(v, s, h);
    case PickerBlue:
        return QColor(h, v, s);
    default:
        KT_ASSERT(false);
        return QColor(0, 0, 0);
    }
}

void ChannelValues(int channel, const QColor& color, int& s, int& h, int& v)
{
    switch (channel) {
    case PickerHue:
        s = color.hsvHue(), h = color.hsvSaturation(), v = color.value();
        break;
    case PickerSaturation:
        s = color.hsvSaturation(), h = color.hsvHue(), v = color.value();
        break;
    case PickerValue:
        s = color.value(), h = color.hsvHue(), v = color.hsvSaturation();
        break;
    case PickerRed:
        s = color.red(), h = color.blue(), v = color.green();
        break;
    case PickerGreen:
        s = color.green(), h = color.blue(), v = color.red();
        break;
    case PickerBlue:
        s = color.blue(), h = color.red(), v = color.green();
        break;
    default:
        KT_ASSERT(false);
        s = h = v = 0;
        break;
    }
    s = std::max(s, 0);
    h = std::max(h, 0);
    v = std::max(v, 0);
}

namespace {

QPoint ClampInto(const QRect& rect, QPoint p)
{
    return QPoint(std::clamp(p.x(), rect.left(), rect.right()), std::clamp(p.y(), rect.top(), rect.bottom()));
}

KTColorPalette* DialogOf(QWidget* widget)
{
    auto* dialog = qobject_cast<KTColorPalette*>(widget);
    KT_ASSERT(dialog != nullptr);
    return dialog;
}

} // namespace

KTColorLuminancePicker::KTColorLuminancePicker(KTColorPalette* parent)
    : QWidget(parent)
    , dialog(DialogOf(parent))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int KTColorLuminancePicker::Channel() const
{
    return dialog ? dialog->selectedChannel : PickerHue;
}

void KTColorLuminancePicker::SetColor(const QColor& color)
{
    if (ownPick) {
        ownPick = 0;
        update();
        return;
    }
    ChannelValues(Channel(), color, stripValue, firstOther, secondOther);
    UpdateImage();
    update();
}

void KTColorLuminancePicker::PickColor()
{
    ownPick = 1;
    if (dialog)
        dialog->SetCurrentColor(ChannelColor(Channel(), stripValue, firstOther, secondOther), QString());
}

void KTColorLuminancePicker::UpdateImage()
{
    const int w = width() - 3;
    const int h = height() - 8;
    if (w <= 0 || h <= 0 || width() - 2 <= 0) {
        picture = QPixmap();
        return;
    }
    QImage img(w, h, QImage::Format_RGB32);
    const int channel = Channel();
    for (int c = 0; c < w; ++c) {
        QColor color = channel == PickerHue
            ? QColor::fromHsv((c * 359 / (width() - 2)) % 360, 255, 255)
            : ChannelColor(channel, c * 254 / (width() - 2), firstOther, secondOther);
        const QRgb rgb = color.rgb();
        for (int r = 0; r < h; ++r)
            img.setPixel(c, r, rgb);
    }
    picture = QPixmap::fromImage(img);
}

void KTColorLuminancePicker::PickAt(QPoint position)
{
    const int span = std::max(width() - 2, 1);
    const int range = Channel() == PickerHue ? 359 : 254;
    stripValue = std::max(((position.x() - 1) * range) / span, 0);
    PickColor();
}

void KTColorLuminancePicker::mousePressEvent(QMouseEvent* event)
{
    lastPosition = event->position().toPoint();
    PickAt(lastPosition);
}

void KTColorLuminancePicker::mouseReleaseEvent(QMouseEvent* event)
{
    mouseMoveEvent(event);
}

void KTColorLuminancePicker::mouseMoveEvent(QMouseEvent* event)
{
    lastPosition = ClampInto(rect(), event->position().toPoint());
    PickAt(lastPosition);
}

void KTColorLuminancePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width(), h = height();
    painter.fillRect(rect(), palette().window());
    if (!picture.isNull())
        painter.drawPixmap(QRect(1, 1, w - 2, h - 7), picture);
    qDrawShadePanel(&painter, QRect(QPoint(0, 0), QPoint(w - 2, h - 7)), palette(), true, 1);
    const int range = Channel() == PickerHue ? 359 : 254;
    const int m = std::min(stripValue * (w - 2) / range + 1, w - 1);
    QPolygon triangle;
    triangle << QPoint(m, h - 5) << QPoint(m - 4, h) << QPoint(m + 4, h);
    painter.setPen(palette().windowText().color());
    painter.setBrush(palette().windowText());
    painter.drawPolygon(triangle, Qt::OddEvenFill);
}

KTColorPicker::KTColorPicker(QWidget* parent)
    : QFrame(nullptr)
    , dialog(DialogOf(parent))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int KTColorPicker::Channel() const
{
    return dialog ? dialog->selectedChannel : PickerHue;
}

void KTColorPicker::SetColor(const QColor& color)
{
    if (ownPick) {
        ownPick = 0;
        update();
        return;
    }
    const int channel = Channel();
    ChannelValues(channel, color, stripValue, horizontalValue, verticalValue);
    UpdateImage();
    const bool hueAcross = channel == PickerSaturation || channel == PickerValue;
    const int x = hueAcross ? horizontalValue * 363 / 360 : horizontalValue * 363 / 255;
    const int y = (255 - verticalValue) * (contentsRect().height() - 1) / 255;
    marker = QPoint(x, y);
    update();
}

void KTColorPicker::PickColor()
{
    ownPick = 1;
    if (dialog)
        dialog->SetCurrentColor(ChannelColor(Channel(), stripValue, horizontalValue, verticalValue), QString());
}

void KTColorPicker::UpdateImage()
{
    const int rows = height() - 2 * frameWidth();
    const int contentsHeight = contentsRect().height();
    if (rows <= 0 || contentsHeight <= 1) {
        image = QImage();
        picture = QPixmap();
        return;
    }
    image = QImage(pictureWidth, rows, QImage::Format_RGB32);
    const int channel = Channel();
    const bool hueAcross = channel == PickerSaturation || channel == PickerValue;
    for (int r = 0; r < rows; ++r) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
        const int vertical = 255 - (r * 255) / (contentsHeight - 1);
        for (int c = 0; c < pictureWidth; ++c) {
            const int horizontal = hueAcross ? (c * 360) / 362 : (c * 255) / 362;
            line[c] = ChannelColor(channel, stripValue, horizontal, std::max(vertical, 0)).rgb();
        }
    }
    picture = QPixmap::fromImage(image);
}

QColor KTColorPicker::PixelColorAt(QPoint point) const
{
    if (image.isNull())
        return QColor(0, 0, 0);
    const QPoint p(std::clamp(point.x(), 0, image.width() - 1), std::clamp(point.y(), 0, image.height() - 1));
    return QColor(image.pixel(p));
}

int KTColorPicker::HorizontalValueAt(QPoint point) const
{
    const QColor c = PixelColorAt(point);
    int value = 0;
    switch (Channel()) {
    case PickerHue:
        value = c.hsvSaturation();
        break;
    case PickerSaturation:
    case PickerValue:
        value = c.hsvHue();
        break;
    case PickerRed:
    case PickerGreen:
        value = c.blue();
        break;
    case PickerBlue:
        value = c.red();
        break;
    default:
        KT_ASSERT(false);
        break;
    }
    return std::max(value, 0);
}

int KTColorPicker::VerticalValueAt(QPoint point) const
{
    const QColor c = PixelColorAt(point);
    int value = 0;
    switch (Channel()) {
    case PickerHue:
        value = c.value();
        break;
    case PickerSaturation:
        value = c.value();
        break;
    case PickerValue:
        value = c.hsvSaturation();
        break;
    case PickerRed:
    case PickerBlue:
        value = c.green();
        break;
    case PickerGreen:
        value = c.red();
        break;
    default:
        break;
    }
    return std::max(value, 0);
}

void KTColorPicker::PickAt(QPoint position)
{
    marker = position;
    horizontalValue = HorizontalValueAt(marker);
    verticalValue = VerticalValueAt(marker);
    PickColor();
}

void KTColorPicker::mousePressEvent(QMouseEvent* event)
{
    PickAt(event->position().toPoint());
}

void KTColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    mouseMoveEvent(event);
}

void KTColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    PickAt(ClampInto(rect(), event->position().toPoint()));
}

void KTColorPicker::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect r = contentsRect();
    painter.fillRect(r, palette().window());
    if (!picture.isNull())
        painter.drawPixmap(r.topLeft(), picture);
    const int x = marker.x(), y = marker.y();
    painter.fillRect(QRect(QPoint(x - 9, y), QPoint(x + 10, y + 1)), Qt::black);
    painter.fillRect(QRect(QPoint(x, y - 9), QPoint(x + 1, y + 10)), Qt::black);
    Q_UNUSED(event);
}

} // namespace Tessaly
