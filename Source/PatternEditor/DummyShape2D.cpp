// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "PatternEditor/DummyShape2D.h"

#include "Dialog/ColorAndStyle.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

namespace {
void copyRgb(float (&to)[3], const float (&from)[4])
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}
} // namespace

DummyShape2D::DummyShape2D()
{
    Init(nullptr, BaseLine);
}

void DummyShape2D::Init(Transformer* node, int32_t kind)
{
    type = 31;
    name = QString::number(id);
    isDummy = true;
    updateLevel = 0;
    reserved = 0;
    parent = node;
    dummyKind = kind;
    if (auto* pattern = dynamic_cast<Pattern*>(node))
        ownerPattern = pattern;
    ApplyKindColour();
}

void DummyShape2D::ApplyKindColour()
{
    copyRgb(colour, isHole ? ColorAndStyle::DartColor : ColorAndStyle::BaseLineColor);
    if (dummyKind == ChalkDrawing)
        copyRgb(colour, ColorAndStyle::CHALK_DRAWING_COLOR);
    else if (dummyKind == PatternReference || dummyKind == ShapeReference)
        copyRgb(colour, ColorAndStyle::REFERENCELINE_COLOR);
}

int32_t DummyShape2D::ReferenceKindOf(const Element* source)
{
    if (!source)
        return 0;
    if (source->type == 15)
        return PatternReference;
    if (source->type == 17)
        return ShapeReference;
    const auto* dummy = dynamic_cast<const DummyShape2D*>(source);
    if (dummy && (dummy->dummyKind == PatternReference || dummy->dummyKind == ShapeReference))
        return dummy->dummyKind;
    return 0;
}

void DummyShape2D::DrawMarkerCross()
{
    if (!drawEnabled || dummyKind != Marker)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const Matrix3& m = localMatrix;
    const GLfloat local[16] = { m.m[0], m.m[1], 0.0f, 0.0f, m.m[3], m.m[4], 0.0f, 0.0f,
                                0.0f,   0.0f,   1.0f, 0.0f, m.m[6], m.m[7], 0.0f, 1.0f };
    glMultMatrixf(local);
    glColor3f(colour[0], colour[1], colour[2] + 0.3f);
    const Vector2 centre = TransformPoint2D(GetInverseWorldMatrix(), GetBoundingBoxCenter());
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glVertex2f(centre.x, centre.y + 2.5f);
    glVertex2f(centre.x, centre.y - 2.5f);
    glVertex2f(centre.x - 2.5f, centre.y);
    glVertex2f(centre.x + 2.5f, centre.y);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

} // namespace Tessaly
