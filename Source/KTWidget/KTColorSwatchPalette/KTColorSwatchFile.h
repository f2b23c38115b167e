#pragma once
// Swatch files shared with other graphics programs: Adobe colour swatches (ACO, versions 1 and 2)
// and swatch exchange files (ASE) are read, ACO files are written.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

namespace Tessaly {

// One named colour of a palette; mark is the palettes' selected flag.
struct ColorSwatchEntry
{
    ColorSwatchEntry() = default;
    // Colour spaces: 0 and 7 RGB, 1 HSV, 2 CMYK, 8 grey; anything else gives white.
    ColorSwatchEntry(int colorSpace, int c1, int c2, int c3, int c4, const QString& name);

    QString name;
    QColor color;
    bool mark = false;
};

using ColorSwatchList = QList<ColorSwatchEntry*>;

// Deletes every entry and empties the list.
void DeleteSwatchEntries(ColorSwatchList& list);

class KTColorSwatchFileReader
{
public:
    KTColorSwatchFileReader() = default;
    virtual ~KTColorSwatchFileReader() = default;

    bool labFound = false;
    bool loaded = false;
    QString path;
    QString fileName;
    // In file order; the caller takes the entries over.
    ColorSwatchList swatches;
};

// Asks for an ACO or ASE file in the remembered palette folder and reads it.
void OpenSwatchFile(KTColorSwatchFileReader& reader);
// Reads one file. A file that cannot be read, or whose content is damaged anywhere, yields no
// swatches and leaves the loaded flag clear; an unknown extension loads nothing but counts as read.
void ReadSwatchFile(KTColorSwatchFileReader& reader, const QString& path);
// The swatches of ACO or ASE bytes; false (and nothing) when the bytes are damaged.
bool ParseAcoBytes(const QByteArray& bytes, ColorSwatchList& out, bool& labFound);
bool ParseAseBytes(const QByteArray& bytes, ColorSwatchList& out, bool& labFound);
// The ACO bytes of a list: a version 1 section followed by a version 2 section with names.
QByteArray MakeAcoBytes(const ColorSwatchList& swatches);

class KTColorSwatchFileSave
{
public:
    enum Status { Cancelled = 0, Written = 1, Failed = 2 };

    // Saves at once; an empty path asks for one.
    KTColorSwatchFileSave(const ColorSwatchList& swatches, const QString& path);
    virtual ~KTColorSwatchFileSave() = default;

    ColorSwatchList swatches;
    int status = Failed;
    QString path;

private:
    void Save();
};

} // namespace Tessaly
