#include "Temp_Quad/TriangulateIO.h"

#include <cstdlib>

namespace Tessaly {

void FreeTriangulateIO(triangulateio* io)
{
    if (!io)
        return;
    std::free(io->pointlist);
    std::free(io->pointattributelist);
    std::free(io->pointmarkerlist);
    std::free(io->trianglelist);
    std::free(io->triangleattributelist);
    std::free(io->trianglearealist);
    std::free(io->neighborlist);
    std::free(io->segmentlist);
    std::free(io->segmentmarkerlist);
    std::free(io->holelist);
    std::free(io->regionlist);
    std::free(io->edgelist);
    std::free(io->edgemarkerlist);
    std::free(io->normlist);
    *io = triangulateio {};
}

} // namespace Tessaly
