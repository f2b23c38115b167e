#include "PatternEditor/SeamLineStitch.h"

namespace Tessaly {

SeamLineStitchPair::SeamLineStitchPair()
{
    type = 55;
    name = QStringLiteral("SeamLine_Topstitch_%1").arg(id);
    startParameter = 0.0f;
    endParameter = 1.0f;
    extendStart = false;
    extendEnd = false;
    flip = false;
    stitchStyleDirection = 2;
}

} // namespace Tessaly
