#include "Avatar/Avatar.h"

#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Avatar/SkinMesh.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Renderer/MatShape.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {

// Every child of the avatar node is an avatar root; anything else is reported and skipped.
template<typename Call> void ForEachAvatar(Transformer3D* node, Call call)
{
    if (!node)
        return;
    for (Transformer* child : node->children) {
        auto* root = dynamic_cast<AvatarRoot*>(child);
        KT_ASSERT(root);
        if (root)
            call(*root);
    }
}

} // namespace

Vector3 Avatar::GetCenter() const
{
    Vector3 low { FLT_MAX, FLT_MAX, FLT_MAX };
    Vector3 high { -FLT_MAX, -FLT_MAX, -FLT_MAX };
    bool any = false;
    if (avatarNode) {
        std::vector<SkinController*> skins;
        avatarNode->CollectSkinMeshes(skins);
        for (const SkinController* skin : skins) {
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], skin->boundingBox[a]);
                high[a] = std::max(high[a], skin->boundingBox[a + 3]);
            }
            any = true;
        }
    } else {
        for (const SkinMesh* mesh : skinMeshes) {
            if (!mesh)
                continue;
            for (uint32_t i = 0; i < mesh->vertexCount && mesh->positions; ++i) {
                const Vector3& p = mesh->positions[i];
                for (int a = 0; a < 3; ++a) {
                    low[a] = std::min(low[a], p[a]);
                    high[a] = std::max(high[a], p[a]);
                }
                any = true;
            }
        }
    }
    if (!any)
        return { 0.0f, 0.0f, 0.0f };
    return (low + high) * 0.5f;
}

AvatarRoot* Avatar::GetCurrentAvatarRoot() const
{
    if (!avatarNode || avatarNode->children.empty())
        return nullptr;
    return dynamic_cast<AvatarRoot*>(avatarNode->children.back());
}

SkinController* Avatar::GetCurrentSkinMesh() const
{
    AvatarRoot* root = GetCurrentAvatarRoot();
    return root ? root->mainSkinController : nullptr;
}

AvatarRoot* Avatar::FindAvatarRoot(const SkinController* key) const
{
    AvatarRoot* found = nullptr;
    ForEachAvatar(avatarNode, [&](AvatarRoot& root) {
        if (!found && key && root.mainSkinController == key)
            found = &root;
    });
    return found;
}

void Avatar::GetAvatarRoots(std::vector<AvatarRoot*>& out) const
{
    ForEachAvatar(avatarNode, [&out](AvatarRoot& root) { out.push_back(&root); });
}

AvatarRoot* Avatar::FindAvatarForAccessory(const QStringList& avatarIds, int32_t jointCount, int32_t vertexCount,
                                           int32_t faceCount) const
{
    const bool all = avatarIds.contains(QStringLiteral("ALL"));
    std::vector<AvatarRoot*> best;
    int bestScore = -1;
    std::vector<AvatarRoot*> roots;
    GetAvatarRoots(roots);
    for (AvatarRoot* root : roots) {
        if (!all && !avatarIds.contains(root->avatarId))
            continue;
        int score = 0;
        if (SkinController* body = root->mainSkinController) {
            score += int64_t(body->jointCount) == jointCount;
            score += int64_t(body->GetVertexCount()) == vertexCount;
            score += int64_t(body->GetTriangleCount()) == faceCount;
        }
        if (score > bestScore) {
            best.clear();
            bestScore = score;
        }
        if (score == bestScore)
            best.push_back(root);
    }
    if (best.empty())
        return nullptr;
    AvatarRoot* current = GetCurrentAvatarRoot();
    return std::find(best.begin(), best.end(), current) != best.end() ? current : best.front();
}

void Avatar::CollectJointRootIds(std::vector<int32_t>& out) const
{
    out.clear();
    ForEachAvatar(avatarNode, [&out](AvatarRoot& root) { out.push_back(root.jointRootId); });
}

void Avatar::SetDisplayMode(int32_t mode)
{
    displayMode = mode;
    if (!avatarNode)
        return;
    std::map<uint32_t, MatShape*> shapes;
    avatarNode->CollectMatShapes(shapes, false);
    for (const auto& [id, shape] : shapes) {
        shape->polygonMode = (mode == 1 || mode == 2) ? GL_FILL : GL_LINE;
        shape->textured = mode == 1;
    }
}

void Avatar::SetXRay(bool on)
{
    if (!avatarNode)
        return;
    avatarNode->xRay = on;
    std::vector<SkinController*> skins;
    avatarNode->CollectSkinMeshes(skins);
    for (SkinController* skin : skins) {
        for (Transformer3D* joint : skin->joints) {
            if (joint)
                joint->xRay = on;
        }
    }
    ForEachAvatar(avatarNode, [on](AvatarRoot& root) {
        auto* joint = dynamic_cast<Transformer3D*>(Element::FindRegistered(uint32_t(root.jointRootId)));
        KT_ASSERT(joint);
        if (joint)
            joint->xRay = on;
    });
    std::map<uint32_t, MatShape*> shapes;
    avatarNode->CollectMatShapes(shapes, false);
    // See-through is the meshes' draw mode 4; other modes set meanwhile are kept.
    for (const auto& [id, shape] : shapes) {
        for (MatMesh* mesh : shape->meshes) {
            if (!mesh || !mesh->material)
                continue;
            if (on)
                mesh->drawMode = 4;
            else if (mesh->drawMode == 4)
                mesh->drawMode = 0;
        }
    }
}

namespace {

void DrawSphere(float radius)
{
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, radius, 10, 10);
    gluDeleteQuadric(quadric);
}

Vector3 RotateAboutAxis(const Vector3& w, const Vector3& u, float angle)
{
    const Vector3 along = u * Dot(u, w);
    return along + (w - along) * std::cos(angle) + Cross(w, u) * std::sin(angle);
}

void DrawBone(const Vector3& p, const Vector3& q, bool selected)
{
    Vector3 u = p - q;
    const float length = Length(u);
    u = length < 1e-5f ? Vector3 { 1.0f, 0.0f, 0.0f } : u / length;
    const Vector3 a = q + u * 7.5f;
    const Vector3 b = p - u * 7.5f;
    Vector3 n = Cross(a, b);
    const float nLength = Length(n);
    n = nLength < 1e-5f ? Vector3 { 1.0f, 0.0f, 0.0f } : n / nLength;
    const Vector3 w = b + n * 7.5f - a;
    Vector3 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = a + RotateAboutAxis(w, u, float(i) * 1.5707964f);
    glDisable(GL_CULL_FACE);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(a.x, a.y, a.z);
    for (const Vector3& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glVertex3f(corners[0].x, corners[0].y, corners[0].z);
    glEnd();
    glBegin(GL_POLYGON);
    for (const Vector3& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glEnd();
    if (selected)
        glColor3f(1.0f, 0.7f, 0.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (const Vector3& c : corners) {
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(b.x, b.y, b.z);
        glVertex3f(c.x, c.y, c.z);
    }
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (const Vector3& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glEnd();
}

} // namespace

void Avatar::Draw(glShader*)
{
    if (!avatarNode || !avatarNode->visible || !avatarNode->xRay)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POINT_BIT | GL_CURRENT_BIT
                 | GL_LINE_BIT | GL_POLYGON_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    ForEachAvatar(avatarNode, [](AvatarRoot& root) {
        if (!root.avatarShown)
            return;
        auto* jointRoot = dynamic_cast<Transformer3D*>(Element::FindRegistered(uint32_t(root.jointRootId)));
        if (!jointRoot)
            return;
        std::vector<Transformer3D*> nodes;
        jointRoot->CollectNonAccessoryNodes(nodes);
        for (Transformer3D* node : nodes) {
            const bool isRoot = int32_t(node->id) == root.jointRootId;
            if (!isRoot && node->type != 4)
                continue;
            glLoadName(node->id);
            Matrix4 world;
            MultiplyMatrix4(node->GetParentWorldMatrix(), node->localMatrix, world);
            const Vector3 p { world.m[12], world.m[13], world.m[14] };
            const bool selected = node->IsSelectedOrAncestorSelected();
            if (selected)
                glColor3f(1.0f, 0.7f, 0.0f);
            else if (isRoot)
                glColor3f(0.78f, 0.05f, 0.72f);
            else
                glColor3f(0.47f, 0.47f, 0.47f);
            glPushMatrix();
            glTranslatef(p.x, p.y, p.z);
            DrawSphere(isRoot ? 15.0f : 7.5f);
            glPopMatrix();
            for (Transformer* child : node->children) {
                glColor3f(0.47f, 0.47f, 0.47f);
                auto* joint = dynamic_cast<Transformer3D*>(child);
                if (!joint || joint->type != 4)
                    continue;
                Matrix4 childWorld;
                MultiplyMatrix4(node->worldMatrix, joint->localMatrix, childWorld);
                DrawBone(p, { childWorld.m[12], childWorld.m[13], childWorld.m[14] }, selected);
            }
        }
    });
    glPopMatrix();
    glPopAttrib();
}

void Avatar::Reset()
{
    if (!avatarNode)
        return;
    ForEachAvatar(avatarNode, [](AvatarRoot& root) { root.ClearAvatarData(); });
    DeleteAvatarNode(avatarNode);
    avatarNode = nullptr;
    displayMode = 1;
    showMeasures = false;
    showTapes = true;
    editedAvatar = nullptr;
}

} // namespace Tessaly
