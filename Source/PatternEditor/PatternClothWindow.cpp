// The cloth-window tool's question about a pick: is the picked vertex part of the selection?

#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

namespace {

constexpr unsigned kFirstClothWindowTool = 14;
constexpr unsigned kLastClothWindowTool = 17;

} // namespace

int32_t Pattern::PickMeshVertex3D(const Vector3& origin, const Vector3& direction)
{
    Vector3 hit;
    const int32_t t = PickTriangle(origin, direction, hit);
    const uint32_t* corners = GetData();
    if (t < 0 || !corners || uint32_t(t) >= GetTriangleCount())
        return -1;
    // hit holds the weights of the second and third corner.
    const uint32_t* c = corners + 3 * size_t(t);
    const float w0 = 1.0f - hit.x - hit.y;
    return int32_t(w0 > hit.x && w0 > hit.y ? c[0] : (hit.x > hit.y ? c[1] : c[2]));
}

bool Pattern::IsPickedVertexInClothWindow(const Vector3& origin, const Vector3& direction)
{
    const unsigned tool = TheLibrary().current3DTool;
    KT_ASSERT(tool >= kFirstClothWindowTool && tool <= kLastClothWindowTool);
    const int32_t v = PickMeshVertex3D(origin, direction);
    if (v < 0)
        return false;
    KT_ASSERT(uint32_t(v) < GetVertexCount());
    return clothWindowSelection.count(uint32_t(v)) != 0;
}

} // namespace Tessaly
