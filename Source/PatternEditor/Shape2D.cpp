#include "PatternEditor/Shape2D.h"

namespace Tessaly {

bool Shape2D::AnyPartSelected() const
{
    for (const Point* point : pointList) {
        if (point && point->IsSelected())
            return true;
    }
    return false;
}

SelectedElement Shape2D::MakeSnapshot()
{
    SelectedElement record(this);
    for (const Point* point : pointList)
        record.pointBits.push_back(point && point->IsSelected());
    return record;
}

// A shape is captured by the parts of it that are selected, not by its own flag.
void Shape2D::AppendSelectedSnapshot(std::vector<SelectedElement>& out)
{
    if (AnyPartSelected())
        out.push_back(MakeSnapshot());
}

} // namespace Tessaly
