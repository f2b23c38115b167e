#include "GuiBase/ClothFileInfo.h"

#include "Common/GarmentFileVersion.h"
#include "Common/LengthPrefixedString.h"

#include <QStringList>

namespace Tessaly {

QString ClothFileInfo::RecordText() const
{
    const QString version = programVersion.isEmpty() ? QStringLiteral("0.0.0.0") : programVersion;
    return QStringLiteral("%1 %2 %3 %4 ")
        .arg(patternCount)
        .arg(QString::fromLatin1(QStringLiteral("test").toLatin1()))
        .arg(fileVersion)
        .arg(version);
}

bool ClothFileInfo::Write(FILE* file) const
{
    return file && WriteLengthPrefixedString(file, RecordText());
}

bool ClothFileInfo::Read(FILE* file, unsigned version)
{
    if (version == 55)
        return true;
    QString text;
    if (!file || !ReadLengthPrefixedString(file, text))
        return false;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return false;
    bool countOk = false;
    bool versionOk = false;
    const int count = parts[0].toInt(&countOk);
    const int fileVer = parts[2].toInt(&versionOk);
    if (!countOk || !versionOk)
        return false;
    patternCount = count;
    author = parts[1];
    fileVersion = fileVer;
    programVersion = parts[3];
    return true;
}

void AddSaveToHistory(std::vector<ClothFileInfo>& history, const QString& userName, int patternCount,
                      const QString& programVersion)
{
    if (!history.empty() && history.back().author == userName) {
        if (patternCount >= 0)
            history.back().patternCount += patternCount;
        return;
    }
    ClothFileInfo record;
    record.author = userName.isEmpty() ? QStringLiteral("test") : userName;
    record.fileVersion = kGarmentFileVersion;
    record.programVersion = programVersion;
    record.patternCount = patternCount >= 0 ? patternCount : 1;
    history.push_back(record);
}

} // namespace Tessaly
