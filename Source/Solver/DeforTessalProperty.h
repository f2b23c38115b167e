#pragma once
// The settings block of one cloth solver, and the text line in which presets and projects store it.

#include "Solver/WindProperty.h"

#include <cstdio>

namespace Tessaly {

class DeforTessalProperty
{
public:
    DeforTessalProperty();
    DeforTessalProperty(const DeforTessalProperty& other);
    DeforTessalProperty& operator=(const DeforTessalProperty& other);
    virtual ~DeforTessalProperty() = default;

    // Every field to its default, the wind part excepted.
    void SetDefaults();
    void CopyFrom(const DeforTessalProperty& other);

    // Writes the parameter line (C locale); returns the number of bytes written, or a negative
    // value when the write failed.
    int Print(FILE* file) const;
    // Reads the parameter line of the given file version (C locale). A line whose values do not
    // all convert is damaged: it returns false and leaves every field as it was.
    bool Scan(FILE* file, unsigned version);

    float timeStep;
    float reservedStiffness;
    float airDamping;
    float reservedValues[4];
    float gravity[3];
    int cgIterationCount;
    int selfCollisionIterationCount;
    int cgFinishCondition;
    float cgResidual;
    bool proximityVertexTriangle;
    bool proximityEdgeEdge;
    bool intersectionResolution;
    bool intersectionPass;
    bool selfCollisionTriangleVertex;
    bool selfCollisionEdgeEdge;
    bool avatarTriangleVertex;
    bool avatarVertexTriangle;
    float avoidanceStiffness;
    bool layerBasedCollision;
    WindProperty wind;
    bool groundCollision;
    float groundHeight;
};

} // namespace Tessaly
