// The quad path of pattern mesh generation: the triangulator's output handed to the quad remesher.

#include "Common/Triangulate.h"
#include "PatternEditor/Pattern.h"
#include "Temp_Quad/QuadRemesh.h"

namespace Tessaly {

bool Pattern::StoreQuadMesh(const triangulateio& out, int32_t segmentCount, const int32_t* segments,
                            const int32_t* segmentShapes)
{
    if (!out.pointlist || !out.trianglelist || out.numberofpoints < 3 || out.numberoftriangles < 1)
        return false;
    return QuadRemeshPattern(*this, out.numberofpoints, out.pointlist, out.numberoftriangles, out.trianglelist,
                             segmentCount, segments, segmentShapes);
}

} // namespace Tessaly
