#include "PatternEditor/SeamLine.h"

namespace Tessaly {

void SeamLine::ResetAsSeamAllowance()
{
    ResetStitch();
    Reset();
    kind = KindSeamAllowance;
    NameByKind();
    pickMark = false;
    segments.clear();
    meshPointIndexes.clear();
    oneToManyWarning = false;
    pointsUnited = false;
}

} // namespace Tessaly
