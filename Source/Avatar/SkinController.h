#pragma once
// The avatar's skinned body: moves its mesh by linear blend skinning from the joint nodes' world
// matrices, keeps the render shape in step, and is the cloth's collision body through its mesh.

#include "Cloth/Controller.h"
#include "Common/Matrix.h"
#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace Tessaly {

class MatShape;
class RecordScanner;
class Shape;
class SkinMesh;
class Transformer3D;

class SkinController : public Controller
{
public:
    // One vertex's influences; count entries of both vectors are used.
    class JointWeight
    {
    public:
        virtual ~JointWeight() = default;
        int32_t count = 0;
        std::vector<uint32_t> joints;
        std::vector<float> weights;
    };

    // One entry of an accessory's map: a vertex of the body the accessory was made on and the
    // accessory vertex's offset from it.
    struct AccessoryMapEntry
    {
        int32_t bodyVertex = 0;
        Vector3 offset;
    };

    SkinController();
    ~SkinController() override;
    SkinController(const SkinController&) = delete;
    SkinController& operator=(const SkinController&) = delete;

    // Takes the shape's positions and triangles as the bind pose; false when the shape has no
    // positions or a primitive list that is not a triangle list into them.
    bool SetSkinSource(Shape* shape);
    // A mesh without a skeleton: frozen in world space now, rigidly following its parent node.
    void BindSkinSource(MatShape* object);
    // Sizes the joint arrays for count joints: null nodes, identity inverse binds.
    void SetJointCount(uint32_t count);
    // Re-skins when forced or when the pose changed; a skin that is not valid keeps its bind pose.
    void UpdateSkin(bool force);
    bool Simulate(float dt, const DeforTessalProperty* parameters) override;
    bool IsPoseChanged() const;
    void ClearPoseChanged();
    void UpdateBoundingBox();
    void SetSkinOffset(float offset);
    float GetSkinOffset() const;

    // The next block of an accessory map, binary (int32 count, then an int32 body vertex and three
    // floats per entry). False, with the map left empty, on a short or damaged block.
    bool ReadAccessoryMap(FILE* file);
    // The text form ("VertexCount: %d|^^|", then "name index x y z|^^|" records); bodyName gets the
    // first record's name.
    bool ReadAccessoryMap(RecordScanner& scanner, QString* bodyName);
    // Holds the vertices (given in world space now) in the joint's frame, so they follow it when
    // the skeleton below skeletonRoot moves.
    void BindToJoint(Transformer3D* joint, Transformer3D* skeletonRoot, const std::vector<Vector3>& worldPositions);

    uint32_t GetVertexCount() const;
    uint32_t GetTriangleCount() const;
    // The skinned positions, vertexCount of them; null before a source is set.
    const Vector3* GetPositions() const;

    bool valid = false;
    uint32_t jointCount = 0;
    std::vector<Transformer3D*> skeletonRoots;
    std::vector<Transformer3D*> joints;
    std::vector<QString> jointNames;
    // True: the names are sids under the skeleton roots; false: node ids.
    bool namesAreSids = true;
    std::vector<Matrix4> inverseBindMatrices;
    std::vector<Matrix4> skinningMatrices;
    std::vector<JointWeight> jointWeights;
    std::vector<Vector3> bindPositions;
    // The render geometry that shows this mesh; not owned.
    Shape* renderShape = nullptr;
    bool changedFlag = true;
    float boundingBox[6] = {};
    // The collision body the cloth sees: the own mesh once a source is set (tests may lend one).
    SkinMesh* collisionMesh = nullptr;
    bool updatedThisStep = false;
    // ---- an accessory's binding to the body ----
    bool hasAccessoryMap = false;
    float accessoryOffset = 0.0f;
    // The body skin the map's vertex indices belong to; not owned.
    SkinController* mapBodySkin = nullptr;
    // The element id of the joint a shoe hangs on; -1 for none.
    int32_t ankleNodeId = -1;
    std::vector<AccessoryMapEntry> accessoryMap;
    std::vector<Vector3> accessoryWorldPositions;

private:
    bool TakeShapeGeometry(Shape* shape, std::vector<Vector3>& positions, std::vector<uint32_t>& corners) const;
    void InitializeMesh(const std::vector<Vector3>& positions, std::vector<uint32_t>&& corners);
    void PushToRenderShape();

    std::unique_ptr<SkinMesh> ownMesh;
};

} // namespace Tessaly
