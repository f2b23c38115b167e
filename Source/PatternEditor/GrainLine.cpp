// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "PatternEditor/GrainLine.h"

#include "Common/ColorAndStyle.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"

#include <cmath>

namespace Tessaly {

namespace {
void emitSegment(const Vector3& a, const Vector3& b)
{
    glBegin(GL_LINES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
}
} // namespace

GrainLine::GrainLine()
{
    type = 37;
}

void GrainLine::Update(float degrees)
{
    const float h = 0.4f * length;
    const float l = 0.3f * h;
    const float m = 0.5f * l;
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const auto place = [&](float u, float v) {
        return Vector3 { centre.x + u * c - v * s, centre.y + u * s + v * c, 0.0f };
    };
    p1 = place(0.0f, h);
    p2 = place(0.0f, -h);
    p3 = place(-m, h - l);
    p4 = place(m, -h + l);
}

void GrainLine::DrawLines(const float colour[3], float width) const
{
    glColor3f(colour[0], colour[1], colour[2]);
    glLineWidth(width);
    emitSegment(p1, p2);
    emitSegment(p1, p3);
    emitSegment(p2, p4);
}

void GrainLine::Draw(bool outlinePassOff) const
{
    if (isVisible == 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    if (editor && editor->toolMode == ToolMode::EditGrainLine && !outlinePassOff)
        DrawLines(ColorAndStyle::Outer_Grainline_Color, ColorAndStyle::Outer_Grainline_Thickness);
    DrawLines(ColorAndStyle::Inner_Grainline_Color, ColorAndStyle::Inner_Grainline_Thickness);
    glPopMatrix();
    glPopAttrib();
}

} // namespace Tessaly
