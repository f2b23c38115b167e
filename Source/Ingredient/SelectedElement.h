#pragma once
// A selection snapshot: an element pointer with its id, acted on only while the id still names it.

#include <cstdint>
#include <set>
#include <vector>

namespace Tessaly {

class Element;
class Editor2D;

class SelectedElement
{
public:
    explicit SelectedElement(Element* element);
    virtual ~SelectedElement() = default;

    // The element when the registry still maps the stored id to the stored pointer, else null.
    Element* GetElement() const;
    void Restore() const;

    Element* element = nullptr;
    uint32_t elementId = 0;
    std::vector<bool> pointBits;
    std::vector<bool> lineBits;
    std::vector<std::vector<bool>> curvePointBits;
    std::set<int> triangles;
    std::vector<bool> itemBits;
};

using Selection = std::vector<SelectedElement>;

bool IsSameSelection(const Selection& a, const Selection& b);
bool IsPatternRelatedSelection(const Selection& selection);
// Clears every selection of the model and the pick state of the tools; answers the pattern editor.
Editor2D* DeselectAll();

} // namespace Tessaly
