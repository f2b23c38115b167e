// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The GL drawing of single outline points and lines in the 2D views, and indexed strips in 3D.

#include "Common/ColorAndStyle.h"
#include "PatternEditor/BoundingRectangle.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"

#include <algorithm>

namespace Tessaly {

namespace {

// Entry 3 selected and highlighted, 2 highlighted, 1 selected, 0 normal.
int StateIndex(bool selected, bool highlighted)
{
    if (selected && highlighted)
        return 3;
    if (highlighted)
        return 2;
    return selected ? 1 : 0;
}

void DrawDot(const Vector2& p, float size, const float colour[3])
{
    glPointSize(size);
    glColor3fv(colour);
    glBegin(GL_POINTS);
    glVertex2f(p.x, p.y);
    glEnd();
}

bool HasSelectedCurvePoint(const Line& line)
{
    return std::any_of(line.curvePoints.begin(), line.curvePoints.end(),
                       [](const Point* p) { return p && p->IsSelected(); });
}

bool HasHighlightedCurvePoint(const Line& line)
{
    return std::any_of(line.curvePoints.begin(), line.curvePoints.end(),
                       [](const Point* p) { return p && p->IsHighlighted(); });
}

} // namespace

void Point::DrawGL(const DisplayStatePointLine& state) const
{
    const bool isSelected = IsSelected();
    const bool isHighlighted = IsHighlighted();
    int entry = StateIndex(isSelected, isHighlighted);
    const float* colour = state.stateColours[entry];
    if (entry == 0 && twin && twin->IsSelected()) {
        entry = 1;
        colour = ColorAndStyle::SymmetricSelectedColor;
    }
    DrawDot(position, state.sizes[entry], colour);
}

void Line::DrawGL(const DisplayStatePointLine& style) const
{
    if (!startPoint || !endPoint)
        return;
    glPushAttrib(GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);

    const auto* twinLine = dynamic_cast<const Line*>(twin);
    const bool twinSelected = twinLine && (twinLine->IsSelected() || HasSelectedCurvePoint(*twinLine));
    const float* colour = style.stateColours[0];
    float width = style.sizes[0];
    if (IsHighlighted() && IsSelected()) {
        colour = style.stateColours[3];
        width = style.sizes[3];
    } else if (IsHighlighted()) {
        colour = style.stateColours[2];
        width = style.sizes[2];
    } else if (IsSelected() || HasSelectedPoint()) {
        colour = style.stateColours[1];
        width = style.sizes[1];
    } else if (dummyShapeLine) {
        colour = ColorAndStyle::REFERENCELINE_COLOR;
    } else if (twinSelected) {
        colour = ColorAndStyle::SymmetricSelectedColor;
        width = style.sizes[3];
    } else if (elastic) {
        colour = ColorAndStyle::RubberBandColor;
        width = style.sizes[3];
    }
    glLineWidth(width);
    glColor3fv(colour);

    const bool throughSamples = curveType != Straight && samples.size() >= 2;
    glBegin(GL_LINE_STRIP);
    if (throughSamples) {
        for (const Point* sample : samples)
            if (sample)
                glVertex2f(sample->position.x, sample->position.y);
    } else {
        glVertex2f(startPoint->position.x, startPoint->position.y);
        glVertex2f(endPoint->position.x, endPoint->position.y);
    }
    glEnd();

    const bool controlPoints = (style.flags & 0x8) != 0;
    if (controlPoints && curveType == Quadratic && !curvePoints.empty() && curvePoints.front()) {
        const Vector2 at = curvePoints.front()->position;
        const float* outline = ColorAndStyle::CurveOutlineColor;
        if (HasHighlightedCurvePoint(*this)) {
            DrawDot(at, 9.0f, ColorAndStyle::SelectingColor);
            DrawDot(at, 5.0f, outline);
        } else {
            DrawDot(at, 7.0f, outline);
            const float lighter[3] = { outline[0] + 0.4f, outline[1] + 0.4f, outline[2] + 0.4f };
            DrawDot(at, 5.0f, HasSelectedCurvePoint(*this) ? outline : lighter);
        }
    } else if (controlPoints && curveType != Straight && throughSamples) {
        for (const Point* p : curvePoints)
            if (p)
                DrawDot(p->position, 6.0f, ColorAndStyle::CurveOutlineColor);
    }
    if (controlPoints && (style.flags & 0x10) && curveType != Straight) {
        for (const Point* p : curvePoints)
            if (p && (p->IsSelected() || p->IsHighlighted()))
                DrawDot(p->position, 6.0f, ColorAndStyle::SelectedColor);
    }
    glPopAttrib();
}

void DrawIndexedLineStrip(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices, bool towardCamera)
{
    Vector3 eye;
    if (towardCamera) {
        // The eye sits at minus the model-view translation turned back by its rotation.
        GLfloat m[16] = {};
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        eye = { -(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]), -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]) };
    }
    glBegin(GL_LINE_STRIP);
    for (const uint32_t index : indices) {
        if (index >= vertices.size())
            continue;
        Vector3 p = vertices[index];
        if (towardCamera) {
            const Vector3 d = eye - p;
            const float length = Length(d);
            if (length > 1e-6f)
                p = p + d * (1.0f / length);
        }
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
}

} // namespace Tessaly
