#include <GL/glew.h>

#include "Common/ColorAndStyle.h"
#include "PatternEditor/BoundingRectangle.h"

#include <QPainter>
#include <QPen>

namespace Tessaly {

namespace {

constexpr float kHandleOrange[3] = { 239.0f / 255.0f, 130.0f / 255.0f, 0.0f };
constexpr float kFrameGrey = 0.8f;

// The dot inside a handle: the state of the frame.
const float* InnerColour(const BoundingRectangle& box)
{
    // The editor keeps no UV guide of its own, so a selected frame always takes the selecting colour.
    if (box.selected)
        return ColorAndStyle::SelectingColor;
    if (box.highlighted)
        return kHandleOrange;
    return ColorAndStyle::PatternEditorColor;
}

void FrameStrip(const BoundingRectangle& box, float pixelSize)
{
    glBegin(GL_LINE_STRIP);
    for (const int handle : { 0, 2, 4, 6, 0 }) {
        const Vector2 p = box.GetHandlePosition(handle, pixelSize);
        glVertex2f(p.x, p.y);
    }
    glEnd();
}

void HandlePoints(const BoundingRectangle& box, float pixelSize)
{
    glBegin(GL_POINTS);
    for (int handle = 0; handle < 8; ++handle) {
        const Vector2 p = box.GetHandlePosition(handle, pixelSize);
        glVertex2f(p.x, p.y);
    }
    glEnd();
}

QColor ToQColor(const float colour[3])
{
    return QColor(int(colour[0] * 255.0f), int(colour[1] * 255.0f), int(colour[2] * 255.0f), 255);
}

} // namespace

void BoundingRectangle::DrawGL(float pixelSize, const float colour[3], float pointSize)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_POINT_SMOOTH);

    glColor3f(kFrameGrey, kFrameGrey, kFrameGrey);
    FrameStrip(*this, pixelSize);
    glColor3fv(colour);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(4, 0xAAAA);
    FrameStrip(*this, pixelSize);
    glDisable(GL_LINE_STIPPLE);

    const Vector2 bottom = GetHandlePosition(1, pixelSize);
    const Vector2 top = GetHandlePosition(5, pixelSize);
    const Vector2 left = GetHandlePosition(7, pixelSize);
    const Vector2 right = GetHandlePosition(3, pixelSize);
    glColor4f(colour[0], colour[1], colour[2], crossOpaque ? 1.0f : 0.2f);
    glBegin(GL_LINES);
    glVertex2f(bottom.x, bottom.y);
    glVertex2f(top.x, top.y);
    glVertex2f(left.x, left.y);
    glVertex2f(right.x, right.y);
    glEnd();

    const float* inner = InnerColour(*this);
    glColor3fv(colour);
    glPointSize(pointSize + 5.0f);
    HandlePoints(*this, pixelSize);
    glColor3fv(inner);
    glPointSize(4.0f);
    HandlePoints(*this, pixelSize);

    glEnable(GL_POINT_SMOOTH);
    const Vector2 rotation = GetHandlePosition(8, pixelSize);
    glColor3fv(colour);
    glBegin(GL_LINES);
    glVertex2f(top.x, top.y);
    glVertex2f(rotation.x, rotation.y);
    glEnd();
    glPointSize(pointSize + 5.0f);
    glBegin(GL_POINTS);
    glVertex2f(rotation.x, rotation.y);
    glEnd();
    glColor3fv(selected ? ColorAndStyle::SelectingColor : inner);
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    glVertex2f(rotation.x, rotation.y);
    glEnd();

    glPopAttrib();
}

void BoundingRectangle::Paint(QPainter& painter, float pixelSize, const float colour[3])
{
    painter.save();
    QPen pen(ToQColor(colour));
    pen.setStyle(Qt::DashLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    const Vector2 lowerLeft = GetHandlePosition(0, pixelSize);
    const Vector2 upperRight = GetHandlePosition(4, pixelSize);
    painter.drawRect(QRectF(QPointF(lowerLeft.x, lowerLeft.y), QPointF(upperRight.x, upperRight.y)));
    const Vector2 top = GetHandlePosition(5, pixelSize);
    const Vector2 rotation = GetHandlePosition(8, pixelSize);
    painter.drawLine(QPointF(top.x, top.y), QPointF(rotation.x, rotation.y));
    if (crossOpaque) {
        const Vector2 bottom = GetHandlePosition(1, pixelSize);
        const Vector2 left = GetHandlePosition(7, pixelSize);
        const Vector2 right = GetHandlePosition(3, pixelSize);
        painter.drawLine(QPointF(bottom.x, bottom.y), QPointF(top.x, top.y));
        painter.drawLine(QPointF(left.x, left.y), QPointF(right.x, right.y));
    }

    const auto handles = [&](const QColor& c, int width) {
        QPen dot(c);
        dot.setWidth(width);
        painter.setPen(dot);
        for (int handle = 0; handle <= 8; ++handle) {
            const Vector2 p = GetHandlePosition(handle, pixelSize);
            painter.drawPoint(QPointF(p.x, p.y));
        }
    };
    handles(ToQColor(colour), 6);
    handles(Qt::white, 4);
    painter.restore();
}

} // namespace Tessaly
