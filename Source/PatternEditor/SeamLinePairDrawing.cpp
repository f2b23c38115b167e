// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// A sewing pair in space: its drawing in the pattern window, its ribbon on the garment and the
// geometry of the seam on the two 3D pattern meshes.

#include "Common/ColorAndStyle.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/Shape2D.h"

#include <cmath>

namespace Tessaly {

namespace {

constexpr const char* kSource = "SeamLinePair";
constexpr float kInactiveGrey = 182.0f / 255.0f;
// Two sides closer than this at a mesh point lie together.
constexpr float kClosedSeamDistance = 3.0f;

void Copy3(float out[3], const float in[3])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

Pattern* PatternOf(const SeamLine& line)
{
    return line.shape ? line.shape->GetPattern() : nullptr;
}

Vector3 FaceNormal(const Pattern& pattern, int32_t triangle)
{
    const auto& x = pattern.Mesh3D::positions;
    const size_t base = size_t(triangle) * 3;
    if (triangle < 0 || base + 2 >= pattern.triangles.size())
        return { 1.0f, 0.0f, 0.0f };
    const uint32_t a = pattern.triangles[base];
    const uint32_t b = pattern.triangles[base + 1];
    const uint32_t c = pattern.triangles[base + 2];
    if (a >= x.size() || b >= x.size() || c >= x.size())
        return { 1.0f, 0.0f, 0.0f };
    Vector3 n = Cross(x[b] - x[a], x[c] - x[a]);
    Normalize3(n);
    return n;
}

// The two vertices of the seam edge in the triangle's winding order: the ones after its free vertex.
bool EdgeInWinding(const Pattern& pattern, int32_t triangle, uint32_t a, uint32_t b, uint32_t& first, uint32_t& second,
                   uint32_t& free)
{
    const size_t base = size_t(triangle) * 3;
    if (triangle < 0 || base + 2 >= pattern.triangles.size())
        return false;
    for (int k = 0; k < 3; ++k) {
        const uint32_t v = pattern.triangles[base + size_t(k)];
        if (v != a && v != b) {
            free = v;
            first = pattern.triangles[base + size_t((k + 1) % 3)];
            second = pattern.triangles[base + size_t((k + 2) % 3)];
            return true;
        }
    }
    return false;
}

} // namespace

SeamLinePair::LengthCheck SeamLinePair::lengthCheck;

int32_t SeamLinePair::CheckedDisplayType(int32_t displayType) const
{
    if (displayType != SeamLine::DisplayLengthWarning)
        return displayType;
    const float l1 = firstSeamLine.GetLength(false);
    const float l2 = secondSeamLine.GetLength(false);
    if (l1 < 1e-5f || l2 < 1e-5f)
        return displayType;
    const float d = std::fabs(l1 - l2);
    const float r = d / std::max(l1, l2);
    const bool fails = (lengthCheck.checkLengthDifference && d >= lengthCheck.lengthDifference)
        || (lengthCheck.checkRatioDifference && r >= lengthCheck.ratioDifference);
    return fails ? displayType : SeamLine::DisplayNormal;
}

void SeamLinePair::GetConnectorColor(int32_t displayType, float out[3]) const
{
    switch (displayType) {
    case 3:
    case 4:
        Copy3(out, firstSeamLine.oneToManyWarning ? ColorAndStyle::WarningColor : ColorAndStyle::OneToNColor);
        return;
    case 6:
        Copy3(out, ColorAndStyle::OneToNColor);
        return;
    case 7:
        Copy3(out, ColorAndStyle::PleatSewingGuideLineColor);
        return;
    default:
        break;
    }
    if (!active)
        out[0] = out[1] = out[2] = kInactiveGrey;
    else if (displayType == 1)
        Copy3(out, ColorAndStyle::GhostSeamLineColor);
    else
        Copy3(out, firstSeamLine.color);
}

void SeamLinePair::DrawConnectors(int32_t displayType, bool force) const
{
    if (!force && !IsHighlighted() && !IsSelected())
        return;
    const SeamLine& a = firstSeamLine;
    const SeamLine& b = secondSeamLine;
    if (!a.shape || !a.startLine || !a.endLine || !b.shape || !b.startLine || !b.endLine)
        return;
    float width = IsSelected() ? 3.0f : 1.0f;
    if (displayType == 1 || displayType == 2 || displayType == 3 || displayType == 4 || displayType == 6)
        width = ColorAndStyle::GhostSeamLineWidth;
    else if (displayType == 7)
        width = 4.0f;
    float colour[3];
    GetConnectorColor(displayType, colour);
    const auto worldAt = [](const SeamLine& line, float t) {
        float local = 0.0f;
        const Line* outlineLine = line.shape->lines.FindLineAtParameter(line.OutlineFractionAt(t, false), local);
        const Vector2 p = outlineLine ? outlineLine->GetPointAtParameter(local) : Vector2 {};
        return TransformPoint2D(line.shape->GetWorldMatrix(), p);
    };
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(4, 0xAAAA);
    glLineWidth(width);
    glColor4f(colour[0], colour[1], colour[2], 1.0f);
    glBegin(GL_LINES);
    for (float t : { 0.0f, 1.0f }) {
        const Vector2 p = worldAt(a, t);
        const Vector2 q = worldAt(b, t);
        glVertex2f(p.x, p.y);
        glVertex2f(q.x, q.y);
    }
    glEnd();
}

void SeamLinePair::DrawInPattern(int32_t displayType, bool showLength, bool force, const Camera* camera,
                                 bool showTick) const
{
    if (!userVisible)
        return;
    const int32_t type = CheckedDisplayType(displayType);
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    DrawConnectors(type, force);
    glDisable(GL_LINE_STIPPLE);
    for (const SeamLine* line : { &firstSeamLine, &secondSeamLine })
        if (line->shape)
            line->DrawInPattern(type, IsSelected() || showLength, active, camera, showTick);
    glPopAttrib();
}

// ---- the ribbon ----

void SeamLinePair::AllocateSewingLineRibbon()
{
    const size_t n = firstSeamLine.meshPointIndexes.size();
    if (n < 2)
        return;
    ribbonVertices.assign(2 * n * 3, 0.0f);
    ribbonTexCoords.assign(2 * n * 2, 0.0f);
    ribbonIndices.resize(2 * n);
    for (size_t i = 0; i < ribbonIndices.size(); ++i)
        ribbonIndices[i] = int32_t(i);
}

void SeamLinePair::UpdateSewingLineRibbon()
{
    const SeamLine* side = &firstSeamLine;
    if (PatternOf(firstSeamLine) == nullptr && PatternOf(secondSeamLine)
        && firstSeamLine.meshPointIndexes.size() == secondSeamLine.meshPointIndexes.size())
        side = &secondSeamLine;
    const Pattern* pattern = PatternOf(*side);
    const std::vector<int32_t>& points = side->meshPointIndexes;
    const size_t m = points.size();
    if (!pattern || m < 2 || ribbonVertices.size() != 2 * m * 3 || ribbonTexCoords.size() != 2 * m * 2)
        return;
    const auto& x = pattern->Mesh3D::positions;
    for (int32_t index : points)
        if (index < 0 || size_t(index) >= x.size())
            return;
    // Vertex normals from the faces around each seam vertex.
    std::vector<Vector3> normals(m);
    for (size_t j = 0; j < m; ++j) {
        Vector3 sum;
        const size_t v = size_t(points[j]);
        if (v < pattern->vertexTriangles.size())
            for (uint32_t t : pattern->vertexTriangles[v])
                sum += FaceNormal(*pattern, int32_t(t));
        if (Normalize3(sum) < 1e-5f)
            sum = { 0.0f, 0.0f, 1.0f };
        normals[j] = sum;
    }
    const auto put = [&](size_t vertex, const Vector3& p) {
        ribbonVertices[vertex * 3] = p.x;
        ribbonVertices[vertex * 3 + 1] = p.y;
        ribbonVertices[vertex * 3 + 2] = p.z;
    };
    Vector3 previous;
    for (size_t j = 0; j + 1 < m; ++j) {
        const Vector3& xj = x[size_t(points[j])];
        Vector3 tangent = x[size_t(points[j + 1])] - xj;
        if (Length(tangent) < 1e-5f)
            tangent = { 1.0f, 0.0f, 0.0f };
        else
            Normalize3(tangent);
        const Vector3 c = Cross(tangent, normals[j]);
        Vector3 sideVector = c;
        if (j > 0) {
            sideVector = c + previous;
            Normalize3(sideVector);
        }
        previous = c;
        const Vector3 lifted = xj + normals[j] * 0.5f;
        put(2 * j, lifted + sideVector);
        put(2 * j + 1, lifted - sideVector);
        if (j + 2 == m) {
            const Vector3 last = x[size_t(points[j + 1])] + normals[j + 1] * 0.5f;
            put(2 * j + 2, last + c);
            put(2 * j + 3, last - c);
        }
    }
    for (size_t i = 0; i < m; ++i) {
        ribbonTexCoords[i * 4] = 0.0f;
        ribbonTexCoords[i * 4 + 1] = 0.0f;
        ribbonTexCoords[i * 4 + 2] = 1.0f;
        ribbonTexCoords[i * 4 + 3] = 1.0f;
    }
}

void SeamLinePair::DrawSewingLineRibbon(uint32_t texture) const
{
    if (firstSeamLine.meshPointIndexes.empty() || secondSeamLine.meshPointIndexes.empty() || !userVisible
        || ribbonVertices.empty() || ribbonTexCoords.size() * 3 != ribbonVertices.size() * 2
        || ribbonIndices.size() * 3 != ribbonVertices.size())
        return;
    glPushAttrib(GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.5f, -15.0f);
    if (texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, ribbonVertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, ribbonTexCoords.data());
    glDrawElements(GL_QUAD_STRIP, GLsizei(ribbonIndices.size()), GL_UNSIGNED_INT, ribbonIndices.data());
    glPopClientAttrib();
    glPopAttrib();
}

// ---- the seam on the 3D meshes ----

int32_t SeamLinePair::FindSeamTriangle(int32_t side, int32_t index) const
{
    const SeamLine& line = side == 0 ? firstSeamLine : secondSeamLine;
    const Pattern* pattern = PatternOf(line);
    if (!pattern || index < 0 || size_t(index) + 1 >= line.meshPointIndexes.size())
        return -1;
    const int32_t a = line.meshPointIndexes[size_t(index)];
    const int32_t b = line.meshPointIndexes[size_t(index) + 1];
    int32_t found = -1;
    if (a >= 0 && size_t(a) < pattern->vertexTriangles.size())
        for (uint32_t t : pattern->vertexTriangles[size_t(a)]) {
            const size_t base = size_t(t) * 3;
            if (base + 2 < pattern->triangles.size()
                && (pattern->triangles[base] == uint32_t(b) || pattern->triangles[base + 1] == uint32_t(b)
                    || pattern->triangles[base + 2] == uint32_t(b)))
                found = int32_t(t);
        }
    ktAssert(found >= 0, kSource, 420);
    return found;
}

bool SeamLinePair::HaveSameSeamWinding() const
{
    const Pattern* p0 = PatternOf(firstSeamLine);
    const Pattern* p1 = PatternOf(secondSeamLine);
    ktAssert(p0 && p1, kSource, 430);
    if (!p0 || !p1 || firstSeamLine.meshPointIndexes.size() < 2 || secondSeamLine.meshPointIndexes.size() < 2)
        return false;
    uint32_t a0 = 0, b0 = 0, f0 = 0, a1 = 0, b1 = 0, f1 = 0;
    if (!EdgeInWinding(*p0, FindSeamTriangle(0, 0), uint32_t(firstSeamLine.meshPointIndexes[0]),
                       uint32_t(firstSeamLine.meshPointIndexes[1]), a0, b0, f0)
        || !EdgeInWinding(*p1, FindSeamTriangle(1, 0), uint32_t(secondSeamLine.meshPointIndexes[0]),
                          uint32_t(secondSeamLine.meshPointIndexes[1]), a1, b1, f1))
        return false;
    const auto& x0 = p0->Mesh3D::positions;
    const auto& x1 = p1->Mesh3D::positions;
    if (std::max(a0, b0) >= x0.size() || std::max(a1, b1) >= x1.size())
        return false;
    const auto near = [](const Vector3& p, const Vector3& q) { return Length(p - q) <= kClosedSeamDistance; };
    if (near(x0[a0], x1[a1]) && near(x0[b0], x1[b1]))
        return true;
    if (near(x0[a0], x1[b1]) && near(x0[b0], x1[a1]))
        return false;
    ktAssert(false, kSource, 448);
    return false;
}

float SeamLinePair::MeasureFoldAngle(int32_t index) const
{
    if (index < 0 || index >= int32_t(firstSeamLine.meshPointIndexes.size()) - 1
        || size_t(index) + 1 >= secondSeamLine.meshPointIndexes.size())
        return kPi;
    const Pattern* p0 = PatternOf(firstSeamLine);
    const Pattern* p1 = PatternOf(secondSeamLine);
    const int32_t t0 = FindSeamTriangle(0, index);
    const int32_t t1 = FindSeamTriangle(1, index);
    if (!p0 || !p1 || t0 < 0 || t1 < 0)
        return kPi;
    const Vector3 n1 = FaceNormal(*p0, t0);
    Vector3 n2 = FaceNormal(*p1, t1);
    if (HaveSameSeamWinding())
        n2 = n2 * -1.0f;
    uint32_t k = 0, h = 0, unused = 0;
    const bool found = EdgeInWinding(*p0, t0, uint32_t(firstSeamLine.meshPointIndexes[size_t(index)]),
                                      uint32_t(firstSeamLine.meshPointIndexes[size_t(index) + 1]), h, unused, k);
    ktAssert(found, kSource, 472);
    const auto& x = p0->Mesh3D::positions;
    if (!found || k >= x.size() || h >= x.size())
        return kPi;
    const float a = std::acos(std::clamp(Dot(n1, n2), -1.0f, 1.0f));
    return Dot(n2, x[k] - x[h]) >= 0.0f ? a + kPi : kPi - a;
}

void SeamLinePair::FoldSeamTriangle(int32_t side, int32_t index, float targetAngle)
{
    const int32_t other = 1 - side;
    const SeamLine& line = other == 0 ? firstSeamLine : secondSeamLine;
    Pattern* pattern = PatternOf(line);
    const int32_t triangle = FindSeamTriangle(other, index);
    if (!pattern || triangle < 0)
        return;
    uint32_t b = 0, e = 0, c = 0;
    if (!EdgeInWinding(*pattern, triangle, uint32_t(line.meshPointIndexes[size_t(index)]),
                       uint32_t(line.meshPointIndexes[size_t(index) + 1]), b, e, c))
        return;
    if (std::find(line.meshPointIndexes.begin(), line.meshPointIndexes.end(), int32_t(c)) != line.meshPointIndexes.end())
        return;
    auto& x = pattern->Mesh3D::positions;
    if (std::max({ b, e, c }) >= x.size())
        return;
    Vector3 axis = x[e] - x[b];
    if (Normalize3(axis) < 1e-5f)
        axis = { 1.0f, 0.0f, 0.0f };
    if (HaveSameSeamWinding() && other == 1)
        axis = axis * -1.0f;
    const float delta = targetAngle - MeasureFoldAngle(index);
    // Rodrigues' rotation of the free vertex about the edge.
    const Vector3 v = x[c] - x[e];
    const float cosine = std::cos(delta);
    const float sine = std::sin(delta);
    x[c] = v * cosine + Cross(axis, v) * sine + axis * (Dot(axis, v) * (1.0f - cosine)) + x[e];
}

bool SeamLinePair::IsSeamClosed() const
{
    const Pattern* p0 = PatternOf(firstSeamLine);
    const Pattern* p1 = PatternOf(secondSeamLine);
    if (!HasFoldablePieces() || !p0 || !p1 || p0 == p1 || !userVisible
        || firstSeamLine.meshPointIndexes.size() != secondSeamLine.meshPointIndexes.size())
        return false;
    const auto& x0 = p0->Mesh3D::positions;
    const auto& x1 = p1->Mesh3D::positions;
    for (size_t i = 0; i < firstSeamLine.meshPointIndexes.size(); ++i) {
        const int32_t a = firstSeamLine.meshPointIndexes[i];
        const int32_t b = secondSeamLine.meshPointIndexes[i];
        if (a < 0 || b < 0 || size_t(a) >= x0.size() || size_t(b) >= x1.size())
            return false;
        if (Length(x0[size_t(a)] - x1[size_t(b)]) > kClosedSeamDistance)
            return false;
    }
    return true;
}

void SeamLinePair::ComputeFoldDirection()
{
    const std::vector<int32_t>& a = firstSeamLine.meshPointIndexes;
    const std::vector<int32_t>& b = secondSeamLine.meshPointIndexes;
    const Pattern* p1 = PatternOf(firstSeamLine);
    const Pattern* p2 = PatternOf(secondSeamLine);
    if (a.size() < 2 || b.size() < 2 || !HasFoldablePieces() || !p1 || !p2)
        return;
    const size_t n = std::min(a.size(), b.size());
    int32_t votes = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const int32_t t1 = FindSeamTriangle(0, int32_t(i));
        const int32_t t2 = FindSeamTriangle(1, int32_t(i));
        uint32_t k = 0, h = 0, f1 = 0, k2 = 0, h2 = 0, f2 = 0;
        if (!EdgeInWinding(*p1, t1, uint32_t(a[i]), uint32_t(a[i + 1]), k, h, f1)
            || !EdgeInWinding(*p2, t2, uint32_t(b[i]), uint32_t(b[i + 1]), k2, h2, f2))
            continue;
        const Vector3 n1 = FaceNormal(*p1, t1);
        Vector3 n2 = FaceNormal(*p2, t2);
        const bool firstRunsAlong = k == uint32_t(a[i]);
        const bool secondRunsAlong = k2 == uint32_t(b[i]);
        if (firstRunsAlong == secondRunsAlong)
            n2 = n2 * -1.0f;
        const float w = 1.0f - Dot(n1, n2);
        float s = w < 0.0f ? 0.0f : std::sqrt(w * 0.5f);
        const auto& x = p1->Mesh3D::positions;
        if (k < x.size() && h < x.size() && Dot(Cross(n1, n2), x[k] - x[h]) < 0.0f)
            s = -s;
        votes += s >= 0.0f ? 1 : -1;
    }
    SetFoldAngleValue(votes >= 0 ? 1.0f : -1.0f);
}

} // namespace Tessaly
