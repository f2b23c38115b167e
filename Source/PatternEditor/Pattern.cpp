#include "PatternEditor/Pattern.h"

#include "Ingredient/SelectedElement.h"

namespace Tessaly {

// The picked mesh triangles travel with the snapshot; the outline parts are added by the shape.
void Pattern::AppendSelectedSnapshot(std::vector<SelectedElement>& out)
{
    if (!IsSelected() && pickedTriangles.empty())
        return;
    SelectedElement record(this);
    record.triangles = pickedTriangles;
    out.push_back(record);
}

} // namespace Tessaly
