// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// A print in the pattern window: its outline and its picture.

#include "Cloth/Trim/ButtonBase.h"
#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/PrintTexture.h"

namespace Tessaly {

namespace {

constexpr int kPasteMode = 1;

} // namespace

void PrintTexture::DrawOutline(int mode)
{
    if (ProgramMode == kPlacementOnFabricMode)
        return;
    static const float kBlack[3] = { 0.0f, 0.0f, 0.0f };
    static const float kFabricSelected[3] = { 1.0f, 0.0f, 0.5f };
    int style = mode;
    if (mode == kPasteMode)
        DrawGL(style, 4, kBlack);
    else if (fabric && fabric->IsSelected())
        DrawGL(style, 32, kFabricSelected);
    else
        DrawGL(style, 0, kBlack);
}

void PrintTexture::DrawTexture2D(bool enabled)
{
    if (!enabled || ProgramMode == kPlacementOnFabricMode)
        return;
    if (dynamic_cast<ButtonHole*>(this) && TheLibrary().GetPatternEditor())
        return;
    const Material* material = GetPrintMaterial();
    Texture* texture = material ? material->FindTexture(Texture::ColorTexture) : nullptr;
    if (!texture || points.size() < 4)
        return;
    for (size_t k = 0; k < 4; ++k)
        if (!points[k])
            return;

    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT
                 | GL_TEXTURE_BIT);
    glEnable(GL_LIGHTING);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material->frontAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material->frontDiffuse);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPolygonMode(GL_FRONT, GL_FILL);

    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    texture->Bind(0);
    Vector2 offset;
    const unsigned colorway = GetGrainColorway();
    if (colorway < entries.size())
        offset = { entries[colorway].offsetX, entries[colorway].offsetY };
    glMatrixMode(GL_TEXTURE);
    glRotatef(-(entries.empty() ? 0.0f : GetGrainLineAngle()), 0.0f, 0.0f, 1.0f);
    glTranslatef(-offset.x, -offset.y, 0.0f);
    glMatrixMode(GL_MODELVIEW);

    const Matrix3 world = GetWorldMatrix();
    glBegin(GL_QUADS);
    for (size_t k = 0; k < 4; ++k) {
        const Vector2& local = points[k]->position;
        const Vector2 placed = TransformPoint2D(world, local);
        glTexCoord2f(local.x, local.y);
        glVertex2f(placed.x, placed.y);
    }
    glEnd();

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void PrintTextureList::DrawGL(int mode) const
{
    for (PrintTexture* print : *this)
        if (print)
            print->DrawOutline(mode);
}

void PrintTextureList::DrawTextured(bool enabled) const
{
    for (PrintTexture* print : *this)
        if (print)
            print->DrawTexture2D(enabled);
}

} // namespace Tessaly
