#pragma once
// What the COLLADA reader takes from a document, in the program's units (millimetres, column-major
// matrices): plain data that the avatar layer turns into scene nodes, shapes and skins. Every index
// here has been checked against the array it indexes.

#include "Common/Matrix.h"
#include "Common/Vector.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Tessaly {

struct ColladaMaterial
{
    QString id;
    float diffuse[4] = { 0.8f, 0.8f, 0.8f, 1.0f };
};

// One triangle list of a geometry, indexing the geometry's positions.
struct ColladaPrimitive
{
    QString materialSymbol;
    std::vector<uint32_t> corners;
};

struct ColladaGeometry
{
    QString id;
    std::vector<Vector3> positions;
    // Empty, or one per position (the first corner's coordinate wins where corners disagree).
    std::vector<Vector2> texCoords;
    std::vector<ColladaPrimitive> primitives;
};

struct ColladaInfluence
{
    uint32_t joint = 0;
    float weight = 0.0f;
};

struct ColladaSkin
{
    QString id;
    int32_t geometry = -1;
    Matrix4 bindShapeMatrix;
    // False when a check failed: the skin is shown in bind pose.
    bool valid = false;
    bool namesAreSids = true;
    QStringList jointNames;
    std::vector<Matrix4> inverseBindMatrices;
    // Per position of the geometry.
    std::vector<std::vector<ColladaInfluence>> influences;
};

struct ColladaMaterialBinding
{
    QString symbol;
    int32_t material = -1;
};

struct ColladaInstance
{
    // A geometry or a skin, by index.
    int32_t geometry = -1;
    int32_t skin = -1;
    // Nodes (by index) the skin's joint names are looked up under.
    std::vector<int32_t> skeletons;
    std::vector<ColladaMaterialBinding> materials;
};

struct ColladaNode
{
    QString name;
    QString id;
    QString sid;
    bool isJoint = false;
    int32_t parent = -1;
    std::vector<int32_t> children;
    Matrix4 local;
    std::vector<Matrix4> transformSteps;
    std::vector<ColladaInstance> instances;
};

struct ColladaScene
{
    float unitScale = 1.0f;
    // 0 X up, 1 Y up, 2 Z up.
    int32_t upAxis = 1;
    bool sketchUp = false;
    std::vector<ColladaMaterial> materials;
    std::vector<ColladaGeometry> geometries;
    std::vector<ColladaSkin> skins;
    std::vector<ColladaNode> nodes;
    // The visual scene's top nodes.
    std::vector<int32_t> topNodes;
    // The reader's diagnostics, in order.
    QStringList log;

    // Joint j of skin s under the skin's skeletons: by sid, else by id; -1 when not found.
    int32_t FindJointNode(const ColladaSkin& skin, int32_t joint, const std::vector<int32_t>& skeletons) const;
};

} // namespace Tessaly
