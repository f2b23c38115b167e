#include "PatternEditor/SeamLineStitch.h"

#include "Common/BinaryFile.h"
#include "PatternEditor/SeamLinePair.h"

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

bool SeamLineStitchPair::WriteBinary(FILE* file) const
{
    if (!file)
        return false;
    for (const auto& stitch : stitches) {
        if (!WriteFlag(file, stitch != nullptr) || (stitch && !stitch->ThickParametricLine::WriteBinary(file, true)))
            return false;
    }
    return WriteF32(file, startParameter) && WriteF32(file, endParameter) && WriteFlag(file, extendStart)
        && WriteFlag(file, extendEnd) && WriteFlag(file, flip) && WriteFlag(file, reversed) && WriteFlag(file, curved);
}

bool SeamLineStitchPair::ReadBinary(FILE* file, int version, SeamLinePair* pair)
{
    seamLinePair = pair;
    if (!file || !pair)
        return false;
    SeamLine* seamLines[2] = { &pair->firstSeamLine, &pair->secondSeamLine };
    for (int side = 0; side < 2; ++side) {
        bool present = false;
        if (!ReadFlag(file, present))
            return false;
        if (!present) {
            stitches[side].reset();
            continue;
        }
        if (!stitches[side])
            stitches[side] = std::make_unique<SeamLineStitch>();
        stitches[side]->firstSide = side == 0;
        if (!stitches[side]->ThickParametricLine::ReadBinary(file, version, seamLines[side]->shape, true))
            return false;
    }
    return ReadF32(file, startParameter) && ReadF32(file, endParameter) && ReadFlag(file, extendStart)
        && ReadFlag(file, extendEnd) && ReadFlag(file, flip) && ReadFlag(file, reversed) && ReadFlag(file, curved);
}

bool SeamLineStitchPairList::WriteBinary(FILE* file) const
{
    if (!WriteI32(file, int32_t(size())))
        return false;
    for (const SeamLineStitchPair* stitch : *this)
        if (!stitch || !stitch->WriteBinary(file))
            return false;
    return true;
}

bool SeamLineStitchPairList::ReadBinary(FILE* file, int version, SeamLinePair* pair)
{
    int32_t count = 0;
    // Each record holds at least its two presence bytes, two floats and five flags.
    if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 15))
        return false;
    std::vector<std::unique_ptr<SeamLineStitchPair>> read;
    for (int32_t i = 0; i < count; ++i) {
        auto stitch = std::make_unique<SeamLineStitchPair>();
        if (!stitch->ReadBinary(file, version, pair))
            return false;
        if (stitch->stitches[0] && stitch->stitches[0]->style)
            read.push_back(std::move(stitch));
    }
    for (auto& stitch : read)
        push_back(stitch.release());
    return true;
}

} // namespace Tessaly
