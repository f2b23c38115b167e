// Buttonholes in the 2D pattern window.

#include <GL/glew.h>

#include "Cloth/Trim/ButtonBase.h"
#include "Common/ColorAndStyle.h"
#include "Common/VectorMath.h"
#include "PatternEditor/CurvedPattern.h"

namespace Tessaly {

namespace {
void MultiplyPlanar(const Matrix3& m)
{
    const GLfloat widened[16] = { m.m[0], m.m[1], 0.0f, 0.0f, m.m[3], m.m[4], 0.0f, 0.0f,
                                  0.0f,   0.0f,   1.0f, 0.0f, m.m[6], m.m[7], 0.0f, 1.0f };
    glMultMatrixf(widened);
}

Vector2 Midpoint(const Vector2& a, const Vector2& b)
{
    return { (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f };
}
} // namespace

void ButtonHole::DrawSlit(float lineWidth, const float colour[4])
{
    const PointList& corners = Shape2D::points;
    if (corners.size() < 4 || !corners[0] || !corners[1] || !corners[2] || !corners[3])
        return;
    const Vector2 c0 = corners[0]->position;
    const Vector2 c1 = corners[1]->position;
    const Vector2 c2 = corners[2]->position;
    const Vector2 c3 = corners[3]->position;
    const Vector2 left = Midpoint(c0, c3);
    const Vector2 right = Midpoint(c1, c2);
    glLineWidth(lineWidth);
    glColor4fv(colour);
    glBegin(GL_LINES);
    glVertex2f(c0.x, c0.y);
    glVertex2f(c3.x, c3.y);
    glVertex2f(c1.x, c1.y);
    glVertex2f(c2.x, c2.y);
    glVertex2f(left.x, left.y);
    glVertex2f(right.x, right.y);
    glEnd();
}

void ButtonHole::Draw2D()
{
    if (!IsPlaced())
        return;
    // A hole on a button is not drawn.
    if (dynamic_cast<CurvedPattern*>(ButtonBase::points[0].point.pattern))
        return;
    glPushAttrib(GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glPushMatrix();
    // The hole's whole placement: its pattern's frame and its own.
    MultiplyPlanar(GetWorldMatrix());
    DrawSlit(ColorAndStyle::ButtonHoleLineWidth, ColorAndStyle::ButtonHoleTopmostColor);
    if (IsHolePlaced()) {
        const Vector2 world = TransformPoint2D(lockPoint.pattern->GetWorldMatrix(), lockPoint.localPosition);
        const Vector2 own = TransformPoint2D(GetInverseWorldMatrix(), world);
        glPointSize(ColorAndStyle::ButtonHoleLockPositionPointSize);
        glColor4fv(ColorAndStyle::ButtonHoleLockPositionColor);
        glBegin(GL_POINTS);
        glVertex2f(own.x, own.y);
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}

} // namespace Tessaly
