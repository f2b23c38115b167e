#pragma once
// Entry of the quad remesher for the pattern mesher.

#include <QStringList>

#include <cstdint>

namespace Tessaly {

class Mesh2D;

// Converts the triangulator's output for one piece (points as x, y doubles; counter-clockwise
// triangles; the input segments, whose points keep their indices in the output) into a
// quad-dominant mesh and writes vertex count, positions, simulation triangles (each quad split in
// two), quad count, quads (a triangle repeats its third corner) and the quad edge lists into mesh.
// Input it cannot convert (no triangles, an index out of range, a point that is not finite, a
// folded or flat triangle, an edge shared by more than two triangles) and a conversion that does
// not end in a valid mesh answer false and leave mesh unchanged. segmentShapes is not used.
bool QuadRemeshPattern(Mesh2D& mesh, int32_t pointCount, const double* points, int32_t triangleCount,
                       const int32_t* triangles, int32_t segmentCount, const int32_t* segments,
                       const int32_t* segmentShapes);

// The "Mesh Type" choices of the pattern page: appends "Triangle" (0) and "Quad" (1), translated.
QStringList& MeshTypeNames(QStringList& names);
// What the page shows: Quad (1) only once the mesh holds quads, else Triangle (0).
int GetPatternMeshType(const Mesh2D& mesh);

} // namespace Tessaly
