// Selection of a piece and the pins that sit on its mesh vertices.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"

#include <algorithm>

namespace Tessaly {

namespace {

bool IsMeshVertex(const Pattern& pattern, int32_t vertex)
{
    return vertex >= 0 && uint32_t(vertex) < pattern.Mesh2D::vertexCount;
}

void SetPinMark(Pattern& pattern, int32_t vertex, uint8_t value)
{
    if (vertex >= 0 && size_t(vertex) < pattern.pinVertexMarks.size())
        pattern.pinVertexMarks[size_t(vertex)] = value;
}

} // namespace

bool Pattern::IsSelected() const
{
    return Shape2D::IsSelected() || !clothWindowSelection.empty();
}

void Pattern::Select()
{
    Shape2D::Select();
}

void Pattern::Deselect()
{
    Shape2D::Deselect();
    clothWindowSelection.clear();
}

void Pattern::DeselectWithoutTwin()
{
    Shape2D::DeselectWithoutTwin();
}

void Pattern::SelectWithoutTwin()
{
    Shape2D::SelectWithoutTwin();
}

void Pattern::ClearLineMeshPoints()
{
    Shape2D::ClearLineMeshPoints();
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->ClearLineMeshPoints();
}

Pin* Pattern::AddPinAtMeshVertex(int32_t vertex, Line*& line, PinList& patternPinsBefore, PinList& linePinsBefore,
                                 int32_t pinKind)
{
    line = nullptr;
    if (!IsMeshVertex(*this, vertex) || size_t(vertex) >= Mesh2D::positions.size()) {
        KT_ASSERT(false);
        return nullptr;
    }
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), Mesh2D::positions[size_t(vertex)]);
    for (Line* candidate : lines) {
        if (!candidate)
            continue;
        const auto& on = candidate->meshPointIndices;
        if (std::find(on.begin(), on.end(), uint32_t(vertex)) != on.end()) {
            line = candidate;
            break;
        }
    }
    Pin* pin = nullptr;
    if (line) {
        linePinsBefore = line->pins;
        Vector2 nearest;
        float parameter = 0.0f;
        line->FindNearestPoint(local, nearest, parameter);
        pin = new Pin(parameter, vertex, uint32_t(pinKind), id);
        line->pins.push_back(pin);
        line->ownedPins.push_back(pin);
    } else {
        patternPinsBefore = pins;
        pin = new Pin(local, vertex, uint32_t(pinKind), id);
        pins.push_back(pin);
        allPins.push_back(pin);
    }
    SetPinMark(*this, vertex, 1);
    pin->Select();
    return pin;
}

void Pattern::RemovePinAtMeshVertex(int32_t vertex, Line*& line, PinList& patternPinsBefore, PinList& linePinsBefore)
{
    line = nullptr;
    if (!IsMeshVertex(*this, vertex)) {
        KT_ASSERT(false);
        return;
    }
    bool removed = false;
    for (Line* candidate : lines) {
        if (!candidate)
            continue;
        const auto found = std::find_if(candidate->pins.begin(), candidate->pins.end(),
                                        [&](const Pin* pin) { return pin && pin->vertexIndex == vertex; });
        if (found == candidate->pins.end())
            continue;
        line = candidate;
        linePinsBefore = candidate->pins;
        candidate->pins.erase(found);
        removed = true;
        break;
    }
    if (!line) {
        patternPinsBefore = pins;
        const auto found
            = std::find_if(pins.begin(), pins.end(), [&](const Pin* pin) { return pin && pin->vertexIndex == vertex; });
        if (found != pins.end()) {
            pins.erase(found);
            removed = true;
        }
    }
    if (removed)
        SetPinMark(*this, vertex, 0);
}

Pin* Pattern::FindPinAtMeshVertex(int32_t vertex)
{
    if (!IsMeshVertex(*this, vertex)) {
        KT_ASSERT(false);
        return nullptr;
    }
    for (Line* line : lines)
        if (line)
            for (Pin* pin : line->pins)
                if (pin && pin->vertexIndex == vertex)
                    return pin;
    for (Pin* pin : pins)
        if (pin && pin->vertexIndex == vertex)
            return pin;
    return nullptr;
}

void Pattern::RemovePatternPin(uint32_t index)
{
    if (index >= pins.size()) {
        KT_ASSERT(false);
        return;
    }
    if (pins[index])
        SetPinMark(*this, pins[index]->vertexIndex, 0);
    pins.erase(pins.begin() + index);
}

void Pattern::RemoveLinePin(uint32_t lineIndex, uint32_t pinIndex)
{
    Line* line = lineIndex < lines.size() ? lines[lineIndex] : nullptr;
    if (!line || pinIndex >= line->pins.size()) {
        KT_ASSERT(false);
        return;
    }
    if (line->pins[pinIndex])
        SetPinMark(*this, line->pins[pinIndex]->vertexIndex, 0);
    line->pins.erase(line->pins.begin() + pinIndex);
}

void Pattern::AppendPinSnapshots(std::vector<SelectedElement>& out)
{
    for (Pin* pin : pins)
        if (pin)
            pin->AppendSelectedSnapshot(out);
    for (Line* line : lines)
        if (line)
            for (Pin* pin : line->pins)
                if (pin)
                    pin->AppendSelectedSnapshot(out);
}

} // namespace Tessaly
