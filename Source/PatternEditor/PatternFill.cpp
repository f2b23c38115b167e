// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The fill of a pattern piece in the 2D window: the fabric texture laid by the grain line, the
// fabric's material colour, or a translucent state colour.

#include "Common/ColorAndStyle.h"
#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"

#include <algorithm>

namespace Tessaly {

namespace {

constexpr GLbitfield kFillState
    = GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_LIGHTING_BIT;

bool InGrainLineTool()
{
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    return editor && editor->toolMode == ToolMode::EditGrainLine;
}

// Ambient and diffuse of the fabric's front material for both faces; in the grain-line tool the
// pieces of other fabrics are translucent, except on the fabric itself.
void ApplyFabricMaterial(const Material& material, const Fabric& fabric, bool onFabric)
{
    GLfloat ambient[4];
    GLfloat diffuse[4];
    std::copy(material.frontAmbient, material.frontAmbient + 4, ambient);
    std::copy(material.frontDiffuse, material.frontDiffuse + 4, diffuse);
    if (InGrainLineTool() && !fabric.IsHighlighted() && !onFabric) {
        const float alpha = float(ColorAndStyle::TextureEdit_Pattern_Transparency) / 255.0f;
        ambient[3] = alpha;
        diffuse[3] = alpha;
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
}

} // namespace

void Pattern::DrawFill(uint32_t flags, bool stateColours)
{
    const bool onFabric = ProgramMode == kPlacementOnFabricMode;
    const bool locked = deactivated;
    const bool materialFill = (flags & 0x1) != 0;
    const uint32_t vertexTotal = uint32_t(Mesh2D::positions.size());
    const uint32_t triangleTotal = std::min<uint32_t>(Mesh2D::triangleCount, uint32_t(triangles.size() / 3));
    const bool indicesValid = std::all_of(triangles.begin(), triangles.begin() + 3 * size_t(triangleTotal),
                                          [vertexTotal](uint32_t v) { return v < vertexTotal; });
    const bool hasTriangles = triangleTotal > 0 && vertexTotal > 0 && indicesValid;
    const bool hasTexCoords = vertexTotal > 0 && textureCoordinates.size() >= vertexTotal;

    glPushAttrib(kFillState);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    Texture* texture = GetFillTexture();
    Material* faceMaterial = nullptr;
    if (fabric) {
        unsigned front = 0;
        faceMaterial = fabric->GetMaterial(&front);
    }
    if (materialFill && texture) {
        glEnable(GL_LIGHTING);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT, GL_FILL);
        if (faceMaterial)
            ApplyFabricMaterial(*faceMaterial, *fabric, onFabric);
        texture->Bind(0);
    } else {
        glDisable(GL_TEXTURE_2D);
        if (materialFill) {
            glEnable(GL_LIGHTING);
            glNormal3f(0.0f, 0.0f, 1.0f);
            if (faceMaterial && locked) {
                const GLfloat grey[4] = { 0.6f, 0.6f, 0.6f, 0.58f };
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
            } else if (faceMaterial) {
                ApplyFabricMaterial(*faceMaterial, *fabric, onFabric);
            }
        } else {
            glDisable(GL_LIGHTING);
            const float* colour = ColorAndStyle::PatternNonSyncColor;
            if (locked)
                colour = ColorAndStyle::PatternLockColor;
            else if (stateColours && clothController && updateLevel <= 5)
                colour = ColorAndStyle::PatternSyncColor;
            glColor4fv(colour);
        }
    }

    // The texture turns by the grain line about the grain-line point, in the piece's frame
    // without its rigid placement (where the texture coordinates live).
    const float grainAngle = entries.empty() ? 0.0f : GetGrainLineAngle();
    Vector2 offset;
    const unsigned colorway = TheLibrary().currentColorwayIndex;
    if (colorway < entries.size())
        offset = { entries[colorway].offsetX, entries[colorway].offsetY };
    const Vector2 origin = TransformPoint2D(GetInverseRigidWorldMatrix(), TransformPoint2D(GetWorldMatrix(), offset));
    const auto placeOnGrain = [&] {
        glRotatef(-grainAngle, 0.0f, 0.0f, 1.0f);
        glTranslatef(-origin.x, -origin.y, 0.0f);
    };

    if (hasTriangles) {
        if (!HasBuffers())
            CreateBuffers();
        glMatrixMode(GL_TEXTURE);
        placeOnGrain();
        glMatrixMode(GL_MODELVIEW);
        const bool drawOnFabric = onFabric && hasTexCoords;
        if (drawOnFabric) {
            glPushMatrix();
            placeOnGrain();
            CopyVertexData(2, 4, 0, vertexTotal, textureCoordinates.data());
        } else {
            CopyVertexData(2, 4, 0, vertexTotal, Mesh2D::positions.data());
        }
        if (hasTexCoords)
            CopyTexCoordData(2, 4, 0, vertexTotal, textureCoordinates.data());
        const bool clientArrays = !HasBuffers();
        if (clientArrays) {
            glEnableClientState(GL_VERTEX_ARRAY);
            if (hasTexCoords)
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        DrawElements(GL_TRIANGLES, 0, 3 * triangleTotal, triangles.data());
        if (clientArrays) {
            if (hasTexCoords)
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        if (drawOnFabric)
            glPopMatrix();
    } else if (materialFill && texture) {
        // No mesh yet: the texture over the whole outline box, not clipped to the outline.
        glMatrixMode(GL_TEXTURE);
        placeOnGrain();
        glMatrixMode(GL_MODELVIEW);
        const Matrix3 toFrame = GetInverseRigidWorldMatrix();
        const BoundingRectangle& box = boundingRectangle;
        const Vector2 corners[4] = { { box.outlineMinX, box.outlineMinY },
                                     { box.outlineMaxX, box.outlineMinY },
                                     { box.outlineMaxX, box.outlineMaxY },
                                     { box.outlineMinX, box.outlineMaxY } };
        glBegin(GL_QUADS);
        for (const Vector2& corner : corners) {
            const Vector2 uv = TransformPoint2D(toFrame, corner);
            glTexCoord2f(uv.x, uv.y);
            glVertex2f(corner.x, corner.y);
        }
        glEnd();
    }

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace Tessaly
