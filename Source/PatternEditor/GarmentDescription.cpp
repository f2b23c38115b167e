#include "PatternEditor/GarmentDescription.h"

#include "Common/BinaryFile.h"
#include "Common/LengthPrefixedString.h"

#include <QCoreApplication>

namespace Tessaly {

namespace {

bool fail(QString* error)
{
    if (error)
        *error = QCoreApplication::translate("GarmentDescription", "Failed to load. Corrupted file.");
    return false;
}

} // namespace

bool GarmentDescription::IsEmpty() const
{
    for (const QString& text : texts)
        if (!text.isEmpty())
            return false;
    return true;
}

bool GarmentDescription::Write(FILE* file) const
{
    if (!file || !WriteI32(file, int32_t(TextCount)))
        return false;
    for (const QString& text : texts)
        if (!WriteLengthPrefixedString(file, text))
            return false;
    return WriteFlag(file, showWhenLoaded);
}

bool GarmentDescription::Read(FILE* file, int32_t version, QString* error)
{
    if (version < kGarmentDescriptionTextsVersion)
        return true;
    if (!file)
        return fail(error);
    int32_t count = 0;
    // Each text takes at least its four-byte length.
    if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 4))
        return fail(error);
    std::array<QString, TextCount> read = texts;
    for (int32_t i = 0; i < count; ++i) {
        QString text;
        if (!ReadLengthPrefixedString(file, text))
            return fail(error);
        if (i < int32_t(TextCount))
            read[size_t(i)] = text;
    }
    bool flag = showWhenLoaded;
    if (version >= kGarmentDescriptionFlagVersion && !ReadFlag(file, flag))
        return fail(error);
    texts = read;
    showWhenLoaded = flag;
    return true;
}

} // namespace Tessaly
