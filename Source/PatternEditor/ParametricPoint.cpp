#include "PatternEditor/ParametricPoint.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternList.h"

namespace Tessaly {

namespace {

constexpr const char* kSource = "ParametricPoint";

bool IsBoundTriangle(const Pattern* pattern, int32_t triangle)
{
    return pattern && triangle >= 0 && uint32_t(triangle) < pattern->GetTriangleCount();
}

} // namespace

void ParametricPoint::SetOnTriangle(Pattern* onPattern, int32_t triangle, const float weights[3])
{
    pattern = onPattern;
    triangleIndex = triangle;
    std::copy(weights, weights + 3, barycentric);
    if (!pattern || triangle < 0 || size_t(triangle) * 3 + 2 >= pattern->triangles.size())
        return;
    const auto& positions = pattern->Mesh2D::positions;
    Vector2 p;
    for (int k = 0; k < 3; ++k) {
        const uint32_t vertex = pattern->triangles[size_t(triangle) * 3 + size_t(k)];
        if (vertex >= positions.size())
            return;
        p += positions[vertex] * weights[k];
    }
    localPosition = TransformPoint2D(pattern->GetInverseWorldMatrix(), p);
}

void ParametricPoint::UpdateWorldPosition()
{
    if (!pattern)
        return;
    const Vector2 q = TransformPoint2D(pattern->GetWorldMatrix(), localPosition);
    pattern->LocatePoint(q, triangleIndex, barycentric);
}

Vector3 ParametricPoint::GetNormal() const
{
    if (!IsBoundTriangle(pattern, triangleIndex))
        return { 0.0f, 1.0f, 0.0f };
    return pattern->GetTriangleNormal3D(uint32_t(triangleIndex));
}

Vector3 ParametricPoint::GetPosition3D() const
{
    const bool bound = IsBoundTriangle(pattern, triangleIndex);
    ktAssert(bound, kSource, 75);
    if (!bound)
        return {};
    return pattern->GetMeshPoint3D(uint32_t(triangleIndex), barycentric[0], barycentric[1], barycentric[2]);
}

bool ParametricPoint::WriteBinary(FILE* file) const
{
    const int32_t index = pattern ? pattern->indexInParent : patternIndex;
    return file && WriteI32(file, index) && WriteF32(file, localPosition.x) && WriteF32(file, localPosition.y)
        && WriteI32(file, triangleIndex) && WriteValues(file, barycentric);
}

bool ParametricPoint::ReadFields(FILE* file, int32_t& storedIndex)
{
    Vector2 local;
    int32_t triangle = -1;
    float weights[3];
    if (!file || !ReadI32(file, storedIndex) || !ReadF32(file, local.x) || !ReadF32(file, local.y)
        || !ReadI32(file, triangle) || !ReadValues(file, weights))
        return false;
    localPosition = local;
    triangleIndex = triangle;
    std::copy(weights, weights + 3, barycentric);
    return true;
}

bool ParametricPoint::ReadBinary(FILE* file, const PatternList& patterns, int32_t patternOffset)
{
    int32_t stored = 0;
    if (!ReadFields(file, stored))
        return false;
    const int64_t position = int64_t(stored) + patternOffset;
    const bool inList = position >= 0 && position < int64_t(patterns.size());
    ktAssert(inList, kSource, 125);
    patternIndex = inList ? int32_t(position) : -1;
    pattern = inList ? patterns[size_t(position)] : nullptr;
    return true;
}

bool ParametricPoint::ReadBinaryDeferred(FILE* file, int32_t patternOffset)
{
    int32_t stored = 0;
    if (!ReadFields(file, stored))
        return false;
    pattern = nullptr;
    patternIndex = int32_t(int64_t(stored) + patternOffset);
    return true;
}

void ParametricPoint::ResolvePattern()
{
    Editor2D* editor = TheLibrary().GetPatternEditor();
    ktAssert(editor != nullptr, kSource, 137);
    pattern = nullptr;
    if (!editor)
        return;
    const bool inList = patternIndex >= 0 && size_t(patternIndex) < editor->patterns.size();
    ktAssert(inList, kSource, 138);
    if (inList)
        pattern = editor->patterns[size_t(patternIndex)];
}

bool SolidParametricPoint::IsValid(const int32_t* solidVertexCounts, const int32_t* solidTriangleCounts,
                                   uint32_t solidCount, const int32_t* tapeSegmentCounts, uint32_t tapeCount) const
{
    if (onTape)
        return tapeIndex < tapeCount && tapeSegmentCounts && tapeSegmentCounts[tapeIndex] == tapeSegmentCount;
    return solidIndex < solidCount && solidVertexCounts && solidTriangleCounts
        && solidVertexCounts[solidIndex] == solidVertexCount && solidTriangleCounts[solidIndex] == solidTriangleCount;
}

bool SolidParametricPoint::WriteBinary(FILE* file) const
{
    return file && WriteI32(file, triangleIndex) && WriteValues(file, barycentric) && WriteU32(file, solidIndex)
        && WriteI32(file, solidTriangleCount) && WriteI32(file, solidVertexCount) && WriteFlag(file, onTape)
        && WriteU32(file, tapeIndex) && WriteI32(file, tapeSegmentCount) && WriteI32(file, segmentIndex)
        && WriteF32(file, segmentParameter);
}

bool SolidParametricPoint::ReadBinary(FILE* file, int version)
{
    SolidParametricPoint read;
    if (!file || !ReadI32(file, read.triangleIndex) || !ReadValues(file, read.barycentric)
        || !ReadU32(file, read.solidIndex) || !ReadI32(file, read.solidTriangleCount)
        || !ReadI32(file, read.solidVertexCount))
        return false;
    if (version >= kTapeVersion
        && !(ReadFlag(file, read.onTape) && ReadU32(file, read.tapeIndex) && ReadI32(file, read.tapeSegmentCount)
             && ReadI32(file, read.segmentIndex) && ReadF32(file, read.segmentParameter)))
        return false;
    *this = read;
    return true;
}

} // namespace Tessaly
