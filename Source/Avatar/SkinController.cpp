#include "Avatar/SkinController.h"

#include "Avatar/SkinMesh.h"
#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/RecordScanner.h"
#include "Common/VectorMath.h"
#include "Ingredient/Transformer.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"

#include <algorithm>
#include <cfloat>

namespace Tessaly {

namespace {

constexpr uint32_t kTriangleList = 4; // GL_TRIANGLES

} // namespace

SkinController::SkinController()
{
    type = 7;
    active = true;
}

SkinController::~SkinController()
{
    if (renderShape && renderShape->driver == this)
        renderShape->driver = nullptr;
}

bool SkinController::TakeShapeGeometry(Shape* shape, std::vector<Vector3>& positions,
                                       std::vector<uint32_t>& corners) const
{
    if (!shape)
        return false;
    const uint32_t count = shape->GetCurrentVertexCount();
    const float* data = shape->GetCurrentVertices();
    if (count == 0 || !data)
        return false;
    positions.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        positions[i] = { data[3 * i], data[3 * i + 1], data[3 * i + 2] };
    corners.clear();
    for (const IndexedMesh* mesh : shape->meshes) {
        if (!mesh)
            continue;
        if (uint32_t(mesh->primitiveKind) != kTriangleList || mesh->positionIndices.size() % 3 != 0)
            return false;
        for (uint32_t index : mesh->positionIndices) {
            if (index >= count)
                return false;
            corners.push_back(index);
        }
    }
    return true;
}

void SkinController::InitializeMesh(const std::vector<Vector3>& positions, std::vector<uint32_t>&& corners)
{
    ownMesh = std::make_unique<SkinMesh>();
    const uint32_t triangles = uint32_t(corners.size() / 3);
    ownMesh->SetUp(uint32_t(positions.size()), positions.data(), triangles, corners.data(), 1);
    collisionMesh = ownMesh.get();
    bindPositions = positions;
    changedFlag = true;
}

bool SkinController::SetSkinSource(Shape* shape)
{
    renderShape = shape;
    std::vector<Vector3> positions;
    std::vector<uint32_t> corners;
    if (!TakeShapeGeometry(shape, positions, corners))
        return false;
    shape->driver = this;
    valid = true;
    InitializeMesh(positions, std::move(corners));
    UpdateBoundingBox();
    return true;
}

void SkinController::BindSkinSource(MatShape* object)
{
    KT_ASSERT(object && object->sceneParent);
    if (!object || !object->sceneParent)
        return;
    name = object->name;
    Transformer3D* node = object->sceneParent;
    node->RefreshWorldFromRoot();
    const Matrix4 world = node->worldMatrix;
    renderShape = object->shape;
    std::vector<Vector3> positions;
    std::vector<uint32_t> corners;
    if (!TakeShapeGeometry(object->shape, positions, corners))
        return;
    for (Vector3& p : positions)
        p = TransformPoint4(world, p);
    InitializeMesh(positions, std::move(corners));
    object->shape->driver = this;
    skeletonRoots.push_back(node);
    SetJointCount(1);
    inverseBindMatrices[0] = InvertMatrix4(world);
    joints[0] = node;
    jointWeights.assign(positions.size(), JointWeight());
    for (JointWeight& weight : jointWeights) {
        weight.count = 1;
        weight.joints = { 0 };
        weight.weights = { 1.0f };
    }
    valid = true;
    PushToRenderShape();
    UpdateBoundingBox();
}

void SkinController::SetJointCount(uint32_t count)
{
    jointCount = count;
    joints.assign(count, nullptr);
    jointNames.resize(count);
    inverseBindMatrices.assign(count, Matrix4::Identity());
}

uint32_t SkinController::GetVertexCount() const
{
    return collisionMesh ? collisionMesh->vertexCount : 0;
}

uint32_t SkinController::GetTriangleCount() const
{
    return collisionMesh ? collisionMesh->triangleCount : 0;
}

const Vector3* SkinController::GetPositions() const
{
    return collisionMesh ? collisionMesh->positions.get() : nullptr;
}

void SkinController::PushToRenderShape()
{
    if (!renderShape || !collisionMesh)
        return;
    const uint32_t count = std::min(renderShape->GetCurrentVertexCount(), collisionMesh->vertexCount);
    if (float* out = renderShape->GetCurrentVertices()) {
        for (uint32_t i = 0; i < count; ++i) {
            const Vector3& p = collisionMesh->positions[i];
            out[3 * i] = p.x;
            out[3 * i + 1] = p.y;
            out[3 * i + 2] = p.z;
        }
    }
    const uint32_t normals = std::min(renderShape->GetNormalCount(), collisionMesh->vertexCount);
    float* outNormals = renderShape->GetNormals();
    if (outNormals && collisionMesh->vertexNormals) {
        for (uint32_t i = 0; i < normals; ++i) {
            const Vector3& n = collisionMesh->vertexNormals[i];
            outNormals[3 * i] = n.x;
            outNormals[3 * i + 1] = n.y;
            outNormals[3 * i + 2] = n.z;
        }
    } else if (count > 0) {
        renderShape->UpdateNormals(true, true);
    }
    renderShape->InvalidateBuffers();
    renderShape->InvalidateNormalBuffer();
}

void SkinController::UpdateSkin(bool force)
{
    if (!valid || !collisionMesh)
        return;
    if (!force && !IsPoseChanged())
        return;
    for (Transformer3D* root : skeletonRoots) {
        if (!root)
            continue;
        root->RefreshWorldFromRoot();
        root->UpdateWorldTransform();
    }
    skinningMatrices.resize(jointCount);
    for (uint32_t i = 0; i < jointCount; ++i) {
        // An unbound joint keeps its part of the vertex in bind pose.
        const Matrix4 world = joints[i] ? joints[i]->worldMatrix : InvertMatrix4(inverseBindMatrices[i]);
        MultiplyMatrix4(world, inverseBindMatrices[i], skinningMatrices[i]);
    }
    const uint32_t count = std::min<uint32_t>(collisionMesh->vertexCount, uint32_t(bindPositions.size()));
    Vector3* positions = collisionMesh->positions.get();
    const bool weighted = jointWeights.size() >= count;
#pragma omp parallel for schedule(static)
    for (int64_t v = 0; v < int64_t(count); ++v) {
        const Vector3& b = bindPositions[size_t(v)];
        Vector3 sum {};
        if (weighted) {
            const JointWeight& w = jointWeights[size_t(v)];
            const int32_t influences = std::min<int32_t>(
                w.count, int32_t(std::min(w.joints.size(), w.weights.size())));
            for (int32_t k = 0; k < influences; ++k) {
                const uint32_t j = w.joints[size_t(k)];
                if (j >= jointCount)
                    continue;
                const float* s = skinningMatrices[j].m;
                const float weight = w.weights[size_t(k)];
                sum.x += weight * (s[0] * b.x + s[4] * b.y + s[8] * b.z + s[12]);
                sum.y += weight * (s[1] * b.x + s[5] * b.y + s[9] * b.z + s[13]);
                sum.z += weight * (s[2] * b.x + s[6] * b.y + s[10] * b.z + s[14]);
            }
        }
        positions[v] = sum;
    }
    collisionMesh->ComputeNormals();
    PushToRenderShape();
    UpdateBoundingBox();
    collisionMesh->movingNext = true;
}

bool SkinController::Simulate(float, const DeforTessalProperty*)
{
    if (!active || !valid)
        return false;
    UpdateSkin(false);
    return true;
}

bool SkinController::IsPoseChanged() const
{
    for (const Transformer3D* root : skeletonRoots) {
        if (root && root->IsChangedInSubtree())
            return true;
    }
    return changedFlag;
}

void SkinController::ClearPoseChanged()
{
    for (Transformer3D* root : skeletonRoots) {
        if (!root)
            continue;
        root->ClearTransformChanged();
        root->ClearChangedInSubtree();
    }
}

void SkinController::UpdateBoundingBox()
{
    const uint32_t count = GetVertexCount();
    if (count == 0) {
        std::fill(std::begin(boundingBox), std::end(boundingBox), 0.0f);
        return;
    }
    for (int a = 0; a < 3; ++a) {
        boundingBox[a] = FLT_MAX;
        boundingBox[a + 3] = -FLT_MAX;
    }
    const Vector3* positions = GetPositions();
    for (uint32_t i = 0; i < count; ++i) {
        for (int a = 0; a < 3; ++a) {
            boundingBox[a] = std::min(boundingBox[a], positions[i][a]);
            boundingBox[a + 3] = std::max(boundingBox[a + 3], positions[i][a]);
        }
    }
}

void SkinController::SetSkinOffset(float offset)
{
    if (ownMesh)
        ownMesh->skinOffset = offset;
    else if (collisionMesh)
        collisionMesh->skinOffset = offset;
    changedFlag = true;
}

float SkinController::GetSkinOffset() const
{
    return collisionMesh ? collisionMesh->skinOffset : 0.0f;
}

bool SkinController::ReadAccessoryMap(FILE* file)
{
    accessoryMap.clear();
    int32_t count = 0;
    if (!file || !ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 16))
        return false;
    accessoryMap.resize(size_t(count));
    for (AccessoryMapEntry& entry : accessoryMap) {
        if (!ReadI32(file, entry.bodyVertex) || !ReadF32(file, entry.offset.x) || !ReadF32(file, entry.offset.y)
            || !ReadF32(file, entry.offset.z) || entry.bodyVertex < 0) {
            accessoryMap.clear();
            return false;
        }
    }
    return true;
}

bool SkinController::ReadAccessoryMap(RecordScanner& scanner, QString* bodyName)
{
    accessoryMap.clear();
    int32_t count = 0;
    // Each record takes at least ten bytes ("a 0 0 0 0|^^|").
    if (!scanner.Literal(" VertexCount: ") || !scanner.Int(count) || !scanner.Literal("|^^|") || count < 0
        || count > (scanner.text.size() - scanner.pos) / 10)
        return false;
    accessoryMap.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        AccessoryMapEntry& entry = accessoryMap[size_t(i)];
        QString name;
        if (!scanner.Word(name) || !scanner.Int(entry.bodyVertex) || !scanner.Real(entry.offset.x)
            || !scanner.Real(entry.offset.y) || !scanner.Real(entry.offset.z) || !scanner.Literal("|^^|")
            || entry.bodyVertex < 0) {
            accessoryMap.clear();
            return false;
        }
        if (i == 0 && bodyName)
            *bodyName = name;
    }
    return true;
}

void SkinController::BindToJoint(Transformer3D* joint, Transformer3D* skeletonRoot,
                                 const std::vector<Vector3>& worldPositions)
{
    if (!joint || !collisionMesh || worldPositions.size() != collisionMesh->vertexCount)
        return;
    joint->RefreshWorldFromRoot();
    accessoryWorldPositions = worldPositions;
    bindPositions = worldPositions;
    skeletonRoots = { skeletonRoot ? skeletonRoot : joint };
    SetJointCount(1);
    joints[0] = joint;
    jointNames[0] = joint->name;
    namesAreSids = false;
    inverseBindMatrices[0] = InvertMatrix4(joint->worldMatrix);
    jointWeights.assign(worldPositions.size(), JointWeight());
    for (JointWeight& weight : jointWeights) {
        weight.count = 1;
        weight.joints = { 0 };
        weight.weights = { 1.0f };
    }
    ankleNodeId = int32_t(joint->id);
    valid = true;
    changedFlag = true;
}

} // namespace Tessaly
