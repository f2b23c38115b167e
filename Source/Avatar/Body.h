#pragma once
// The body records an avatar is reshaped from: joint frames, length and width tables, points, and
// the segments that tie skin vertices to joints.

#include "Common/Matrix.h"
#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tessaly {

struct BodyJointFrame
{
    QString jointName;
    Matrix4 matrix;
};

// Entry indices the body shaping and the height sum rely on.
inline constexpr int kLengthToNeck = 2;
inline constexpr int kLengthNeck = 4;
inline constexpr int kLengthHead = 5;
inline constexpr int kLengthCount = 11;
inline constexpr int kWidthWaist = 5;
inline constexpr int kWidthCount = 17;

class Body
{
public:
    Body()
        : lengths(kLengthCount, 0.0f)
        , widths(kWidthCount, 0.0f)
    { }

    // "To Neck" + "Neck Length" + "Head Length": the total height.
    float GetSegmentLengthSum() const { return lengths[kLengthToNeck] + lengths[kLengthNeck] + lengths[kLengthHead]; }

    QString name = QStringLiteral("Unnamed");
    std::vector<BodyJointFrame> jointFrames;
    std::vector<float> lengths;
    std::vector<float> widths;
    std::vector<Vector3> points;
};

// A length measurement of the body, in millimetres, with the joints it moves.
struct LengthMeasureDefinition
{
    QString name;
    std::vector<int32_t> jointIndices;
    bool pivot = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

// A girth of the body, in millimetres.
struct WidthMeasureDefinition
{
    QString name;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

struct BodySegment
{
    QString name;
    std::vector<int32_t> vertexIndices;
    std::vector<float> weights;
    int32_t anchorJoint = -1;
    int32_t secondJoint = -1;
    int32_t widthIndex = 0;
};

} // namespace Tessaly
