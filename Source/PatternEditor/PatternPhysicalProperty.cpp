#include "PatternEditor/PatternPhysicalProperty.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TypedFile.h"

#include <QObject>

#include <charconv>
#include <string>

namespace Tessaly {

namespace {

constexpr int kPresetKind = 16; // "PSP"

int SkipBlanks(FILE* file)
{
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(file);
    return c;
}

// One number of an old text record, in the C locale, ending at a blank or at the "|^^|" mark.
bool ReadNumber(FILE* file, float& value)
{
    std::string text;
    int c = SkipBlanks(file);
    while (c != EOF && text.size() < 64
           && ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) {
        text.push_back(char(c));
        c = std::fgetc(file);
    }
    if (c != EOF)
        std::ungetc(c, file);
    const char* begin = text.data();
    if (!text.empty() && *begin == '+')
        ++begin;
    float parsed = 0.0f;
    const auto [stop, error] = std::from_chars(begin, text.data() + text.size(), parsed);
    if (begin == text.data() + text.size() || error != std::errc() || stop != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

// Reads values into the targets in order and stops at the first that does not parse, as the old
// scanf-based records did.
template<size_t N> bool ReadNumbers(FILE* file, float* const (&targets)[N])
{
    for (float* target : targets) {
        float value = 0.0f;
        if (!ReadNumber(file, value))
            return false;
        *target = value;
    }
    return true;
}

void SkipRecordEnd(FILE* file)
{
    const int c = SkipBlanks(file);
    if (c != '|') {
        if (c != EOF)
            std::ungetc(c, file);
        return;
    }
    char rest[3] = {};
    if (std::fread(rest, 1, 3, file) != 3 || rest[0] != '^' || rest[1] != '^' || rest[2] != '|')
        return;
}

// "Denim Heavy.PSP" names the block "Denim Heavy", whatever separator the stored path uses.
QString NameFromPath(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = path.mid(slash + 1);
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

} // namespace

bool PatternPhysicalProperty::WriteBinary(FILE* file) const
{
    return file && WriteI32(file, recordVersion) && WriteLengthPrefixedString(file, name) && WriteF32(file, density)
        && WriteF32(file, stretchWeft) && WriteF32(file, stretchWarp) && WriteF32(file, shear)
        && WriteF32(file, bendingWeft) && WriteF32(file, internalDamping) && WriteF32(file, bucklingRatioWeft)
        && WriteF32(file, bucklingRatioWarp) && WriteF32(file, friction) && WriteF32(file, bucklingStiffnessWeft)
        && WriteF32(file, bucklingStiffnessWarp) && WriteF32(file, bendingWarp);
}

bool PatternPhysicalProperty::Read(FILE* file, const QString& path, bool binaryHeader)
{
    ktAssert(file != nullptr, "..\\Source\\PatternEditor\\PatternPhysicalProperty", 146);
    if (!file)
        return false;
    int32_t version = 0;
    if (binaryHeader) {
        if (!ReadI32(file, version))
            return false;
    } else {
        // "Version: %d"
        char label[8] = {};
        float number = 0.0f;
        if (SkipBlanks(file) != 'V' || std::fread(label, 1, 7, file) != 7 || std::string(label) != "ersion:"
            || !ReadNumber(file, number) || number != float(int32_t(number)))
            return false;
        version = int32_t(number);
    }
    // A newer layout cannot be told apart from a damaged one: it is refused, not guessed at.
    if (version > recordVersion) {
        ShowMessageBox(QObject::tr("Failed to load. The file was created in a higher version."));
        return false;
    }
    if (version >= 4) {
        if (!ReadBinaryBody(file, version))
            return false;
    } else {
        ReadTextBody(file, version);
    }
    if (!path.isEmpty())
        name = NameFromPath(path);
    return true;
}

bool PatternPhysicalProperty::ReadBinaryBody(FILE* file, int32_t version)
{
    PatternPhysicalProperty read(*this);
    if (!ReadLengthPrefixedString(file, read.name) || !ReadF32(file, read.density) || !ReadF32(file, read.stretchWeft)
        || !ReadF32(file, read.stretchWarp) || !ReadF32(file, read.shear) || !ReadF32(file, read.bendingWeft)
        || !ReadF32(file, read.internalDamping))
        return false;
    if (version >= 6) {
        if (!ReadF32(file, read.bucklingRatioWeft) || !ReadF32(file, read.bucklingRatioWarp))
            return false;
    } else {
        if (!ReadF32(file, read.bucklingRatioWeft))
            return false;
        read.bucklingRatioWarp = read.bucklingRatioWeft;
    }
    if (!ReadF32(file, read.friction))
        return false;
    if (version >= 6) {
        if (!ReadF32(file, read.bucklingStiffnessWeft) || !ReadF32(file, read.bucklingStiffnessWarp))
            return false;
    } else {
        if (!ReadF32(file, read.bucklingStiffnessWeft))
            return false;
        read.bucklingStiffnessWarp = read.bucklingStiffnessWeft;
    }
    if (!ReadF32(file, read.bendingWarp))
        return false;
    if (version == 4 && !ReadF32(file, read.retiredValue))
        return false;
    *this = read;
    return true;
}

void PatternPhysicalProperty::ReadTextBody(FILE* file, int32_t version)
{
    ReadQuotedString(file, name);
    float ratio = bucklingRatioWeft;
    float stiffness = bucklingStiffnessWeft;
    if (version == 1) {
        ReadNumbers(file, { &density, &stretchWeft, &stretchWarp, &shear, &bendingWeft, &internalDamping, &ratio });
        bucklingRatioWeft = bucklingRatioWarp = ratio;
        bendingWarp = bendingWeft;
        return;
    }
    bool complete = false;
    if (version == 2)
        complete = ReadNumbers(file,
                               { &density, &stretchWeft, &stretchWarp, &shear, &bendingWeft, &internalDamping, &ratio,
                                 &friction, &stiffness, &bendingWarp });
    else
        complete = ReadNumbers(file,
                               { &density, &stretchWeft, &stretchWarp, &shear, &bendingWeft, &internalDamping, &ratio,
                                 &friction, &stiffness, &bendingWarp, &retiredValue });
    bucklingRatioWeft = bucklingRatioWarp = ratio;
    bucklingStiffnessWeft = bucklingStiffnessWarp = stiffness;
    if (complete)
        SkipRecordEnd(file);
}

bool PatternPhysicalProperty::LoadPreset(const QString& path)
{
    {
        TypedFile typed(path, TypedFile::FileBackEnd, kPresetKind, QStringLiteral("r"));
        if (typed.headerValid) {
            FILE* body = nullptr;
            return typed.GetBodyFile(body) && Read(body, path, true);
        }
    }
    FILE* text = OpenFileByMode(path, QStringLiteral("r"));
    if (!text)
        return false;
    const bool ok = Read(text, path, false);
    std::fclose(text);
    return ok;
}

bool PatternPhysicalProperty::HasSameValues(const PatternPhysicalProperty& other) const
{
    return density == other.density && stretchWeft == other.stretchWeft && stretchWarp == other.stretchWarp
        && shear == other.shear && bendingWeft == other.bendingWeft && internalDamping == other.internalDamping
        && bucklingRatioWeft == other.bucklingRatioWeft && bucklingRatioWarp == other.bucklingRatioWarp
        && friction == other.friction && bucklingStiffnessWeft == other.bucklingStiffnessWeft
        && bucklingStiffnessWarp == other.bucklingStiffnessWarp && bendingWarp == other.bendingWarp;
}

} // namespace Tessaly
