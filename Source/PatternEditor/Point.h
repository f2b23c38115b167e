#pragma once
// A point of a pattern outline or internal line.

#include "Ingredient/ElementVector.h"
#include "Ingredient/SymmetricElement.h"

#include <QPointF>

#include <vector>

namespace Tessaly {

class Point : public SymmetricElement
{
public:
    Point(const QPointF& position = QPointF(), bool select = false, int32_t kind = 0)
        : position(position)
        , sizePositions { position }
        , kind(kind)
    {
        if (select)
            Select();
        else
            Deselect();
    }

    QPointF position;
    std::vector<QPointF> sizePositions;
    int32_t kind = 0;
    int32_t index = 0;
};

class PointList : public SuperVector<Point*>
{
public:
    using SuperVector<Point*>::SuperVector;

    // Deselects every element of any pointer vector (lists and libraries alike).
    template<typename V> static void DeselectAll(V& elements) { DeselectAllIn(elements); }
};

} // namespace Tessaly
