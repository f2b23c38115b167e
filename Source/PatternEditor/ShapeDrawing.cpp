// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The GL drawing of shapes in the 2D views: draw styles, selection colours, locked shapes,
// internal lines and comment leaders, the split-tool preview and the 3D line strips.

#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"
#include "Dialog/ColorAndStyle.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/Shape2D.h"
#include "PatternEditor/Shape2DList.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

constexpr int kDrawPoints = 0x4;

struct Rgb
{
    float v[3];
};

Rgb Lifted(const float c[3], float r, float g, float b)
{
    return { { c[0] + r, c[1] + g, c[2] + b } };
}

void SetEntry(DisplayStatePointLine& state, int entry, const float colour[3], float size)
{
    std::copy(colour, colour + 3, state.stateColours[entry]);
    state.sizes[entry] = size;
}

// The row-vector 3x3 matrix as a column-major 4x4 on the model-view stack.
void MultiplyMatrix2D(const Matrix3& m)
{
    const GLfloat wide[16] = { m.m[0], m.m[1], 0, 0, m.m[3], m.m[4], 0, 0, 0, 0, 1, 0, m.m[6], m.m[7], 0, 1 };
    glMultMatrixf(wide);
}

bool HasSelectedInternalShape(Shape2D& shape)
{
    auto* pattern = shape.type == 15 ? dynamic_cast<Pattern*>(&shape) : nullptr;
    if (!pattern)
        return false;
    return std::any_of(pattern->internalShapes.begin(), pattern->internalShapes.end(),
                       [](const Shape2D* s) { return s && s->IsSelected(); });
}

void DrawSegment(const Vector2& a, const Vector2& b)
{
    glBegin(GL_LINES);
    glVertex2f(a.x, a.y);
    glVertex2f(b.x, b.y);
    glEnd();
}

void DrawMarker(const Vector2& p, const float colour[3])
{
    glPointSize(8.0f);
    glColor3fv(colour);
    glBegin(GL_POINTS);
    glVertex2f(p.x, p.y);
    glEnd();
    glPointSize(5.0f);
    glColor3fv(ColorAndStyle::PatternEditorColor);
    glBegin(GL_POINTS);
    glVertex2f(p.x, p.y);
    glEnd();
}

} // namespace

void Shape2D::DrawGL(int& style, int flags, const float colour[3])
{
    if (!drawEnabled)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    MultiplyMatrix2D(GetDisplayMatrix());
    if (isDummy)
        flags &= ~kDrawPoints;

    const bool selected = IsSelected();
    switch (style) {
    case 0:
        if (flags & 0x20)
            DrawOutlineGL(colour, 1.0f, flags, false, false, true, true);
        else
            DrawOutlineGL(this->colour, 1.0f, flags, false, false, false, true);
        break;
    case 1:
    case 11:
        DrawOutlineGL(Lifted(this->colour, 0.3f, 0.3f, 0.3f).v, 1.0f, flags, false, false, false, true);
        break;
    case 2:
        DrawOutlineGL(Lifted(this->colour, 0.2f, 0.2f, 0.2f).v, 1.0f, flags, false, true, true, true);
        break;
    case 3:
        DrawOutlineGL(Lifted(this->colour, 0.0f, 0.0f, 0.3f).v, 1.0f, flags, false, true, true, true);
        break;
    case 4:
        DrawOutlineGL(colour, selected ? 2.0f : 1.0f, flags, false, false, false, true);
        break;
    case 5:
    case 6:
        DrawOutlineGL(this->colour, 1.0f, flags, true, false, true, true);
        break;
    case 7:
        DrawAsLineGL(lineColour, lineWidth, flags);
        break;
    case 8:
        DrawInColour(colour, 1.0f, flags);
        break;
    case 12:
        DrawOutlineGL(this->colour, 1.0f, flags, false, true, true, false);
        break;
    case 13:
        DrawOutlineGL(ColorAndStyle::SelectedColor, 1.0f, flags, false, true, true, false);
        break;
    case 14:
        DrawOutlineGL(ColorAndStyle::SelectingColor, 1.0f, flags, false, true, true, false);
        break;
    case 15:
        DrawOutlineGL(ColorAndStyle::REFERENCELINE_COLOR, 1.0f, flags, true, false, true, true);
        break;
    default: {
        const float orange[3] = { 1.0f, 0.6f, 0.1f };
        DrawOutlineGL(selected ? orange : this->colour, selected ? 2.0f : 1.0f, flags, false, false, false, true);
        break;
    }
    }
    glPopMatrix();
    glPopAttrib();
}

void Shape2D::DrawOutlineGL(const float colour[3], float width, int flags, bool smallPoints, bool plainLineStates,
                            bool plainPointStates, bool markParentOfSelected)
{
    const float lockedGrey = type == 15 ? 0.6f : 0.5f;
    const float grey[3] = { lockedGrey, lockedGrey, lockedGrey };
    const bool locked = deactivated;
    const float* normal = locked ? grey : colour;

    DisplayState2D state;
    state.lines.flags = flags;
    SetEntry(state.lines, 0, normal, width);
    if (locked) {
        for (int i = 1; i < 4; ++i)
            SetEntry(state.lines, i, grey, width);
    } else if (plainLineStates) {
        for (int i = 1; i < 4; ++i)
            SetEntry(state.lines, i, colour, width);
    } else {
        SetEntry(state.lines, 1, ColorAndStyle::SelectedColor, 2.0f);
        SetEntry(state.lines, 2, ColorAndStyle::SelectingColor, 2.0f);
        SetEntry(state.lines, 3, ColorAndStyle::SelectedColor, 2.0f);
    }

    state.points.flags = flags;
    const float pointSize = locked ? 1.0f : (smallPoints ? 3.0f : 6.0f);
    SetEntry(state.points, 0, normal, pointSize);
    if (locked || plainPointStates) {
        for (int i = 1; i < 4; ++i)
            SetEntry(state.points, i, normal, pointSize);
    } else {
        SetEntry(state.points, 1, ColorAndStyle::SelectedColor, pointSize);
        SetEntry(state.points, 2, ColorAndStyle::SelectingColor, pointSize);
        SetEntry(state.points, 3, ColorAndStyle::SelectedColor, pointSize);
    }

    if (markParentOfSelected && HasSelectedInternalShape(*this)) {
        std::copy(ColorAndStyle::SelectingColor, ColorAndStyle::SelectingColor + 3, state.lines.stateColours[0]);
        std::copy(ColorAndStyle::SelectingColor, ColorAndStyle::SelectingColor + 3, state.points.stateColours[0]);
        state.lines.sizes[0] = 2.0f;
    }
    DrawWithState(state);
}

void Shape2D::DrawWithState(const DisplayState2D& state)
{
    for (const Line* line : lines)
        if (line)
            line->DrawGL(state.lines);
    if (ProgramMode == kPlacementOnFabricMode || !(state.points.flags & kDrawPoints))
        return;
    for (const Point* point : points)
        if (point)
            point->DrawGL(state.points);
}

void Shape2D::DrawInColour(const float colour[3], float size, int flags)
{
    DisplayState2D state;
    state.points.flags = flags;
    state.lines.flags = flags;
    for (int i = 0; i < 4; ++i) {
        SetEntry(state.points, i, colour, size);
        SetEntry(state.lines, i, colour, size);
    }
    DrawWithState(state);
}

void Shape2D::DrawAsLineGL(const float colour[3], float width, int flags)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    if (isCommentLeader) {
        // Whether the leader ends inside its comment bubble is the sketch editor's to say; without
        // a bubble on screen the leader is always drawn.
        const float grey[3] = { 165.0f / 255.0f, 165.0f / 255.0f, 165.0f / 255.0f };
        glColor3fv(grey);
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i] && lines[i]->startPoint && lines[i]->endPoint)
                DrawSegment(lines[i]->startPoint->position, lines[i]->endPoint->position);
        if (flags & kDrawPoints) {
            const float cyan[3] = { 0.0f, 240.0f / 255.0f, 1.0f };
            glPointSize(6.0f);
            for (size_t i = 1; i < points.size(); ++i) {
                const Point* p = points[i];
                if (!p)
                    continue;
                const bool marked = p->IsSelected() || p->IsHighlighted() || commentClip;
                glColor3fv(marked ? cyan : grey);
                glBegin(GL_POINTS);
                glVertex2f(p->position.x, p->position.y);
                glEnd();
            }
        }
        if (points.size() >= 2 && points.front() && points.back())
            DrawArrowHead(points.front()->position, points.back()->position, 50.0f, 30.0f, grey);
        glPopAttrib();
        return;
    }

    if (lineStyle == 1) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(4, 0xAAAA);
    }
    DisplayState2D state;
    state.points.flags = flags;
    SetEntry(state.points, 0, colour, 6.0f);
    SetEntry(state.points, 1, ColorAndStyle::SelectedSketchPointColor, 6.0f);
    SetEntry(state.points, 2, ColorAndStyle::SelectingSketchPointColor, 6.0f);
    SetEntry(state.points, 3, ColorAndStyle::SelectedSketchPointColor, 6.0f);
    state.lines.flags = flags;
    SetEntry(state.lines, 0, colour, width);
    SetEntry(state.lines, 1, ColorAndStyle::SelectedSketchLineColor, width + 2.0f);
    SetEntry(state.lines, 2, ColorAndStyle::SelectingSketchLineColor, width + 2.0f);
    SetEntry(state.lines, 3, ColorAndStyle::SelectedSketchLineColor, width + 2.0f);
    for (const Line* line : lines)
        if (line)
            line->DrawGL(state.lines);
    glDisable(GL_LINE_STIPPLE);
    if ((flags & kDrawPoints) && !hidePoints)
        for (const Point* point : points)
            if (point)
                point->DrawGL(state.points);
    glPopAttrib();
}

void DrawArrowHead(const Vector2& from, const Vector2& to, float length, float width, const float colour[3])
{
    const Vector2 d = to - from;
    const float distance = Length(d);
    const float angle = std::atan2(d.y, d.x);
    const Vector2 u { std::cos(angle), std::sin(angle) };
    const Vector2 n { -u.y, u.x };
    const Vector2 base = from + u * (distance - length);
    const Vector2 left = base + n * (width / 2.0f);
    const Vector2 right = base - n * (width / 2.0f);
    glColor3fv(colour);
    glBegin(GL_TRIANGLES);
    glVertex3f(to.x, to.y, 0.0f);
    glVertex3f(left.x, left.y, 0.0f);
    glVertex3f(right.x, right.y, 0.0f);
    glEnd();
}

void Shape2D::DrawSplitPreviewGL(const float colour[3])
{
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const Matrix3 world = GetWorldMatrix();
    if (splitPoints.empty())
        DrawMarker(TransformPoint2D(world, pickedPosition), colour);
    for (const Vector2& p : splitPoints)
        DrawMarker(TransformPoint2D(world, p), colour);

    DrawSplitLabelsGL(world);
    if (pickedLine && splitPoints.empty() && showSplitParts && pickedLine->startPoint && pickedLine->endPoint) {
        const Line& line = *pickedLine;
        const float t = pickedParam;
        const Vector2 split = TransformPoint2D(world, line.GetPointAtParameter(t));
        const Vector2 start = TransformPoint2D(world, line.startPoint->position);
        const Vector2 end = TransformPoint2D(world, line.endPoint->position);
        const bool splitSide = line.splitSideFlag;
        const float* first = splitSide ? ColorAndStyle::SelectedColor : ColorAndStyle::SelectingColor;
        const float* second = splitSide ? ColorAndStyle::SelectingColor : ColorAndStyle::SelectedColor;
        const bool sampled = line.samples.size() >= 2 && line.sampleParameters.size() == line.samples.size();
        glLineWidth(2.0f);
        auto vertex = [&](const Vector2& local) {
            const Vector2 p = TransformPoint2D(world, local);
            glVertex2f(p.x, p.y);
        };
        // Samples before t, then the split point; or the split point, then samples after t.
        auto partBelow = [&] {
            glBegin(GL_LINE_STRIP);
            for (size_t i = 0; i < line.samples.size(); ++i)
                if (line.samples[i] && line.sampleParameters[i] < t)
                    vertex(line.samples[i]->position);
            glVertex2f(split.x, split.y);
            glEnd();
        };
        auto partAbove = [&] {
            glBegin(GL_LINE_STRIP);
            glVertex2f(split.x, split.y);
            for (size_t i = 0; i < line.samples.size(); ++i)
                if (line.samples[i] && line.sampleParameters[i] > t)
                    vertex(line.samples[i]->position);
            glEnd();
        };
        if (line.curveType == Line::Quadratic && sampled) {
            glColor3fv(ColorAndStyle::SelectedColor);
            if (splitSide)
                partBelow();
            else
                partAbove();
        } else if (line.curveType == Line::Straight || !sampled) {
            glColor3fv(first);
            DrawSegment(start, split);
            glColor3fv(second);
            DrawSegment(split, end);
        } else {
            glColor3fv(first);
            partBelow();
            glColor3fv(second);
            partAbove();
        }
    }
    glPopAttrib();
}

void Shape2D::DrawLineStrips3D(const std::vector<Vector3>& vertices, bool towardCamera)
{
    for (const Line* line : lines)
        if (line)
            DrawIndexedLineStrip(vertices, line->meshPointIndices, towardCamera);
}

void Shape2D::DrawLinesWithWidth3D(const std::vector<Vector3>& vertices, const float colour[4], float width)
{
    for (const Line* line : lines) {
        if (!line || line->meshPointIndices.empty())
            continue;
        glLineWidth(width);
        glColor4fv(colour);
        DrawIndexedLineStrip(vertices, line->meshPointIndices, false);
    }
}

void Shape2D::DrawOutline3D(const std::vector<Vector3>& vertices, bool /*internal*/)
{
    DrawLineStrips3D(vertices, false);
}

void Shape2DList::DrawGL(int style, int flags)
{
    const float black[3] = { 0.0f, 0.0f, 0.0f };
    for (Shape2D* shape : *this) {
        int code = style;
        if (shape)
            shape->DrawGL(code, flags, black);
    }
}

void DummyShape2DList::DrawGL(int style, int /*flags*/)
{
    const float black[3] = { 0.0f, 0.0f, 0.0f };
    for (DummyShape2D* shape : *this) {
        int code = style;
        if (shape)
            shape->DrawGL(code, 1, black);
    }
}

} // namespace Tessaly
