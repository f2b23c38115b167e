#include "PatternEditor/Pin.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

namespace {

constexpr unsigned kFirstGroupVersion = 209;

} // namespace

Pin::Pin(FILE* file, unsigned version, uint32_t& groupCounter, uint32_t pattern)
    : Pin()
{
    patternId = pattern;
    ReadBinary(file, version, groupCounter);
}

bool Pin::WriteBinary(FILE* file) const
{
    return file && WriteF32(file, lineParameter) && WriteF32(file, localPosition.x) && WriteF32(file, localPosition.y)
        && WriteI32(file, vertexIndex) && WriteFlag(file, attachedToAvatar) && WriteI32(file, solidIndex)
        && WriteI32(file, triangleIndex) && WriteF32(file, barycentric.x) && WriteF32(file, barycentric.y)
        && WriteF32(file, barycentric.z) && WriteI32(file, solidTriangleCount) && WriteI32(file, solidVertexCount)
        && WriteU32(file, groupId);
}

bool Pin::ReadBinary(FILE* file, unsigned version, uint32_t& groupCounter)
{
    if (!file)
        return false;
    // Read aside, so that a short record changes nothing.
    float parameter = 0.0f;
    Vector2 position;
    int32_t vertex = 0;
    bool attached = false;
    int32_t solid = 0;
    int32_t triangle = 0;
    Vector3 weights;
    int32_t triangleCount = 0;
    int32_t vertexCount = 0;
    uint32_t group = 0;
    if (!ReadF32(file, parameter) || !ReadF32(file, position.x) || !ReadF32(file, position.y) || !ReadI32(file, vertex)
        || !ReadFlag(file, attached) || !ReadI32(file, solid) || !ReadI32(file, triangle) || !ReadF32(file, weights.x)
        || !ReadF32(file, weights.y) || !ReadF32(file, weights.z) || !ReadI32(file, triangleCount)
        || !ReadI32(file, vertexCount))
        return false;
    if (version >= kFirstGroupVersion) {
        if (!ReadU32(file, group))
            return false;
        if (groupCounter <= group)
            groupCounter = group + 1;
    } else {
        group = groupCounter++;
    }
    lineParameter = parameter;
    localPosition = position;
    vertexIndex = vertex;
    attachedToAvatar = attached;
    solidIndex = solid;
    triangleIndex = triangle;
    barycentric = weights;
    solidTriangleCount = triangleCount;
    solidVertexCount = vertexCount;
    groupId = group;
    return true;
}

void Pin::SelectGroup()
{
    ClothController* cloth = TheLibrary().currentClothController;
    ktAssert(cloth != nullptr, "..\\Source\\PatternEditor\\Pin", 347);
    if (!cloth)
        return;
    const auto selectIfInGroup = [this](Pin* pin) {
        if (pin && pin->groupId == groupId)
            pin->Select();
    };
    for (Pattern* pattern : cloth->patterns) {
        if (!pattern)
            continue;
        for (Pin* pin : pattern->pins)
            selectIfInGroup(pin);
        for (Line* line : pattern->lines)
            if (line)
                for (Pin* pin : line->pins)
                    selectIfInGroup(pin);
    }
}

} // namespace Tessaly
