#pragma once
// One save in a garment file's history: who saved, how many pieces, with which file and program
// version.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tessaly {

class ClothFileInfo
{
public:
    ClothFileInfo() = default;
    virtual ~ClothFileInfo() = default;
    ClothFileInfo(const ClothFileInfo&) = default;
    ClothFileInfo& operator=(const ClothFileInfo&) = default;

    QString GetAuthor() const { return author; }
    // The record's text as stored: pattern count, author, file version and program version, each
    // followed by a blank. The author is always written as "test", so no user name leaves the
    // machine; the record in memory keeps its own.
    QString RecordText() const;
    // One length-prefixed string; false when the write failed.
    bool Write(FILE* file) const;
    // A record written by Write; false when it is cut short or malformed.
    bool Read(FILE* file, unsigned fileVersion);

    QString author = QStringLiteral("test");
    int32_t patternCount = 0;
    int32_t legacyValueA = 0;
    int32_t legacyValueB = 0;
    int32_t fileVersion = 0;
    QString programVersion = QStringLiteral("0.0.0.0");
};

// The history at a save: the last record grows when the same user saves again, else a new record
// for the user (or "test") is appended. patternCount < 0 means there is no pattern editor.
void AddSaveToHistory(std::vector<ClothFileInfo>& history, const QString& userName, int patternCount,
                      const QString& programVersion);

} // namespace Tessaly
