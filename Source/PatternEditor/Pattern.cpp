#include "PatternEditor/Pattern.h"

#include "Ingredient/SelectedElement.h"

namespace Tessaly {

// A pattern also when it is itself selected or has picked mesh triangles.
void Pattern::AppendSelectedSnapshot(std::vector<SelectedElement>& out)
{
    if (!IsSelected() && pickedTriangles.empty() && !AnyPartSelected())
        return;
    SelectedElement record = MakeSnapshot();
    record.triangles = pickedTriangles;
    out.push_back(record);
}

} // namespace Tessaly
