// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "PatternEditor/Memo.h"

#include "Common/BinaryFile.h"
#include "Common/LengthPrefixedString.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/Text.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Tessaly {

namespace {
// The first garment file version whose records hold memos.
constexpr unsigned kFirstMemoVersion = 53;
// Text byte count, position, two weights and triangle index of the smallest memo.
constexpr uint64_t kSmallestMemoBytes = 4 + 8 + 8 + 4;

Matrix3 ownerWorldMatrix(const Pattern* owner)
{
    return owner ? owner->GetWorldMatrix() : Matrix3::Identity();
}
} // namespace

Vector2 Memo::GetWorldPosition() const
{
    return TransformPoint2D(ownerWorldMatrix(ownerPattern), position);
}

void Memo::Attach(Pattern* pattern)
{
    ownerPattern = pattern;
    triangleIndex = -1;
    if (!pattern)
        return;
    position.x -= pattern->localMatrix.m[6];
    position.y -= pattern->localMatrix.m[7];
    LocateOnMesh(pattern->Mesh2D::positions, pattern->Mesh2D::triangleCount, pattern->Mesh2D::triangles);
}

void Memo::LocateOnMesh(const std::vector<Vector2>& positions, uint32_t triangleCount,
                        const std::vector<uint32_t>& triangles)
{
    triangleIndex = -1;
    const Vector2 p = GetWorldPosition();
    const size_t count = std::min<size_t>(triangleCount, triangles.size() / 3);
    for (size_t t = 0; t < count; ++t) {
        const uint32_t a = triangles[3 * t];
        const uint32_t b = triangles[3 * t + 1];
        const uint32_t c = triangles[3 * t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        float w[3];
        if (!BarycentricInTriangle2D(positions[a], positions[b], positions[c], p, w))
            continue;
        if (w[0] >= -1e-5f && w[1] >= -1e-5f && w[2] >= -1e-5f && w[0] + w[1] + w[2] <= 1.00001f) {
            triangleIndex = static_cast<int32_t>(t);
            barycentric[0] = w[1];
            barycentric[1] = w[2];
            return;
        }
    }
}

void Memo::Draw() const
{
    const CurrentColourKeeper colourKept;
    glPushAttrib(GL_POLYGON_BIT | GL_CURRENT_BIT);
    const Vector2 p = GetWorldPosition();
    glColor3f(0.1f, 0.1f, 1.0f);
    const Text& font = GlobalText(kLabelFontSize2D);
    if (!font.HasError())
        font.DrawText2D(p.x, p.y, text.toUtf8().constData());
    glPopAttrib();
}

void MemoList::Draw() const
{
    for (const Memo* memo : *this) {
        if (memo)
            memo->Draw();
    }
}

bool MemoList::Write(FILE* file) const
{
    const uint32_t count = static_cast<uint32_t>(size());
    if (!WriteU32(file, count))
        return false;
    for (const Memo* memo : *this) {
        const Memo empty;
        const Memo& m = memo ? *memo : empty;
        const float values[4] = { m.position.x, m.position.y, m.barycentric[0], m.barycentric[1] };
        if (!WriteLengthPrefixedString(file, m.text) || !WriteValues(file, values) || !WriteI32(file, m.triangleIndex))
            return false;
    }
    return true;
}

bool MemoList::Read(FILE* file, unsigned version, Pattern* owner)
{
    if (version < kFirstMemoVersion)
        return true;
    uint32_t count = 0;
    if (!ReadU32(file, count) || !CountFits(file, count, kSmallestMemoBytes))
        return false;
    std::vector<std::unique_ptr<Memo>> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto memo = std::make_unique<Memo>();
        memo->ownerPattern = owner;
        float values[4];
        if (!ReadLengthPrefixedString(file, memo->text) || !ReadValues(file, values)
            || !ReadI32(file, memo->triangleIndex) || memo->triangleIndex < -1)
            return false;
        memo->position = { values[0], values[1] };
        memo->barycentric[0] = values[2];
        memo->barycentric[1] = values[3];
        read.push_back(std::move(memo));
    }
    for (auto& memo : read)
        push_back(memo.release());
    return true;
}

} // namespace Tessaly
