#pragma once
// The triangulator the meshing code calls: a constrained Delaunay triangulation of a planar
// straight-line graph, optionally refined to a maximum triangle area and a minimum angle. The record
// and the switch letters follow the classic Triangle interface, so meshing code reads the same.

namespace Tessaly {

// Input and output record. Every array is allocated with malloc (callers allocate their input arrays
// with malloc too) and released with free (FreeTriangulateIO). Points are x, y pairs; segments and
// triangles hold point indices, zero-based with "z", else one-based.
struct triangulateio
{
    double* pointlist = nullptr; // in / out
    double* pointattributelist = nullptr; // in / out: numberofpointattributes values per point
    int* pointmarkerlist = nullptr; // in / out
    int numberofpoints = 0; // in / out
    int numberofpointattributes = 0; // in / out

    int* trianglelist = nullptr; // out: numberofcorners (3) indices per triangle, counter-clockwise
    double* triangleattributelist = nullptr; // not produced
    double* trianglearealist = nullptr; // not used
    int* neighborlist = nullptr; // out with "n": the triangle opposite each corner, -1 for none
    int numberoftriangles = 0; // out
    int numberofcorners = 0; // out
    int numberoftriangleattributes = 0; // out (0)

    int* segmentlist = nullptr; // in / out ("p" without "P")
    int* segmentmarkerlist = nullptr; // in / out
    int numberofsegments = 0; // in / out

    double* holelist = nullptr; // in: one x, y point inside each hole; null in the output
    int numberofholes = 0; // in

    double* regionlist = nullptr; // not used; null in the output
    int numberofregions = 0; // not used

    int* edgelist = nullptr; // out with "e"
    int* edgemarkerlist = nullptr; // out with "e"
    double* normlist = nullptr; // not produced
    int numberofedges = 0; // out with "e"
};

// Results of triangulate. On any result but TriangulateOk and TriangulateRefinementLimit the output
// record is left empty.
enum TriangulateResult : int {
    TriangulateOk = 0,
    TriangulateBadInput = 1, // missing arrays, fewer than 3 points, an index out of range, NaN or infinity
    TriangulateDuplicatePoints = 2, // two input points at the same place
    TriangulateCrossingSegments = 3, // two segments cross away from an input point
    TriangulateDegenerate = 4, // all points on a line, or no triangle left inside the segments
    TriangulateOutOfMemory = 5,
    TriangulateInternalError = 6,
    // The mesh is complete and valid, but refinement stopped (at its point limit, or with no interior
    // point left to split an oversized triangle) before every triangle met the area or angle bound.
    TriangulateRefinementLimit = 7,
};

// Triangulates in into out. Switches (others are ignored):
//   p   triangulate the segments as constraints; triangles outside the outer segments and those
//       reachable from a hole point without crossing a segment are removed
//   q   minimum angle in degrees (q alone: 20); new points go into the interior and, without Y, on segments
//   a   maximum triangle area (a number right after the letter; 0 or less, or none, means no bound)
//   z   indices are zero-based
//   e   output the edge list with edge markers
//   n   output the neighbour list
//   Y   add no point on any segment (YY the same)
//   P   do not output the segments
//   Q   quiet: no diagnostic line on failure
// Input points keep their indices in the output; new points follow them. out's pointers are
// overwritten with new arrays (never written through nor freed), so out should start empty. vorout
// is not used (no Voronoi output).
int triangulate(const char* switches, triangulateio* in, triangulateio* out, triangulateio* vorout);

} // namespace Tessaly
