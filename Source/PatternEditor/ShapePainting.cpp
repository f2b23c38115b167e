// The painter side of shape drawing (printing), the length labels and the internal-line style
// accessors of the property page.

#include "Common/ColorAndStyle.h"
#include "Common/CommonHelpers.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/Shape2D.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>

namespace Tessaly {

namespace {

int Channel(float value)
{
    return int(value * 255.0f);
}

QColor ToQColor(const float c[3])
{
    return QColor(std::clamp(Channel(c[0]), 0, 255), std::clamp(Channel(c[1]), 0, 255),
                  std::clamp(Channel(c[2]), 0, 255), 255);
}

void PaintDot(QPainter& painter, const Vector2& at, float diameter, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const qreal r = diameter / 2.0;
    painter.drawEllipse(QPointF(at.x, at.y), r, r);
}

// Millimetres per display unit: 0 metre, 1 foot, 2 inch, 3 centimetre, otherwise millimetre.
float UnitDivisor()
{
    return UnitToMillimetres(1.0f, TheLibrary().lengthUnit);
}

} // namespace

void Point::Paint(QPainter& painter, const float colour[3]) const
{
    painter.save();
    // The dots keep their pixel size whatever the painter's scale.
    const QPointF device = painter.transform().map(QPointF(position.x, position.y));
    painter.resetTransform();
    const Vector2 at { float(device.x()), float(device.y()) };
    PaintDot(painter, at, 6.0f, IsHighlighted() ? ToQColor(ColorAndStyle::SelectingColor) : ToQColor(colour));
    if (!(IsSelected() && !IsHighlighted()))
        PaintDot(painter, at, 4.0f, Qt::white);
    painter.restore();
}

void Shape2D::Paint(QPainter& painter, int style)
{
    if (!drawEnabled)
        return;
    painter.save();
    const Matrix3 w = GetWorldMatrix();
    painter.setTransform(QTransform(w.m[0], w.m[1], w.m[3], w.m[4], w.m[6], w.m[7]), true);
    const float* c = colour;
    float lifted[3];
    const float lift = style == 2 ? 0.4f : 0.3f;
    if (style == 0) {
        PaintOutline(painter, c);
    } else if (style == 3) {
        lifted[0] = c[0];
        lifted[1] = c[1];
        lifted[2] = c[2] + 0.3f;
        PaintOutline(painter, lifted);
    } else {
        for (int i = 0; i < 3; ++i)
            lifted[i] = c[i] + lift;
        PaintOutline(painter, lifted);
    }
    painter.restore();
}

void Shape2D::PaintOutline(QPainter& painter, const float colour[3])
{
    QPolygonF polyline;
    for (const Line* line : lines) {
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        const bool sampled = line->curveType != Line::Straight && line->samples.size() >= 2;
        polyline << QPointF(line->startPoint->position.x, line->startPoint->position.y);
        if (sampled)
            for (size_t i = 1; i + 1 < line->samples.size(); ++i)
                if (line->samples[i])
                    polyline << QPointF(line->samples[i]->position.x, line->samples[i]->position.y);
    }
    const bool closed = lines.IsClosed();
    if (!closed && !lines.empty() && lines.back() && lines.back()->endPoint)
        polyline << QPointF(lines.back()->endPoint->position.x, lines.back()->endPoint->position.y);

    QPen pen(ToQColor(colour));
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (closed)
        painter.drawPolygon(polyline, Qt::OddEvenFill);
    else
        painter.drawPolyline(polyline);
    for (const Point* point : points)
        if (point)
            point->Paint(painter, colour);
}

void Shape2D::PaintLineLengths(QPainter& painter)
{
    const QColor pen = type == 15 ? QColor(0, 0, 0, 255) : isHole ? QColor(0, 0, 204, 255) : QColor(204, 0, 0, 255);
    painter.save();
    painter.setPen(pen);
    QFont font;
    font.setPixelSize(20);
    painter.setFont(font);
    const Matrix3 world = GetWorldMatrix();
    for (const Line* line : lines) {
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        const Vector2 at = TransformPoint2D(world, line->GetPointAtParameter(0.5f));
        painter.drawText(QPointF(at.x, at.y), FormatLengthLabel(line->GetLength(world)));
    }
    painter.restore();
}

QString FormatLengthLabel(float millimetres)
{
    return QStringLiteral("%1").arg(QLocale::c().toString(double(millimetres / UnitDivisor()), 'f', 2));
}

QStringList GetLineStyleNames()
{
    return { QStringLiteral("Normal Line"), QStringLiteral("Dotted Line") };
}

void Shape2D::SetLineColourFromQColor(const QColor& c)
{
    lineColour[0] = float(c.red()) / 255.0f;
    lineColour[1] = float(c.green()) / 255.0f;
    lineColour[2] = float(c.blue()) / 255.0f;
    lineColour[3] = 1.0f;
}

QColor Shape2D::GetLineColourAsQColor() const
{
    return QColor(std::clamp(Channel(lineColour[0]), 0, 255), std::clamp(Channel(lineColour[1]), 0, 255),
                  std::clamp(Channel(lineColour[2]), 0, 255), 255);
}

void Shape2D::SetLineWidthInDisplayUnits(float value)
{
    const float millimetres = UnitDivisor() * value;
    if (millimetres >= 1.0f)
        lineWidth = millimetres;
}

float Shape2D::GetLineWidthInDisplayUnits() const
{
    return lineWidth / UnitDivisor();
}

} // namespace Tessaly
