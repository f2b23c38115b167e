// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The GL drawing of lines along outlines, in the pattern window and over the garment.

#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/ParametricLine.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2D.h"

#include <cmath>

namespace Tessaly {

namespace {

// The unit step towards the current camera, so that lines drawn over the cloth stay in front of it.
Vector3 TowardsCamera()
{
    const Camera* current = nullptr;
    for (Camera* camera : TheLibrary().cameraList)
        if (camera && camera->isCurrent) {
            current = camera;
            break;
        }
    if (!current)
        return { -1.0f, 0.0f, 0.0f };
    const Matrix4 inverse = InvertRigidMatrix4(current->GetMatrix());
    const Vector3 position { inverse.m[12], inverse.m[13], inverse.m[14] };
    const float length = Length(position);
    if (length < 1e-5f)
        return { -1.0f, 0.0f, 0.0f };
    return position * (1.0f / length);
}

void AppendPoint(std::vector<Vector2>& polyline, const Vector2& p)
{
    if (polyline.empty() || polyline.back().x != p.x || polyline.back().y != p.y)
        polyline.push_back(p);
}

} // namespace

std::vector<Vector2> ParametricLine::CollectPolyline() const
{
    std::vector<Vector2> polyline;
    if (!IsValid(false) || !shape)
        return polyline;
    const LineList& outline = shape->lines;
    const int32_t count = int32_t(outline.size());
    const auto addPiece = [&](const Line* line, float from, float to) {
        std::vector<Vector2> pairs;
        line->CollectSegmentsBetween(std::clamp(from, 0.0f, 1.0f), std::clamp(to, 0.0f, 1.0f), pairs);
        for (const Vector2& p : pairs)
            AppendPoint(polyline, p);
    };
    if (IsFullLoop(false)) {
        for (const Line* line : outline)
            if (line)
                addPiece(line, 0.0f, 1.0f);
        return polyline;
    }
    int32_t index = outline.IndexOf(startLine);
    if (index < 0)
        return polyline;
    float from = startParameter;
    // At most one turn round the outline and back onto the start line.
    for (int32_t step = 0; step <= count; ++step) {
        const Line* line = outline[size_t(index)];
        const bool reachesEnd = line == endLine && (forward ? from <= endParameter : from >= endParameter);
        const float to = reachesEnd ? endParameter : (forward ? 1.0f : 0.0f);
        addPiece(line, from, to);
        if (reachesEnd)
            break;
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        from = forward ? 0.0f : 1.0f;
    }
    return polyline;
}

void ParametricLine::Draw2D(float startPointSize, float endPointSize, const float startPointColor[3],
                            const float endPointColor[3], float lineWidth, const float lineColor[3], float alpha,
                            bool drawEnds) const
{
    if (!shape || !startLine)
        return;
    const bool valid = IsValid(false);
    glPushAttrib(GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const Matrix3 world = shape->GetWorldMatrix();
    const GLfloat m[16] = { world.m[0], world.m[1], 0, 0, world.m[3], world.m[4], 0, 0,
                            0, 0, 1, 0, world.m[6], world.m[7], 0, 1 };
    glMultMatrixf(m);
    if (valid) {
        glLineWidth(lineWidth);
        glColor4f(lineColor[0], lineColor[1], lineColor[2], alpha);
        const std::vector<Vector2> polyline = CollectPolyline();
        glBegin(GL_LINE_STRIP);
        for (const Vector2& p : polyline)
            glVertex2f(p.x, p.y);
        glEnd();
    }
    if (drawEnds || !valid) {
        const Vector2 start = GetStartPoint();
        glPointSize(startPointSize);
        glColor4f(startPointColor[0], startPointColor[1], startPointColor[2], alpha);
        glBegin(GL_POINTS);
        glVertex2f(start.x, start.y);
        glEnd();
        if (valid && endLine) {
            const Vector2 end = GetEndPoint();
            glPointSize(endPointSize);
            glColor4f(endPointColor[0], endPointColor[1], endPointColor[2], alpha);
            glBegin(GL_POINTS);
            glVertex2f(end.x, end.y);
            glEnd();
        }
    }
    glPopMatrix();
    glPopAttrib();
}

void ParametricLine::Draw3D(bool drawEnds, bool alt) const
{
    Pattern* pattern = shape ? shape->GetPattern() : nullptr;
    if (!pattern || !startLine || !endLine)
        return;
    const LineList& outline = shape->lines;
    const int32_t count = int32_t(outline.size());
    int32_t index = outline.IndexOf(startLine);
    if (index < 0)
        return;
    const std::vector<Vector3>& positions = pattern->Mesh3D::positions;
    const Vector3 lift = TowardsCamera();
    const auto pointOn = [&](const Line* line, float t, Vector3& out) {
        const std::vector<uint32_t>& v = line->meshPointIndices;
        if (v.size() < 2)
            return false;
        const int32_t i = std::min(MeshSegmentAt(t, line, alt), int32_t(v.size()) - 2);
        const float f = MeshSegmentFraction(i, line, t, alt);
        if (v[size_t(i)] >= positions.size() || v[size_t(i) + 1] >= positions.size())
            return false;
        out = positions[v[size_t(i)]] * (1.0f - f) + positions[v[size_t(i) + 1]] * f;
        return true;
    };
    std::vector<Vector3> strip;
    float from = startParameter;
    const bool loop = IsFullLoop(alt);
    for (int32_t step = 0; step <= count; ++step) {
        const Line* line = outline[size_t(index)];
        const std::vector<float>& params = alt ? line->meshArcParameters : line->meshPointParameters;
        if (line->meshPointIndices.size() < 2 || params.size() != line->meshPointIndices.size())
            break;
        const bool reachesEnd = !(loop && step == 0) && line == endLine
            && (forward ? from <= endParameter : from >= endParameter);
        const float to = reachesEnd ? endParameter : (forward ? 1.0f : 0.0f);
        Vector3 p;
        if (pointOn(line, from, p))
            strip.push_back(p);
        // The mesh vertices strictly between the two parameters, in the line's direction.
        for (size_t k = 0; k < params.size(); ++k) {
            const size_t j = forward ? k : params.size() - 1 - k;
            const float t = params[j];
            const bool inside = forward ? (t > from && t < to) : (t < from && t > to);
            if (inside && line->meshPointIndices[j] < positions.size())
                strip.push_back(positions[line->meshPointIndices[j]]);
        }
        if (pointOn(line, to, p))
            strip.push_back(p);
        if (reachesEnd)
            break;
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        from = forward ? 0.0f : 1.0f;
    }
    glBegin(GL_LINE_STRIP);
    for (const Vector3& p : strip)
        glVertex3f(p.x + lift.x, p.y + lift.y, p.z + lift.z);
    glEnd();
    if (!drawEnds)
        return;
    Vector3 a;
    Vector3 b;
    if (!Get3DEnds(a, b, alt, pattern))
        return;
    glPointSize(selectedPart == 1 || selectedPart == 3 ? 8.0f : 6.0f);
    glBegin(GL_POINTS);
    glVertex3f(a.x + lift.x, a.y + lift.y, a.z + lift.z);
    glEnd();
    glPointSize(selectedPart == 2 || selectedPart == 3 ? 8.0f : 6.0f);
    glBegin(GL_POINTS);
    glVertex3f(b.x + lift.x, b.y + lift.y, b.z + lift.z);
    glEnd();
}

} // namespace Tessaly
