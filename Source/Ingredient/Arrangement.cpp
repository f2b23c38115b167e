#include "Ingredient/Arrangement.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/LengthPrefixedString.h"
#include "Geometry/GarmentRecordText.h"

namespace Tessaly {

namespace {

constexpr unsigned kFirstWrapVersion = 88;
constexpr unsigned kFirstTextReverseVersion = 40;

// The line break that ends a text record; blanks before it are skipped.
void SkipLineEnd(FILE* file)
{
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r')
        c = std::fgetc(file);
    if (c != '\n' && c != EOF)
        std::ungetc(c, file);
}

} // namespace

bool Arrangement::Write(FILE* file) const
{
    return file && WriteLengthPrefixedString(file, name) && WriteLengthPrefixedString(file, panName)
        && WriteI32(file, type) && WriteF32(file, positionX) && WriteF32(file, positionY) && WriteF32(file, offset)
        && WriteF32(file, orientation) && WriteFlag(file, upDownReverse) && WriteFlag(file, leftRightReverse)
        && WriteI32(file, wrapDirection);
}

bool Arrangement::Read(FILE* file, unsigned version)
{
    if (!file)
        return false;
    Arrangement read(*this);
    int32_t readType = type;
    if (version >= kFirstBinaryVersion) {
        if (!ReadLengthPrefixedString(file, read.name) || !ReadLengthPrefixedString(file, read.panName)
            || !ReadI32(file, readType) || !ReadF32(file, read.positionX) || !ReadF32(file, read.positionY)
            || !ReadF32(file, read.offset) || !ReadF32(file, read.orientation) || !ReadFlag(file, read.upDownReverse)
            || !ReadFlag(file, read.leftRightReverse))
            return false;
        if (version >= kFirstWrapVersion && !ReadI32(file, read.wrapDirection))
            return false;
    } else {
        ReadQuotedString(file, read.name);
        ReadQuotedString(file, read.panName);
        if (!ReadTextInt(file, readType) || !ReadTextFloat(file, read.positionX) || !ReadTextFloat(file, read.positionY)
            || !ReadTextFloat(file, read.offset) || !ReadTextFloat(file, read.orientation))
            return false;
        if (version >= kFirstTextReverseVersion) {
            int32_t upDown = 0;
            int32_t leftRight = 0;
            if (!ReadTextInt(file, upDown) || !ReadTextInt(file, leftRight))
                return false;
            read.upDownReverse = upDown != 0;
            read.leftRightReverse = leftRight != 0;
        }
        SkipLineEnd(file);
    }
    read.type = static_cast<ArrangementType>(readType);
    *this = read;
    return true;
}

} // namespace Tessaly
