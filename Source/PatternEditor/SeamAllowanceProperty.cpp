#include "PatternEditor/SeamAllowanceProperty.h"

#include "Common/BinaryFile.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TypedFile.h"
#include "PatternEditor/PuckeringProperty.h"
#include "PatternEditor/StitchPresetArchive.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace Tessaly {

namespace {

constexpr unsigned kFirstPresetFloatsVersion = 233;

} // namespace

SeamAllowanceProperty::SeamAllowanceProperty()
{
    type = kKind;
    puckeringProperty = std::make_unique<PuckeringProperty>();
    puckeringProperty->type = PuckeringProperty::kSeamAllowanceKind;
    puckeringProperty->presetIndex = 1;
}

SeamAllowanceProperty::~SeamAllowanceProperty() = default;

bool SeamAllowanceProperty::ReadRecord(FILE* file, const QString& folder, unsigned version)
{
    if (!ReadLengthPrefixedString(file, presetName) || !ReadI32(file, puckeringSetting)
        || !ReadLengthPrefixedString(file, presetText) || !ReadValues(file, presetValues))
        return false;
    if (version >= kFirstPresetFloatsVersion) {
        float flag = 0.0f;
        if (!ReadF32(file, presetFloatA) || !ReadF32(file, presetFloatB) || !ReadF32(file, flag))
            return false;
        presetFlag = flag == 1.0f;
    }
    puckeringProperty->type = PuckeringProperty::kSeamAllowanceKind;
    if (!puckeringProperty->ReadRecord(file, folder, version))
        return false;
    puckeringProperty->presetIndex = puckeringSetting;
    return true;
}

bool SeamAllowanceProperty::WriteRecord(FILE* file) const
{
    return WriteLengthPrefixedString(file, presetName) && WriteI32(file, puckeringSetting)
        && WriteLengthPrefixedString(file, presetText) && WriteValues(file, presetValues) && WriteF32(file, presetFloatA)
        && WriteF32(file, presetFloatB) && WriteF32(file, presetFlag ? 1.0f : 0.0f)
        && puckeringProperty->WriteRecord(file);
}

bool SeamAllowanceProperty::LoadFromFile(const QString& path)
{
    PresetArchive archive;
    if (!OpenPresetArchive(path, kSeamAllowancePresetKind,
                           QCoreApplication::translate("SeamAllowanceProperty",
                                                       "Failed to read the Seam Allowance preset. Unzip error."),
                           archive))
        return false;
    SeamAllowanceProperty read;
    if (!ReadPresetRecords(
            archive, QStringList { QStringLiteral(".sap.tmp") },
            QCoreApplication::translate("SeamAllowanceProperty", "The SAP file was made on the higher version of the software"),
            [&](FILE* file, unsigned version) {
                return read.ReadRecord(file, archive.folder, version);
            }))
        return false;
    presetName = QFileInfo(path).completeBaseName();
    puckeringSetting = read.puckeringSetting;
    presetText = read.presetText;
    std::copy(std::begin(read.presetValues), std::end(read.presetValues), std::begin(presetValues));
    presetFloatA = read.presetFloatA;
    presetFloatB = read.presetFloatB;
    presetFlag = read.presetFlag;
    puckeringProperty->CopyFrom(*read.puckeringProperty);
    puckeringProperty->type = PuckeringProperty::kSeamAllowanceKind;
    return true;
}

} // namespace Tessaly
