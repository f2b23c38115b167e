#include "GuiBase/ClothFileInfo.h"

#include "Common/GarmentFileVersion.h"
#include "Common/LengthPrefixedString.h"
#include "Common/StringScrambler.h"

#include <QRegularExpression>
#include <cctype>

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
    if (!file)
        return false;
    const QString text = RecordText();
    QString scrambled;
    EncodeScrambledText(text + Md5HexOfText(text), scrambled);
    return WriteLengthPrefixedString(file, scrambled);
}

namespace {

// Old files before binary records keep a record as one word.
constexpr int kLastTextRecordVersion = 49;
// From this version on records are scrambled four digits per character.
constexpr unsigned kFirstWideScrambleVersion = 57;
// A record of this version holds nothing to read back.
constexpr unsigned kEmptyRecordVersion = 55;
constexpr unsigned kFirstCurrentFormVersion = 200;
constexpr unsigned kFirstCountedFormVersion = 58;
constexpr int kWordLimit = 1023;

// One whitespace-delimited word of at most kWordLimit bytes; a longer word is refused.
bool readWord(FILE* file, QString& word)
{
    QByteArray bytes;
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    while (c != EOF && !std::isspace(c)) {
        if (bytes.size() >= kWordLimit)
            return false;
        bytes.append(char(c));
        c = std::fgetc(file);
    }
    word = QString::fromLocal8Bit(bytes);
    return !bytes.isEmpty();
}

bool toInt(const QString& text, int32_t& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

QString latin1(const QString& text)
{
    return QString::fromLatin1(text.toLatin1());
}

} // namespace

bool ClothFileInfo::Read(FILE* file, unsigned version)
{
    if (!file)
        return false;
    QString stored;
    if (version > unsigned(kLastTextRecordVersion)) {
        if (!ReadLengthPrefixedString(file, stored))
            return false;
    } else if (!readWord(file, stored)) {
        return false;
    }
    if (version == kEmptyRecordVersion)
        return true;
    QString text;
    if (version >= kFirstWideScrambleVersion)
        DecodeScrambledText(stored, text);
    else
        DecodeScrambledBytes(stored, text);
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);

    int32_t count = 0;
    int32_t fileVer = 0;
    if (version >= kFirstCurrentFormVersion) {
        if (parts.size() < 5 || !toInt(parts[0], count) || !toInt(parts[2], fileVer))
            return false;
        const QString rebuilt
            = QStringLiteral("%1 %2 %3 %4 ").arg(count).arg(latin1(parts[1])).arg(fileVer).arg(latin1(parts[3]));
        if (parts[4] != Md5HexOfText(rebuilt))
            return false;
        patternCount = count;
        author = parts[1];
        fileVersion = fileVer;
        programVersion = parts[3];
        return true;
    }
    if (version >= kFirstCountedFormVersion) {
        int32_t number = 0;
        if (parts.size() >= 5) {
            if (!toInt(parts[0], count) || !toInt(parts[2], fileVer) || !toInt(parts[3], number))
                return false;
            const QString rebuilt
                = QStringLiteral("%1 %2 %3 %4 ").arg(count).arg(latin1(parts[1])).arg(fileVer).arg(number);
            if (parts[4] != Md5HexOfText(rebuilt))
                return false;
            author = parts[1];
        } else if (parts.size() == 4) {
            if (!toInt(parts[0], count) || !toInt(parts[1], fileVer) || !toInt(parts[2], number))
                return false;
            const QString rebuilt = QStringLiteral("%1  %2 %3 ").arg(count).arg(fileVer).arg(number);
            if (parts[3] != Md5HexOfText(rebuilt))
                return false;
        } else {
            return false;
        }
        patternCount = count;
        fileVersion = fileVer;
        programVersion = QString::number(number);
        return true;
    }
    if (version >= 56) {
        if (parts.size() < 3 || !toInt(parts[0], count))
            return false;
        const QString rebuilt = QStringLiteral("%1 %2 ").arg(count).arg(latin1(parts[1]));
        if (parts[2] != Md5HexOfText(rebuilt))
            return false;
        patternCount = count;
        author = parts[1];
        return true;
    }
    int32_t a = 0;
    int32_t b = 0;
    if (parts.size() < 8 || !toInt(parts[0], a) || !toInt(parts[1], b) || !toInt(parts[2], count))
        return false;
    const QString rebuilt = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 ")
                                .arg(a)
                                .arg(b)
                                .arg(count)
                                .arg(latin1(parts[3]), latin1(parts[4]), latin1(parts[5]), latin1(parts[6]));
    if (parts[7] != Md5HexOfText(rebuilt))
        return false;
    legacyValueA = a;
    legacyValueB = b;
    patternCount = count;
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
