// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <QPainter>

#include <GL/glew.h>

// The 2D drawing of a pattern piece with fixed-function OpenGL.

#include "Cloth/ClothController.h"
#include "Common/ColorAndStyle.h"
#include "Common/KTMessage.h"
#include "Common/ProgramMode.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/VertexBuffer.h"
#include "Solver/PhysicalProperty.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

constexpr GLbitfield kSavedState
    = GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_LIGHTING_BIT;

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

// One screen pixel in units of the current model-view frame, from the projection and viewport.
float WorldUnitsPerPixel()
{
    GLfloat projection[16] = {};
    GLfloat modelView[16] = {};
    GLint viewport[4] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // x scale of projection * model-view applied to the unit x vector.
    const float cx = projection[0] * modelView[0] + projection[4] * modelView[1];
    const float cy = projection[1] * modelView[0] + projection[5] * modelView[1];
    const float scale = std::sqrt(cx * cx + cy * cy);
    if (scale <= 0.0f || viewport[2] <= 0)
        return 1.0f;
    return 2.0f / (scale * float(viewport[2]));
}

bool InGrainLineTool()
{
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    return editor && editor->toolMode == ToolMode::EditGrainLine;
}

} // namespace

void Pattern::DrawOutline2D(int flags, int style)
{
    const float black[3] = { 0.0f, 0.0f, 0.0f };
    const float* colour = black;
    int code = style;
    if (fabric) {
        static const float kFabricSelected[3] = { 1.0f, 0.0f, 0.5f };
        static const float kYellow[3] = { 1.0f, 1.0f, 0.0f };
        const bool grainTool = InGrainLineTool();
        if (fabric->IsSelected()) {
            code = 8;
            colour = kFabricSelected;
        } else if (grainTool && IsSelected()) {
            colour = kYellow;
        } else if (grainTool && fabric->IsHighlighted()) {
            colour = ColorAndStyle::Fabric_Highlight_Color;
        }
    }
    Shape2D::DrawGL(code, flags, colour);
}

void Pattern::Draw3D(uint32_t flags, bool stateColours, int style, bool outlineFirst, const Camera* /*view*/, bool fill,
                     bool printTextureFill)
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
    const bool onFabric = ProgramMode == kPlacementOnFabricMode;
    const uint32_t triangleTotal = std::min<uint32_t>(Mesh2D::triangleCount, uint32_t(triangles.size() / 3));
    const uint32_t vertexTotal = uint32_t(Mesh2D::positions.size());

    if (fill)
        DrawFill(flags, stateColours);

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

    if (printTextureFill && style != 11 && !printTextures.empty())
        printTextures.DrawTextured((flags & 0x1) != 0);

    const Matrix3 view = GetDisplayMatrix();
    glMatrixMode(GL_MODELVIEW);
    if ((flags & 0x400) && !referenceLines.empty()) {
        glPushMatrix();
        MultiplyMatrix2D(view);
        referenceLines.DrawGL(15, int(flags));
        glPopMatrix();
    }
    if (outlineFirst)
        DrawOutline2D(int(flags), style);
    const float notchHalfLength = 20.0f * WorldUnitsPerPixel();
    glPushMatrix();
    MultiplyMatrix2D(view);
    if (flags & 0x40)
        dummyShapes.DrawGL(6, int(flags));
    if (style != 11)
        printTextures.DrawGL(style);
    internalShapes.DrawGL(style, int(flags));
    if (flags & 0x80)
        for (const Line* line : lines)
            if (line)
                for (const Notch& notch : line->notches)
                    if (notch.owner)
                        notch.Draw(notchHalfLength);
    glPopMatrix();
    if (!outlineFirst)
        DrawOutline2D(int(flags), style);
    // The glyph is placed in world coordinates, so it is drawn without the piece's matrix.
    if ((flags & 0x100) && !IsSelected()) {
        UpdateGrainLineGlyph();
        grainLine.Draw(false);
    }

    glPushMatrix();
    MultiplyMatrix2D(view);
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
    const float black[3] = { 0.0f, 0.0f, 0.0f };
    int code = 0;
    Shape2D::DrawGL(code, 2, black);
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

void Pattern::DrawSymmetryLink(const float boxColour[4], const float linkColour[4])
{
    auto* other = dynamic_cast<Pattern*>(twin);
    if (!other)
        return;
    const BoundingRectangle& own = boundingRectangle;
    const BoundingRectangle& theirs = other->boundingRectangle;
    glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    glColor4fv(boxColour);
    glBegin(GL_QUADS);
    glVertex2f(own.outlineMinX - 50.0f, own.outlineMinY - 50.0f);
    glVertex2f(own.outlineMaxX + 50.0f, own.outlineMinY - 50.0f);
    glVertex2f(own.outlineMaxX + 50.0f, own.outlineMaxY + 50.0f);
    glVertex2f(own.outlineMinX - 50.0f, own.outlineMaxY + 50.0f);
    glEnd();
    glLineWidth(2.0f);
    glColor4fv(linkColour);
    glBegin(GL_LINES);
    glVertex2f((theirs.minX + theirs.maxX) / 2.0f, (theirs.minY + theirs.maxY) / 2.0f);
    glVertex2f((own.minX + own.maxX) / 2.0f, (own.minY + own.maxY) / 2.0f);
    glEnd();
    glPopAttrib();
}

void Pattern::DrawMarkedVertexCells()
{
    glPushAttrib(GL_CURRENT_BIT);
    glColor4f(0.0f, 0.8f, 0.0f, 0.6f);
    EmitVertexCells2D(Mesh2D::positions, clothWindowSelection);
    glPopAttrib();
}

namespace {

void EmitVertex(const Vector2& p)
{
    glVertex2f(p.x, p.y);
}

void EmitVertex(const Vector3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

// The quads of vertex i's dual cell; the corners come from triples (3 per triangle).
template<typename Position>
void EmitCell(const std::vector<Position>& positions, const uint32_t* triples, size_t tripleCount,
              const std::vector<uint32_t>& triangles, uint32_t i)
{
    if (!triples || i >= positions.size())
        return;
    for (const uint32_t t : triangles) {
        if (t >= tripleCount)
            continue;
        const uint32_t* c = triples + 3 * size_t(t);
        if (std::count(c, c + 3, i) != 1)
            continue;
        if (c[0] >= positions.size() || c[1] >= positions.size() || c[2] >= positions.size())
            continue;
        const int own = c[0] == i ? 0 : (c[1] == i ? 1 : 2);
        const Position& pi = positions[i];
        const Position& pa = positions[c[own == 0 ? 1 : 0]];
        const Position& pb = positions[c[own == 2 ? 1 : 2]];
        const Position centroid = (pi + pa + pb) * 0.33333334f;
        const Position ma = (pi + pa) * 0.5f;
        const Position mb = (pi + pb) * 0.5f;
        EmitVertex(pi);
        EmitVertex(own == 1 ? mb : ma);
        EmitVertex(centroid);
        EmitVertex(own == 1 ? ma : mb);
    }
}

} // namespace

void Pattern::EmitVertexCell2D(const std::vector<Vector2>& positions, uint32_t vertex) const
{
    if (vertexTriangles.empty() || vertexTriangles.size() != GetVertexCount() || vertex >= vertexTriangles.size())
        return;
    EmitCell(positions, triangles.empty() ? nullptr : triangles.data(), triangles.size() / 3, vertexTriangles[vertex],
             vertex);
}

void Pattern::EmitVertexCells2D(const std::vector<Vector2>& positions, const std::set<uint32_t>& vertices) const
{
    for (const uint32_t vertex : vertices)
        EmitVertexCell2D(positions, vertex);
}

void Pattern::EmitVertexCell3D(const std::vector<Vector3>& positions, uint32_t vertex) const
{
    if (vertexTriangles.empty() || vertexTriangles.size() != GetVertexCount() || vertex >= vertexTriangles.size())
        return;
    EmitCell(positions, GetData(), GetTriangleCount(), vertexTriangles[vertex], vertex);
}

void Pattern::EmitVertexCells3D(const std::vector<Vector3>& positions, const std::set<uint32_t>& vertices) const
{
    for (const uint32_t vertex : vertices)
        EmitVertexCell3D(positions, vertex);
}

void Pattern::Paint(QPainter& painter, bool, bool, uint32_t, int style)
{
    if (drawEnabled)
        Shape2D::Paint(painter, style);
}

void Pattern::PaintLineLengths(QPainter& painter, uint32_t /*value*/)
{
    Shape2D::PaintLineLengths(painter);
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->PaintLineLengths(painter);
}

void Pattern::DrawInternalLinesOnMesh(const float colour[4], float width)
{
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    for (Shape2D* shape : internalShapes) {
        if (!shape)
            continue;
        for (const Line* line : shape->lines) {
            if (!line || line->meshPointIndices.empty())
                continue;
            glLineWidth(width);
            glColor4fv(colour);
            DrawIndexedLineStrip(Mesh3D::positions, line->meshPointIndices, false);
        }
    }
    glPopAttrib();
}

void Pattern::DrawOutline3D()
{
    if (!isShownIn3D)
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    Shape2D::DrawOutline3D(Mesh3D::positions, false);
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->DrawOutline3D(Mesh3D::positions, true);
    glPopAttrib();
}

uint32_t Pattern::CountSideMeshIndices() const
{
    KT_ASSERT(clothController);
    if (!clothController)
        return 0;
    const uint32_t perVertex = 6 * uint32_t(std::max(0, clothController->sideStripSegmentCount));
    uint32_t count = 0;
    auto addLines = [&](const LineList& outline) {
        for (const Line* line : outline)
            if (line && line->meshPointIndices.size() >= 2)
                count += perVertex * uint32_t(line->meshPointIndices.size());
    };
    addLines(lines);
    for (const Shape2D* shape : internalShapes)
        if (shape && shape->isHole)
            addLines(shape->lines);
    return count;
}

} // namespace Tessaly
