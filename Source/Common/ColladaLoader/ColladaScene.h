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

// OpenGL values the material description carries (the reader needs no GL header for them).
namespace ColladaGl {
constexpr int32_t kNearest = 0x2600;
constexpr int32_t kLinear = 0x2601;
constexpr int32_t kNearestMipmapNearest = 0x2700;
constexpr int32_t kLinearMipmapNearest = 0x2701;
constexpr int32_t kNearestMipmapLinear = 0x2702;
constexpr int32_t kLinearMipmapLinear = 0x2703;
constexpr int32_t kClamp = 0x2900;
constexpr int32_t kRepeat = 0x2901;
constexpr int32_t kMirroredRepeat = 0x8370;
constexpr int32_t kClampToBorder = 0x812D;
constexpr int32_t kSrcAlpha = 0x0302;
constexpr int32_t kOneMinusSrcAlpha = 0x0303;
constexpr int32_t kConstantColor = 0x8001;
constexpr int32_t kOneMinusConstantColor = 0x8002;
} // namespace ColladaGl

// A texture a channel asks for. The builder makes it only when its picture loads; otherwise the
// channel keeps what the material had.
struct ColladaTexture
{
    // Texture kinds: 1 diffuse, 2 ambient, 3 specular, 6 transparency, 8 emission.
    int32_t kind = 0;
    QString texCoordSet;
    // The native path of the image's file URI; it is looked up inside the document's folder.
    QString imagePath;
    // Sampler settings, the texture's defaults when the document gives none.
    int32_t wrapS = ColladaGl::kRepeat;
    int32_t wrapT = ColladaGl::kRepeat;
    int32_t minFilter = ColladaGl::kLinearMipmapLinear;
    int32_t magFilter = ColladaGl::kLinear;
    bool hasBorder = false;
    float border[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
};

// One lighting channel: a colour, or a texture and the colour that tints it once it loaded.
struct ColladaChannel
{
    bool hasColour = false;
    float colour[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    bool hasTexture = false;
    ColladaTexture texture;
    float tint[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
};

// The blend and opacity state the transparent and transparency elements give. With a texture the
// state applies only when the texture loaded.
struct ColladaTransparency
{
    bool present = false;
    bool hasTexture = false;
    ColladaTexture texture;
    bool blending = false;
    int32_t blendSource = ColladaGl::kSrcAlpha;
    int32_t blendDestination = ColladaGl::kOneMinusSrcAlpha;
    bool hasBlendColour = false;
    float blendColour[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    bool hasOpacity = false;
    float opacity = 1.0f;
};

struct ColladaMaterial
{
    QString id;
    QString name;
    // False when the effect is missing: meshes bound to it keep their default material.
    bool valid = true;
    ColladaChannel emission;
    ColladaChannel ambient;
    ColladaChannel diffuse;
    ColladaChannel specular;
    bool hasShininess = false;
    float shininess = 5.0f;
    ColladaTransparency transparency;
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
