#include "PatternEditor/Shape2D.h"

namespace Tessaly {

namespace {
template<typename List> bool anySelected(const List& list)
{
    for (const auto* element : list) {
        if (element && element->IsSelected())
            return true;
    }
    return false;
}

template<typename List> std::vector<bool> selectionBits(const List& list)
{
    std::vector<bool> bits;
    bits.reserve(list.size());
    for (const auto* element : list)
        bits.push_back(element && element->IsSelected());
    return bits;
}
} // namespace

bool Shape2D::AnyPartSelected() const
{
    if (anySelected(pointList) || anySelected(lineList))
        return true;
    for (const Line* line : lineList) {
        if (line && line->curveType != 0 && anySelected(line->curvePoints))
            return true;
    }
    return false;
}

SelectedElement Shape2D::MakeSnapshot()
{
    SelectedElement record(this);
    record.pointBits = selectionBits(pointList);
    record.lineBits = selectionBits(lineList);
    for (const Line* line : lineList) {
        if (line && line->curveType != 0)
            record.curvePointBits.push_back(selectionBits(line->curvePoints));
    }
    return record;
}

// A shape is captured by the parts of it that are selected, not by its own flag.
void Shape2D::AppendSelectedSnapshot(std::vector<SelectedElement>& out)
{
    if (AnyPartSelected())
        out.push_back(MakeSnapshot());
}

} // namespace Tessaly
