#pragma once
// The pattern piece of a piping trim: a strip as long as the piping's path and as wide as the tube's
// circumference, meshed as a regular grid instead of by the triangulator.

#include "PatternEditor/Pattern.h"

namespace Tessaly {

struct triangulateio;

class PipingPattern : public Pattern
{
public:
    PipingPattern();
    // A rectangle of width (along the path) by height (around the tube) about the origin.
    PipingPattern(float width, float height, int32_t kind);

    bool IsPipingPattern() const override { return true; }

    // Width and height, then the pattern record.
    bool Save(FILE* file) override;
    bool Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
              std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
              int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge) override;

    // ---- grid meshing ----
    // Fills out with a grid over the mesh points that the mesher put on the four outline lines
    // (the input's points, kept first and in order); the interior points follow them. Answers
    // TriangulateOk, or TriangulateBadInput (after a report) when the lines' points cannot make a
    // grid, leaving out empty.
    virtual int SetupPipingMesh(triangulateio* in, triangulateio* out);
    // Takes a grid made by SetupPipingMesh into the 2D mesh, its two triangles per cell joined into
    // one quad. False (after a report) when the output is not such a grid.
    bool StoreGridMesh(const triangulateio* out);

    float width = 0.0f;
    float height = 0.0f;
    // Kind 1 has its end lines at outline indices 2 and 5, the others at 1 and 3.
    int32_t pipingKind = 0;
    // Millimetres between particles along the two end lines.
    float endLineParticleDistance = 20.0f;
    int32_t firstEndLineIndex = 1;
    int32_t secondEndLineIndex = 3;
    float factor = 1.0f;

private:
    // The grid rows and columns of the last SetupPipingMesh.
    int32_t gridRows = 0;
    int32_t gridColumns = 0;
};

} // namespace Tessaly
