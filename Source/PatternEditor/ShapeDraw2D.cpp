// The shapes' part of the 2D scene walk: the selection frame around a selected shape.

#include "Common/ColorAndStyle.h"
#include "PatternEditor/Shape2D.h"

#include <QPainter>

namespace Tessaly {

namespace {

constexpr float kBlack[3] = { 0.0f, 0.0f, 0.0f };
constexpr int kPatternType = 15;

} // namespace

void Shape2D::Draw2D(float pixelSize)
{
    // A wholly selected pattern shows one frame of its own; its parts draw none.
    auto* parentShape = dynamic_cast<Shape2D*>(parent);
    if (parentShape && parentShape->type == kPatternType && parentShape->IsFullySelected(true))
        return;
    if (IsSelected())
        boundingRectangle.DrawGL(pixelSize, kBlack, 1.0f);
    Transformer2D::Draw2D(pixelSize);
}

void Shape2D::Paint2D(QPainter& painter, float pixelSize)
{
    if (IsHighlighted())
        boundingRectangle.Paint(painter, pixelSize, ColorAndStyle::SelectingColor);
    else if (IsSelected())
        boundingRectangle.Paint(painter, pixelSize, kBlack);
    Transformer2D::Paint2D(painter, pixelSize);
}

} // namespace Tessaly
