// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// Seam lines drawn in the pattern window and over the garment.

#include "Common/ColorAndStyle.h"
#include "Common/VectorMath.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLine.h"
#include "PatternEditor/Shape2D.h"

#include <cmath>

namespace Tessaly {

namespace {

constexpr float kInactiveGrey = 182.0f / 255.0f;

void Copy3(float out[3], const float in[3])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

// Half the width of the view in world units, from the orthographic projection of the 2D view.
float ViewHalfWidth()
{
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    const float scale = projection[0] * std::hypot(modelView[0], modelView[1]);
    return std::fabs(scale) > 1e-12f ? 1.0f / std::fabs(scale) : 1.0f;
}

} // namespace


SeamLine::DisplayStyle SeamLine::GetDisplayStyle(int32_t displayType, bool active) const
{
    DisplayStyle style;
    float own[3];
    if (active)
        Copy3(own, color);
    else
        own[0] = own[1] = own[2] = kInactiveGrey;
    const float bySelectionStart = selectedPart == 1 || selectedPart == 3 ? 8.0f : 6.0f;
    const float bySelectionEnd = selectedPart == 2 || selectedPart == 3 ? 8.0f : 6.0f;
    const float ordinaryWidth = selectedPart == 3 ? 4.0f : 2.0f;
    style.startSize = bySelectionStart;
    style.endSize = bySelectionEnd;
    style.lineWidth = ordinaryWidth;
    Copy3(style.lineColor, own);
    const float oneToMany[3] = { oneToManyWarning ? ColorAndStyle::WarningColor[0] : ColorAndStyle::OneToNColor[0],
                                 oneToManyWarning ? ColorAndStyle::WarningColor[1] : ColorAndStyle::OneToNColor[1],
                                 oneToManyWarning ? ColorAndStyle::WarningColor[2] : ColorAndStyle::OneToNColor[2] };
    switch (displayType) {
    case 0:
        style.alpha = 0.6f;
        break;
    case 1:
        style.lineWidth = ColorAndStyle::GhostSeamLineWidth;
        if (active)
            Copy3(style.lineColor, ColorAndStyle::GhostSeamLineColor);
        break;
    case 2:
        style.lineWidth = ColorAndStyle::GhostSeamLineWidth;
        Copy3(style.endColor, ColorAndStyle::GhostSeamLinePointColor);
        style.startSize = style.endSize = ColorAndStyle::GhostSeamLineFreeSewingPointSize;
        break;
    case 3:
    case 4:
        style.lineWidth = ColorAndStyle::GhostSeamLineWidth;
        Copy3(style.lineColor, oneToMany);
        style.startSize = style.endSize = displayType == 3 ? ColorAndStyle::GhostSeamLinePointSize
                                                           : ColorAndStyle::GhostSeamLineFreeSewingPointSize;
        break;
    case 5:
        style.lineWidth = 4.0f;
        Copy3(style.lineColor, ColorAndStyle::WarningColor);
        break;
    case 6:
        style.lineWidth = ColorAndStyle::GhostSeamLineWidth;
        Copy3(style.lineColor, ColorAndStyle::OneToNColor);
        style.startSize = style.endSize = ColorAndStyle::GhostSeamLineFreeSewingPointSize;
        break;
    case 7:
        style.lineWidth = 4.0f;
        Copy3(style.lineColor, ColorAndStyle::PleatSewingGuideLineColor);
        style.startSize = style.endSize = ColorAndStyle::GhostSeamLineFreeSewingPointSize;
        break;
    case 9:
        style.alpha = ColorAndStyle::SeamLineTopstitchSewingLineTransparent;
        break;
    default:
        break;
    }
    return style;
}

void SeamLine::DrawInPattern(int32_t displayType, bool /*showLength*/, bool active, const Camera* /*camera*/,
                             bool showTick) const
{
    if (!shape)
        return;
    const DisplayStyle style = GetDisplayStyle(displayType, active);
    glLoadName(id);
    Draw2D(style.startSize, style.endSize, style.endColor, style.endColor, style.lineWidth, style.lineColor,
           style.alpha, displayType != 1);
    if (showTick && IsValid(false)) {
        float t = 0.0f;
        const Line* line = shape->lines.FindLineAtParameter(OutlineFractionAt(0.2f, false), t);
        if (line && line->startPoint && line->endPoint) {
            const Matrix3 world = shape->GetWorldMatrix();
            const Vector2 p = TransformPoint2D(world, line->GetPointAtParameter(t));
            const Vector2 d = TransformPoint2D(world, line->endPoint->position)
                - TransformPoint2D(world, line->startPoint->position);
            const float length = Length(d);
            const Vector2 n = length > 0.00001f ? Vector2 { -d.y / length, d.x / length } : Vector2 { 0.0f, 1.0f };
            const float h = ViewHalfWidth() / 50.0f;
            glPushAttrib(GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
            glLineWidth(style.lineWidth + 1.0f);
            glColor4f(style.lineColor[0], style.lineColor[1], style.lineColor[2], style.alpha);
            glBegin(GL_LINES);
            glVertex2f(p.x + h * n.x, p.y + h * n.y);
            glVertex2f(p.x - h * n.x, p.y - h * n.y);
            glEnd();
            glPopAttrib();
        }
    }
}

void SeamLine::DrawOnGarment(bool useGivenColor, const float givenColor[4], float lineWidth) const
{
    if (!shape || !shape->GetPattern())
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glLineWidth(lineWidth);
    if (useGivenColor && givenColor)
        glColor4fv(givenColor);
    else
        glColor4f(color[0], color[1], color[2], 0.6f);
    Draw3D(true, false);
    glPopAttrib();
}

} // namespace Tessaly
