// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "PatternEditor/Notch.h"

#include "PatternEditor/Line.h"

#include <cmath>

namespace Tessaly {

void Notch::GetTickDirection(float& x, float& y) const
{
    x = 0.0f;
    y = 1.0f;
    if (!owner)
        return;
    const Vector2 p = owner->GetPointAtParameter(parameter);
    Vector2 q;
    owner->GetDirectionReferencePoint(parameter, q);
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 1e-5f) {
        x = -dy / length;
        y = dx / length;
    }
}

void Notch::Draw(float halfLength) const
{
    if (!owner)
        return;
    const Vector2 p = owner->GetPointAtParameter(parameter);
    float nx = 0.0f;
    float ny = 1.0f;
    GetTickDirection(nx, ny);
    glPushAttrib(GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glLineWidth(1.5f);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex2f(p.x + halfLength * nx, p.y + halfLength * ny);
    glVertex2f(p.x - halfLength * nx, p.y - halfLength * ny);
    glEnd();
    glPopAttrib();
}

} // namespace Tessaly
