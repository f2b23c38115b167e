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

// The placement fields both forms hold, in their stored order; the type is stored as a number.
template<typename A, typename Type, typename Field> bool VisitPlacement(A& a, Type& type, Field&& field)
{
    return field(type) && field(a.positionX) && field(a.positionY) && field(a.offset) && field(a.orientation);
}

} // namespace

bool Arrangement::Write(FILE* file) const
{
    const int32_t storedType = type;
    return file && WriteLengthPrefixedString(file, name) && WriteLengthPrefixedString(file, panName)
        && VisitPlacement(*this, storedType, [file](const auto& value) { return WriteValue(file, value); })
        && WriteFlag(file, upDownReverse) && WriteFlag(file, leftRightReverse) && WriteI32(file, wrapDirection);
}

bool Arrangement::Read(FILE* file, unsigned version)
{
    if (!file)
        return false;
    Arrangement read(*this);
    int32_t readType = type;
    if (version >= kFirstBinaryVersion) {
        if (!ReadLengthPrefixedString(file, read.name) || !ReadLengthPrefixedString(file, read.panName)
            || !VisitPlacement(read, readType, [file](auto& value) { return ReadValue(file, value); })
            || !ReadFlag(file, read.upDownReverse) || !ReadFlag(file, read.leftRightReverse))
            return false;
        if (version >= kFirstWrapVersion && !ReadI32(file, read.wrapDirection))
            return false;
    } else {
        ReadQuotedString(file, read.name);
        ReadQuotedString(file, read.panName);
        if (!VisitPlacement(read, readType, [file](auto& value) { return ReadTextField(file, value); }))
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
