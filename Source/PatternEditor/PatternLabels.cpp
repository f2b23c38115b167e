// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The text labels of a pattern piece: its name and line lengths in the 2D pattern window and on
// its 3D mesh.

#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "Renderer/Text.h"

namespace Tessaly {

namespace {

// Half a character of the name, in view units, to centre it roughly on the box.
constexpr float kHalfCharacterWidth = 15.0f / 2.0f;

void SetLabelRed3D()
{
    glColor3f(0.9529412f, 0.1f, 0.25490198f);
}

} // namespace

void Pattern::DrawName()
{
    Vector2 centre;
    if (ProgramMode == kPlacementOnFabricMode) {
        UpdateBoundingBox(true);
        const BoundingRectangle& box = boundingRectangle;
        centre = TransformPoint2D(GetFabricPlacementMatrix(),
                                  { (box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f });
    } else {
        const BoundingRectangle& box = boundingRectangle;
        centre = { (box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f };
    }
    if (GlobalText(kLabelFontSize2D).HasError())
        return;
    const QString label = GetName();
    const CurrentColourKeeper colourKept;
    glColor3f(0.0f, 0.0f, 0.0f);
    Text::DrawWideText2D(centre.x - float(label.size()) * kHalfCharacterWidth, centre.y, label.toStdWString());
}

void Pattern::DrawLineLengthsGL(uint32_t value, bool forced)
{
    if (IsPipingPattern())
        return;
    if (!forced && IsFullySelected(true))
        return;
    Shape2D::DrawLineLengthsGL(value, forced);
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->DrawLineLengthsGL(value, forced);
    for (PrintTexture* print : printTextures)
        if (print)
            print->DrawLineLengthsGL(value, forced);
}

void Pattern::DrawLineLengths3D()
{
    if (IsPipingPattern())
        return;
    const CurrentColourKeeper colourKept;
    SetLabelRed3D();
    DrawLineLengthLabels3D(Mesh3D::positions);
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->DrawLineLengthLabels3D(Mesh3D::positions);
}

void Pattern::DrawName3D()
{
    if (IsPipingPattern())
        return;
    const Vector3 centre = GetCenter();
    const CurrentColourKeeper colourKept;
    SetLabelRed3D();
    Text::DrawWideText3D(centre.x, centre.y, centre.z, GetName().toStdWString());
}

} // namespace Tessaly
