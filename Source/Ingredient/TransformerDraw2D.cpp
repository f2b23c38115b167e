// The 2D scene tree's drawing walk: a node hands the draw on to its children.

#include "Ingredient/Transformer.h"

#include <QPainter>

namespace Tessaly {

namespace {

// Children that are not 2D nodes have nothing to draw here.
template<typename Call> void ForEach2DChild(const std::vector<Transformer*>& children, Call call)
{
    for (Transformer* child : children)
        if (auto* node = dynamic_cast<Transformer2D*>(child))
            call(*node);
}

} // namespace

void Transformer2D::Draw2D(float pixelSize)
{
    ForEach2DChild(children, [pixelSize](Transformer2D& child) { child.Draw2D(pixelSize); });
}

void Transformer2D::Paint2D(QPainter& painter, float pixelSize)
{
    ForEach2DChild(children, [&painter, pixelSize](Transformer2D& child) { child.Paint2D(painter, pixelSize); });
}

} // namespace Tessaly
