#include <GL/glew.h>

#include "Renderer/MatShape.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Material.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/FabricShape2D.h"
#include "Renderer/ClothShape.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatMesh.h"

namespace Tessaly {

MatShape::MatShape()
{
    type = 22;
    name = QStringLiteral("Shape");
}

MatShape::MatShape(Shape* renderShape, const std::vector<Material*>* materials, Element* side)
    : MatShape()
{
    KT_ASSERT(renderShape);
    if (!renderShape)
        return;
    const size_t meshCount = renderShape->meshes.size();
    KT_ASSERT(!materials || materials->size() == meshCount);
    shape = renderShape;
    shape->PlusRefer();
    auto* clothShape = dynamic_cast<ClothShape*>(shape);
    if (clothShape) {
        fabricShape = clothShape->GetFabricShape();
        if (fabricShape) {
            // A piece links to one render shape: one it replaces no longer reaches the piece,
            // which may be gone by the time the Library frees the old shape.
            if (fabricShape->matShape && fabricShape->matShape->fabricShape == fabricShape)
                fabricShape->matShape->fabricShape = nullptr;
            fabricShape->matShape = this;
        }
    }
    sideElement = side;
    const bool patternMeshes = clothShape && clothShape->GetPattern();
    for (size_t i = 0; i < meshCount; ++i) {
        Material* material = materials && i < materials->size() ? (*materials)[i] : nullptr;
        IndexedMesh* source = shape->meshes[i];
        // Overlay meshes of prints and stitches are not built yet: any other shape gets plain meshes.
        if (patternMeshes)
            meshes.push_back(new PatternMatMesh(this, source, material));
        else
            meshes.push_back(new MatMesh(this, source, material));
    }
}

MatShape::~MatShape()
{
    if (fabricShape && fabricShape->matShape == this)
        fabricShape->matShape = nullptr;
    fabricShape = nullptr;
    sideElement = nullptr;
    meshes.Clear(true);
    if (shape)
        shape->MinusRefer();
    shape = nullptr;
}

MatMesh* MatShape::GetMatMesh(unsigned* face)
{
    KT_ASSERT(!meshes.empty());
    if (meshes.empty())
        return nullptr;
    if (meshes.size() == 1)
        return meshes.front();
    const unsigned index = face ? *face : 0;
    return index < meshes.size() ? meshes[index] : nullptr;
}

void MatShape::SetMeshesDisplayFlag(int32_t drawMode)
{
    for (MatMesh* mesh : meshes)
        if (mesh)
            mesh->drawMode = drawMode;
}

int32_t MatShape::GetMeshesDisplayFlag() const
{
    return meshes.empty() || !meshes.front() ? 0 : meshes.front()->drawMode;
}

void MatShape::SetMeshesStrengthened(bool value)
{
    for (MatMesh* mesh : meshes)
        if (mesh)
            mesh->strengthened = value;
}

void MatShape::RebuildMeshIndices()
{
    for (MatMesh* mesh : meshes)
        if (mesh)
            mesh->RebuildIndices();
}

void MatShape::DrawGeometryCore(bool loadNames, bool inWorld, bool skipPatternQuads)
{
    if (!visible)
        return;
    KT_ASSERT(shape);
    if (!shape)
        return;
    const bool cancelParent = shape->driver && !inWorld;
    if (cancelParent) {
        KT_ASSERT(sceneParent);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        if (sceneParent)
            glMultMatrixf(InvertMatrix4(sceneParent->worldMatrix).m);
    }
    // Names only count while selecting; outside that mode the name stack is not there.
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    const bool names = loadNames && renderMode == GL_SELECT;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    shape->CopyVertexData(3, 4, 0, shape->GetCurrentVertexCount(), shape->GetCurrentVertices());
    shape->CopyNormalData(4, 0, shape->GetNormalCount(), shape->GetNormals());
    for (MatMesh* mesh : meshes) {
        KT_ASSERT(mesh && mesh->material);
        if (!mesh || !mesh->material || mesh->drawMode == 2)
            continue;
        if (names)
            glLoadName(mesh->id);
        mesh->DrawGeometry(skipPatternQuads);
    }
    glPopClientAttrib();
    if (cancelParent) {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

void MatShape::Draw(int32_t, glShader*)
{
    if (!visible || !shape || polygonMode == 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT
                 | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // The colour is the diffuse part; the material's own ambient keeps the scene's ambient light
    // from washing it out.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glDisable(GL_TEXTURE_2D);
    const bool cancelParent = shape->driver && sceneParent;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // A driven shape holds world positions already.
    if (cancelParent)
        glMultMatrixf(InvertMatrix4(sceneParent->worldMatrix).m);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    shape->CopyVertexData(3, 4, 0, shape->GetCurrentVertexCount(), shape->GetCurrentVertices());
    shape->CopyNormalData(4, 0, shape->GetNormalCount(), shape->GetNormals());
    for (MatMesh* mesh : meshes) {
        if (!mesh || !mesh->material || !mesh->shown || mesh->drawMode == 2)
            continue;
        const float* colour = mesh->material->frontDiffuse;
        // Deactivated and see-through meshes are drawn faint over the rest.
        const bool faint = mesh->drawMode == 1 || mesh->drawMode == 4;
        if (faint) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, mesh->material->frontAmbient);
        glColor4f(colour[0], colour[1], colour[2], faint ? mesh->opacity : 1.0f);
        mesh->DrawGeometry(false);
        if (faint) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }
    glPopClientAttrib();
    glPopMatrix();
    glPopAttrib();
}

void MatShape::DrawForPicking(bool inWorld, bool skipPatternQuads)
{
    DrawGeometryCore(true, inWorld, skipPatternQuads);
}

void MatShape::DrawHighlight(const float colour[4])
{
    if (!visible || !shape)
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.6f, -11.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4fv(colour);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (sceneParent)
        glMultMatrixf(sceneParent->worldMatrix.m);
    glCullFace(GL_FRONT);
    DrawForPicking(false, false);
    glCullFace(GL_BACK);
    DrawForPicking(false, false);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

} // namespace Tessaly
