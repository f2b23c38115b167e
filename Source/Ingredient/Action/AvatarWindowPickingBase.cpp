#include "Ingredient/Action/AvatarWindowPickingBase.h"

// GLEW before any other OpenGL header.
#include <GL/glew.h>

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/Piping.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Arrangement.h"
#include "Ingredient/Camera.h"
#include "Ingredient/Library.h"
#include "Ingredient/Pan.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/Point.h"

#include <limits>

namespace Tessaly {

namespace {

constexpr const char* kSource = "AvatarWindowPickingBase";
// The selection buffer never grows past this many entries.
constexpr size_t kLargestSelectBuffer = size_t(1) << 22;
constexpr float kArrangementDiskRadius = 20.0f;

// The pattern point whose line starts or ends on the mesh vertex, or null.
Element* PointOnVertex(Pattern& pattern, uint32_t vertex)
{
    auto search = [vertex](const LineList& lines) -> Element* {
        for (Line* line : lines) {
            if (!line || line->meshPointIndices.empty())
                continue;
            if (line->meshPointIndices.front() == vertex && line->startPoint)
                return static_cast<Element*>(line->startPoint);
            if (line->meshPointIndices.back() == vertex && line->endPoint)
                return static_cast<Element*>(line->endPoint);
        }
        return nullptr;
    };
    if (Element* e = search(pattern.lines))
        return e;
    for (Shape2D* inner : pattern.internalShapes)
        if (inner)
            if (Element* e = search(inner->lines))
                return e;
    return nullptr;
}

// The nearest hit of a ray with the piece's 3D mesh: triangle and weights (u of corner 1, v of 2).
bool RayIntoPattern(const Pattern& pattern, const Vector3& eye, const Vector3& direction, int& triangle, float& u,
                    float& v)
{
    const auto& positions = pattern.Mesh3D::positions;
    float best = std::numeric_limits<float>::max();
    triangle = -1;
    for (uint32_t t = 0; t < pattern.GetTriangleCount(); ++t) {
        uint32_t c[3];
        if (!MeshAccess::Corners3D(pattern, t, c) || c[0] >= positions.size() || c[1] >= positions.size()
            || c[2] >= positions.size())
            continue;
        Vector3 hit;
        if (IntersectRayTriangle(positions[c[0]], positions[c[1]], positions[c[2]], eye, direction, hit)
            && hit.z >= 0.0f && hit.z < best) {
            best = hit.z;
            triangle = int(t);
            u = hit.x;
            v = hit.y;
        }
    }
    return triangle >= 0;
}

} // namespace

AvatarWindowPickingBase::AvatarWindowPickingBase(Transformer* sceneObjectsIn)
    : sceneObjects(sceneObjectsIn)
{ }

void AvatarWindowPickingBase::SetAnchor(const Vector3& position, const Vector3& normal)
{
    anchorPosition = position;
    anchorNormal = normal;
}

Element* AvatarWindowPickingBase::ResolveToolName(uint32_t)
{
    return nullptr;
}

void AvatarWindowPickingBase::ViewRay(const Camera& camera, const Vector2& position, Vector3& eye,
                                      Vector3& direction)
{
    const float w = float(std::max(1, camera.viewportWidth));
    const float h = float(std::max(1, camera.viewportHeight));
    const float y = h - position.y;
    const float n[2] = { (position.x - (float(camera.viewportX) + w / 2.0f)) / (w / 2.0f),
                         (y - (float(camera.viewportY) + h / 2.0f)) / (h / 2.0f) };
    eye = camera.GetEye();
    direction = Unit3(camera.ScreenToWorld(n) - eye);
}

void AvatarWindowPickingBase::DrawPatternsForPicking(bool pipings, bool skipSelected, bool depthOffset)
{
    ClothController* cloth = TheLibrary().currentClothController;
    if (!cloth)
        return;
    if (depthOffset)
        glDepthRange(0.1, 1.0);
    const int32_t mode = View3DBase::current3DMode;
    for (Pattern* pattern : cloth->patterns) {
        if (!pattern || pattern->IsPipingPattern() != pipings)
            continue;
        if (skipSelected && pattern->IsSelected())
            continue;
        if (dynamic_cast<ButtonHead*>(pattern) && mode != 0 && mode != 26 && mode != 27)
            continue;
        const auto& positions = pattern->Mesh3D::positions;
        glLoadName(pattern->id);
        glBegin(GL_TRIANGLES);
        for (uint32_t t = 0; t < pattern->GetTriangleCount(); ++t) {
            uint32_t c[3];
            if (!MeshAccess::Corners3D(*pattern, t, c) || c[0] >= positions.size() || c[1] >= positions.size()
                || c[2] >= positions.size())
                continue;
            for (uint32_t k : c)
                glVertex3f(positions[k].x, positions[k].y, positions[k].z);
        }
        glEnd();
    }
    if (depthOffset)
        glDepthRange(0.0, 1.0);
}

int AvatarWindowPickingBase::RenderPickables(int x, int y, uint32_t categories, bool avatarDepthOffset,
                                             bool patternDepthOffset, bool skipSelected, int windowWidth,
                                             int windowHeight, Camera* camera)
{
    if (!camera)
        return -1;
    Library& library = TheLibrary();
    lastPickPoint[0] = float(x);
    lastPickPoint[1] = float(y);
    for (;;) {
        camera->BeginGLSelectPicking(x, y, windowWidth, windowHeight, selectBuffer.data(), int(selectBuffer.size()));
        glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        if (categories & PickCategory::Patterns)
            DrawPatternsForPicking(false, skipSelected, patternDepthOffset);
        if (categories & PickCategory::PipingPatterns)
            DrawPatternsForPicking(true, skipSelected, patternDepthOffset);
        if ((categories & PickCategory::Avatar) && library.currentAvatar && library.currentAvatar->avatarNode) {
            if (avatarDepthOffset)
                glDepthRange(0.1, 1.0);
            library.currentAvatar->avatarNode->DrawForPicking(false, false);
            glDepthRange(0.0, 1.0);
        }
        if (categories & PickCategory::Volumes)
            for (Pan* pan : library.panList)
                if (pan)
                    pan->Draw();
        if (categories & PickCategory::ArrangementPoints)
            for (Arrangement* point : library.arrangementList)
                if (point)
                    point->Draw(kArrangementDiskRadius);
        if (categories & PickCategory::GizmoHandles)
            DrawGizmoForPicking();
        DrawForPicking();
        glPopAttrib();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glFlush();
        const GLint hits = glRenderMode(GL_RENDER);
        glPopName();
        // An overflow gives -1 and a buffer that must not be read: the pass runs again with room.
        if (hits >= 0 || selectBuffer.size() >= kLargestSelectBuffer)
            return hits;
        selectBuffer.assign(selectBuffer.size() * 2, 0u);
    }
}

int64_t AvatarWindowPickingBase::NearestHit(int count, const std::vector<uint32_t>& buffer) const
{
    int64_t best = -1;
    uint32_t bestDepth = std::numeric_limits<uint32_t>::max();
    bool found = false;
    size_t i = 0;
    for (int h = 0; h < count; ++h) {
        if (i + 3 > buffer.size())
            break;
        const uint32_t names = buffer[i];
        const uint32_t depth = buffer[i + 1];
        if (names == 0 || i + 3 + names > buffer.size()) {
            i += 3 + names;
            continue;
        }
        const uint32_t name = buffer[i + 3 + names - 1];
        if (!found || depth < bestDepth) {
            found = true;
            bestDepth = depth;
            best = int64_t(name);
        }
        i += 3 + names;
    }
    return best;
}

Element* AvatarWindowPickingBase::PickElement(const Vector2& position, uint32_t categories, bool avatarDepthOffset,
                                              bool patternDepthOffset, bool skipSelected, int windowWidth,
                                              int windowHeight, Camera* camera)
{
    lastHitName = -1;
    if (!camera)
        return nullptr;
    const int x = int(position.x);
    const int y = camera->viewportHeight - int(position.y);
    const int hits = RenderPickables(x, y, categories, avatarDepthOffset, patternDepthOffset, skipSelected,
                                     windowWidth, windowHeight, camera);
    if (hits <= 0)
        return nullptr;
    const int64_t name = NearestHit(hits, selectBuffer);
    lastHitName = name;
    if (name < 0)
        return nullptr;
    Element* element = Element::FindRegistered(uint32_t(name));
    if (!element) {
        element = ResolveToolName(uint32_t(name));
        ktAssert(element != nullptr, kSource, __LINE__);
        if (!element)
            return nullptr;
    }
    if (dynamic_cast<ButtonHead*>(element))
        return element;
    if (auto* pattern = dynamic_cast<Pattern*>(element)) {
        if (View3DBase::current3DMode != 37) {
            Vector3 eye, direction;
            ViewRay(*camera, position, eye, direction);
            int triangle = -1;
            float u = 0.0f, v = 0.0f;
            if (RayIntoPattern(*pattern, eye, direction, triangle, u, v)) {
                const float w0 = 1.0f - u - v;
                const int corner = (u < w0 && v < w0) ? 0 : (u > v ? 1 : 2);
                uint32_t c[3];
                if (MeshAccess::Corners3D(*pattern, uint32_t(triangle), c))
                    if (Element* point = PointOnVertex(*pattern, c[corner]))
                        return point;
            }
        }
        if (pattern->IsPipingPattern()) {
            Editor2D* editor = TheLibrary().GetPatternEditor();
            ktAssert(editor != nullptr, kSource, __LINE__);
            if (!editor)
                return nullptr;
            if (Element* piping = static_cast<Element*>(editor->FindItemOfPattern(pattern)))
                return piping;
        }
    }
    return element;
}

Pattern* AvatarWindowPickingBase::PickPatternPoint(const Vector2& position, bool skipSelected, int& triangle,
                                                   float weights[3], Camera* camera)
{
    triangle = -1;
    auto* pattern = dynamic_cast<Pattern*>(PickElement(position, PickCategory::Patterns | PickCategory::Avatar, false,
                                                       false, skipSelected, kPickWindow, kPickWindow, camera));
    if (!pattern || !camera)
        return nullptr;
    Vector3 eye, direction;
    ViewRay(*camera, position, eye, direction);
    float u = 0.0f, v = 0.0f;
    if (!RayIntoPattern(*pattern, eye, direction, triangle, u, v))
        return nullptr;
    weights[0] = 1.0f - u - v;
    weights[1] = u;
    weights[2] = v;
    return pattern;
}

Element* AvatarWindowPickingBase::GetPickedElement() const
{
    return pickedElementId ? Element::FindRegistered(pickedElementId) : nullptr;
}

std::pair<int, int> AvatarWindowPickingBase::GetPickedClothVertex() const
{
    ClothController* cloth = TheLibrary().currentClothController;
    const std::pair<int, int> pair { pickedPatternIndex, pickedVertexIndex };
    return cloth && cloth->IsValidClothVertex(pair) ? pair : std::pair<int, int> { -1, -1 };
}

void AvatarWindowPickingBase::UpdatePickedVertex()
{
    pickPoint = anchorPosition;
    pickedVertexPosition = {};
    ClothController* cloth = TheLibrary().currentClothController;
    if (!cloth)
        return;
    const auto pair = cloth->GetLastPickedVertex();
    pickedPatternIndex = pair.first;
    pickedVertexIndex = pair.second;
    Element* element = GetPickedElement();
    if (auto* pattern = dynamic_cast<Pattern*>(element)) {
        if (pair.first >= 0) {
            const Pattern* owner = cloth->patterns[size_t(pair.first)];
            if (size_t(pair.second) < owner->Mesh3D::positions.size())
                pickedVertexPosition = owner->Mesh3D::positions[size_t(pair.second)];
        }
        (void)pattern;
    } else if (auto* pin = dynamic_cast<Pin*>(element)) {
        if (auto* owner = dynamic_cast<Pattern*>(Element::FindRegistered(pin->patternId)))
            if (pin->vertexIndex >= 0 && size_t(pin->vertexIndex) < owner->Mesh3D::positions.size())
                pickedVertexPosition = owner->Mesh3D::positions[size_t(pin->vertexIndex)];
    }
}

void AvatarWindowPickingBase::RefreshPick(Element* element)
{
    anchorPosition = {};
    anchorNormal = { 0.0f, 0.0f, 1.0f };
    const int32_t mode = View3DBase::current3DMode;
    if (mode == 6 || mode == 7)
        return;
    if (!element)
        element = GetPickedElement();
    if (!element)
        return;
    ClothController* cloth = TheLibrary().currentClothController;
    if (cloth) {
        const auto pair = cloth->GetLastPickedVertex();
        if (dynamic_cast<Pattern*>(element) && pair.first >= 0) {
            const Pattern* owner = cloth->patterns[size_t(pair.first)];
            if (size_t(pair.second) < owner->Mesh3D::positions.size()) {
                anchorPosition = owner->Mesh3D::positions[size_t(pair.second)];
                anchorNormal = Unit3(element->GetNormal());
                return;
            }
        }
        if (auto* pin = dynamic_cast<Pin*>(element)) {
            if (auto* owner = dynamic_cast<Pattern*>(Element::FindRegistered(pin->patternId)))
                if (pin->vertexIndex >= 0 && size_t(pin->vertexIndex) < owner->Mesh3D::positions.size())
                    anchorPosition = owner->Mesh3D::positions[size_t(pin->vertexIndex)];
            return;
        }
    }
    std::vector<Element*> parts;
    element->AppendIfSelectedForEdit(parts);
    if (parts.empty())
        parts.push_back(element);
    Vector3 sum {};
    for (Element* part : parts)
        sum = sum + part->GetCenter();
    anchorPosition = sum * (1.0f / float(parts.size()));
}

} // namespace Tessaly
