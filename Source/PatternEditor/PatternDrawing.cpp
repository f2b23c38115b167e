// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The 2D drawing of a pattern piece with fixed-function OpenGL.

#include "Common/KTMessage.h"
#include "Dialog/ColorAndStyle.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PhysicalProperty.h"
#include "Renderer/VertexBuffer.h"
#include "Tessalyne/ProgramMode.h"

#include <algorithm>

namespace Tessaly {

namespace {

constexpr GLbitfield kSavedState
    = GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_LIGHTING_BIT;
constexpr int kPlacementOnFabricMode = 3;

// The 3x3 row-vector matrix as a column-major 4x4 for the model-view stack.
void MultiplyMatrix2D(const Matrix3& m)
{
    const GLfloat wide[16] = { m.m[0], m.m[1], 0, 0, m.m[3], m.m[4], 0, 0, 0, 0, 1, 0, m.m[6], m.m[7], 0, 1 };
    glMultMatrixf(wide);
}

// Client arrays are enabled only when the draw does not come from buffer objects.
class ClientArrays
{
public:
    ClientArrays(bool enable, bool withTexCoords)
        : m_enabled(enable)
        , m_texCoords(enable && withTexCoords)
    {
        if (m_enabled)
            glEnableClientState(GL_VERTEX_ARRAY);
        if (m_texCoords)
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    ~ClientArrays()
    {
        if (m_texCoords)
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (m_enabled)
            glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    bool m_enabled;
    bool m_texCoords;
};

} // namespace

void Pattern::Draw3D(uint32_t flags, bool stateColours, int style, bool /*outlineFirst*/, const Camera* /*view*/,
                     bool fill, bool /*printTextureFill*/)
{
    if (!drawEnabled)
        return;
    // A changed vertex source (placement on fabric) asks every buffer for a new upload.
    if (vertexBuffers && vertexBuffers->dirty) {
        for (VertexBuffer* buffer : vertexBuffers->buffers)
            if (buffer)
                buffer->needsUpload = true;
        if (vertexBuffers->indexBuffer)
            vertexBuffers->indexBuffer->needsUpload = true;
        if (positionBuffer)
            positionBuffer->needsUpload = true;
        vertexBuffers->dirty = false;
    }
    const bool locked = deactivated;
    const bool onFabric = ProgramMode == kPlacementOnFabricMode;
    const uint32_t triangleTotal = std::min<uint32_t>(Mesh2D::triangleCount, uint32_t(triangles.size() / 3));
    const uint32_t vertexTotal = uint32_t(Mesh2D::positions.size());
    const bool hasTexCoords = textureCoordinates.size() >= Mesh2D::positions.size() && vertexTotal > 0;

    if (fill) {
        glPushAttrib(kSavedState);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        // No colour texture is bound here: the fill is the material's or the state colour.
        glDisable(GL_TEXTURE_2D);
        if (flags & 0x1) {
            glEnable(GL_LIGHTING);
            glNormal3f(0.0f, 0.0f, 1.0f);
            if (locked) {
                const GLfloat grey[4] = { 0.6f, 0.6f, 0.6f, 0.58f };
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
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
        if (triangleTotal > 0 && vertexTotal > 0) {
            if (!HasBuffers())
                CreateBuffers();
            if (onFabric && hasTexCoords)
                CopyVertexData(2, 4, 0, vertexTotal, textureCoordinates.data());
            else
                CopyVertexData(2, 4, 0, vertexTotal, Mesh2D::positions.data());
            if (hasTexCoords)
                CopyTexCoordData(2, 4, 0, vertexTotal, textureCoordinates.data());
            ClientArrays arrays(!HasBuffers(), hasTexCoords);
            DrawElements(GL_TRIANGLES, 0, 3 * triangleTotal, triangles.data());
        }
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }

    glPushAttrib(kSavedState);
    if ((flags & 0x2) && vertexTotal > 0) {
        glPolygonMode(GL_FRONT, GL_LINE);
        glLineWidth(1.0f);
        if (style == 9)
            glColor3f(0.643f, 0.808f, 0.69f);
        else if (style == 10)
            glColor3f(0.851f, 0.804f, 0.824f);
        else
            glColor3f(0.4f, 0.4f, 0.4f);
        const bool quadEdgesValid = quadCount > 0 && quadEdges.size() >= size_t(quadCount) * 8
            && std::all_of(quadEdges.begin(), quadEdges.begin() + size_t(quadCount) * 8,
                           [vertexTotal](int32_t v) { return v >= 0 && uint32_t(v) < vertexTotal; });
        if (quadEdgesValid) {
            CopyVertexData(2, 4, 0, vertexTotal, Mesh2D::positions.data());
            if (HasBuffers() && !quadEdgeIndexBuffer)
                quadEdgeIndexBuffer = new IndexBuffer(int32_t(quadCount) * 32);
            ClientArrays arrays(!HasBuffers(), false);
            DrawWithIndexBuffer(2, GL_LINES, 0, quadCount * 8, reinterpret_cast<const uint32_t*>(quadEdges.data()),
                                quadEdgeIndexBuffer);
        } else if (triangleTotal > 0) {
            CopyVertexData(2, 4, 0, vertexTotal, Mesh2D::positions.data());
            ClientArrays arrays(!HasBuffers(), false);
            DrawElements(GL_TRIANGLES, 0, 3 * triangleTotal, triangles.data());
        }
        glPolygonMode(GL_FRONT, GL_FILL);
    }

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    MultiplyMatrix2D(localMatrix);
    glColor4fv(ColorAndStyle::PinColor);
    glBegin(GL_POINTS);
    for (const Pin* pin : pins)
        if (pin)
            glVertex2f(pin->localPosition.x, pin->localPosition.y);
    for (const Line* line : lines) {
        if (!line)
            continue;
        for (const Pin* pin : line->pins) {
            if (!pin)
                continue;
            const Vector2 p = line->GetPointAtParameter(pin->lineParameter);
            glVertex2f(p.x, p.y);
        }
    }
    glEnd();
    glPopMatrix();

    if (!onFabric)
        DrawPartialPropertyRegions2D();
    glPopAttrib();
}

void Pattern::DrawPickedTriangle()
{
    if (!IsSelected() || pickedTriangle < 0 || uint32_t(pickedTriangle) >= Mesh2D::triangleCount
        || triangles.size() < 3 * size_t(pickedTriangle) + 3)
        return;
    const uint32_t* c = triangles.data() + 3 * size_t(pickedTriangle);
    const auto& p = Mesh2D::positions;
    if (c[0] >= p.size() || c[1] >= p.size() || c[2] >= p.size())
        return;
    const Vector2 point = p[c[0]] + (p[c[1]] - p[c[0]]) * pickedWeights[0] + (p[c[2]] - p[c[0]]) * pickedWeights[1];
    glPushAttrib(GL_POINT_BIT | GL_CURRENT_BIT);
    glPointSize(7.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    glVertex2f(point.x, point.y);
    glEnd();
    glPopAttrib();
}

void Pattern::DrawMeshLines2D()
{
    if (IsPipingPattern())
        return;
    const uint32_t triangleTotal = std::min<uint32_t>(Mesh2D::triangleCount, uint32_t(triangles.size() / 3));
    const uint32_t vertexTotal = uint32_t(Mesh2D::positions.size());
    glPushAttrib(kSavedState);
    glPolygonMode(GL_FRONT, GL_LINE);
    glLineWidth(1.0f);
    if (triangleTotal > 0 && vertexTotal > 0) {
        CopyVertexData(2, 4, 0, vertexTotal, Mesh2D::positions.data());
        ClientArrays arrays(!HasBuffers(), false);
        DrawElements(GL_TRIANGLES, 0, 3 * triangleTotal, triangles.data());
    }
    glPopAttrib();
}

void Pattern::DrawPartialPropertyRegions2D()
{
    if (partialPhysicalProperties.empty() || Mesh2D::positions.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const uint32_t vertexTotal = uint32_t(Mesh2D::positions.size());
    for (size_t i = 0; i < partialPhysicalProperties.size() && i < region2DIndices.size(); ++i) {
        const PhysicalProperty* property = partialPhysicalProperties[i].first;
        KT_ASSERT(property);
        // A region without a property has no stretch value to colour it by: it is left out.
        if (!property || property->stretchWeft == 0.0f || region2DIndices[i].empty())
            continue;
        if (property->stretchWeft < 0.0f)
            glColor4f(0.486f, 0.486f, 0.486f, 0.5f);
        else
            glColor4f(0.764f, 0.439f, 0.082f, 0.3f);
        CopyVertexData(2, 4, 0, vertexTotal, Mesh2D::positions.data());
        IndexBuffer* buffer = HasBuffers() && i < region2DIndexBuffers.size() ? region2DIndexBuffers[i] : nullptr;
        ClientArrays arrays(!HasBuffers(), false);
        DrawWithIndexBuffer(2, GL_TRIANGLES, 0, uint32_t(region2DIndices[i].size()), region2DIndices[i].data(), buffer);
    }
    glPopAttrib();
}

void Pattern::DrawPartialPropertyRegions3D()
{
    if (partialPhysicalProperties.empty() || Mesh3D::positions.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const int32_t positionBytes = int32_t(Mesh3D::positions.size() * 12);
    for (size_t i = 0; i < partialPhysicalProperties.size() && i < region3DIndices.size(); ++i) {
        const PhysicalProperty* property = partialPhysicalProperties[i].first;
        KT_ASSERT(property);
        if (!property || property->stretchWeft == 0.0f || region3DIndices[i].empty())
            continue;
        if (property->stretchWeft < 0.0f)
            glColor4f(0.486f, 0.486f, 0.486f, 0.5f);
        else
            glColor4f(0.764f, 0.439f, 0.082f, 0.3f);
        const auto& indices = region3DIndices[i];
        if (std::any_of(indices.begin(), indices.end(), [this](uint32_t v) { return v >= Mesh3D::positions.size(); }))
            continue;
        IndexBuffer* buffer = HasBuffers() && i < region3DIndexBuffers.size() ? region3DIndexBuffers[i] : nullptr;
        if (buffer && positionBuffer) {
            positionBuffer->UpdateData(Mesh3D::positions.data(), 0, positionBytes);
            buffer->UpdateData(indices.data(), 0, int32_t(indices.size() * 4));
            glBindBuffer(GL_ARRAY_BUFFER, positionBuffer->bufferId);
            glVertexPointer(3, GL_FLOAT, 0, nullptr);
            glEnableClientState(GL_VERTEX_ARRAY);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->bufferId);
            glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glDisableClientState(GL_VERTEX_ARRAY);
        } else {
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, Mesh3D::positions.data());
            glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
            glDisableClientState(GL_VERTEX_ARRAY);
        }
    }
    glPopAttrib();
}

} // namespace Tessaly
