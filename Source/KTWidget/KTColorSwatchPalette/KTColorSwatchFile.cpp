#include "KTWidget/KTColorSwatchPalette/KTColorSwatchFile.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/FileDialog.h"
#include "Common/FilePath.h"
#include "Common/SaveFile.h"
#include "Common/TempFolder.h"
#include "GuiBase/MainFrameBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdint>
#include <cstring>

namespace Tessaly {

namespace {

// Far more than any palette; a larger file is not a swatch file.
constexpr qint64 maxSwatchFileSize = 16 * 1024 * 1024;

// Big-endian reads that fail, instead of running past the end, on a cut-short input.
class BigEndianCursor
{
public:
    explicit BigEndianCursor(const QByteArray& bytes)
        : data(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , size(bytes.size())
    {
    }

    qint64 Left() const { return size - position; }
    bool Seek(qint64 offset)
    {
        if (offset < 0 || offset > size)
            return false;
        position = offset;
        return true;
    }
    bool Skip(qint64 count) { return count >= 0 && count <= Left() && Seek(position + count); }
    bool U16(std::uint16_t& value)
    {
        if (Left() < 2)
            return false;
        value = std::uint16_t(data[position] << 8 | data[position + 1]);
        position += 2;
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        if (Left() < 4)
            return false;
        value = std::uint32_t(data[position]) << 24 | std::uint32_t(data[position + 1]) << 16
            | std::uint32_t(data[position + 2]) << 8 | std::uint32_t(data[position + 3]);
        position += 4;
        return true;
    }
    bool F32(float& value)
    {
        std::uint32_t bits = 0;
        if (!U32(bits))
            return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool Byte(unsigned char& value)
    {
        if (Left() < 1)
            return false;
        value = data[position++];
        return true;
    }
    // count UTF-16 units; the name ends at the first zero unit.
    bool Utf16Name(std::uint32_t count, QString& name)
    {
        if (qint64(count) * 2 > Left())
            return false;
        name.clear();
        bool ended = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t unit = 0;
            U16(unit);
            if (unit == 0)
                ended = true;
            if (!ended)
                name.append(QChar(char16_t(unit)));
        }
        return true;
    }

private:
    const unsigned char* data;
    qint64 size;
    qint64 position = 0;
};

QString Tr(const char* text)
{
    return QCoreApplication::translate("KTColorSwatchFile", text);
}

QString DefaultPaletteFolder()
{
    return GetAssetFolder() + QStringLiteral("Palette/");
}

void AppendAcoRecord(int code, int w, int x, int y, int z, const QString& name, ColorSwatchList& out, bool& labFound)
{
    switch (code) {
    case 0:
        out.append(new ColorSwatchEntry(0, w / 257, x / 257, y / 257, 0, name));
        break;
    case 1:
        out.append(new ColorSwatchEntry(1, w / 183, x / 257, y / 257, 0, name));
        break;
    case 2:
        out.append(new ColorSwatchEntry(2, 255 - w / 257, 255 - x / 257, 255 - y / 257, 255 - z / 257, name));
        break;
    case 8:
        out.append(new ColorSwatchEntry(8, (10000 - w) * 255 / 10000, 0, 0, 0, name));
        break;
    case 7:
        labFound = true;
        break;
    default:
        break;
    }
}

bool ReadAcoRecords(BigEndianCursor& in, int count, bool withNames, ColorSwatchList& out, bool& labFound)
{
    // Each record holds at least 10 bytes (and a name length in version 2): a count beyond the
    // bytes left is a damaged file.
    const qint64 minimum = withNames ? 14 : 10;
    if (qint64(count) * minimum > in.Left())
        return false;
    for (int i = 0; i < count; ++i) {
        std::uint16_t code = 0, w = 0, x = 0, y = 0, z = 0;
        if (!in.U16(code) || !in.U16(w) || !in.U16(x) || !in.U16(y) || !in.U16(z))
            return false;
        QString name;
        if (withNames) {
            std::uint32_t length = 0;
            if (!in.U32(length) || !in.Utf16Name(length, name))
                return false;
        }
        AppendAcoRecord(code, w, x, y, z, name, out, labFound);
    }
    return true;
}

} // namespace

ColorSwatchEntry::ColorSwatchEntry(int colorSpace, int c1, int c2, int c3, int c4, const QString& entryName)
    : name(entryName)
{
    switch (colorSpace) {
    case 0:
    case 7:
        color.setRgb(c1, c2, c3);
        break;
    case 1:
        color.setHsv(c1, c2, c3);
        break;
    case 2:
        color.setCmyk(c1, c2, c3, c4);
        break;
    case 8:
        color.setRgb(c1, c1, c1);
        break;
    default:
        color.setRgb(255, 255, 255);
        break;
    }
}

void DeleteSwatchEntries(ColorSwatchList& list)
{
    for (ColorSwatchEntry*& entry : list) {
        delete entry;
        entry = nullptr;
    }
    list.clear();
}

bool ParseAcoBytes(const QByteArray& bytes, ColorSwatchList& out, bool& labFound)
{
    ColorSwatchList read;
    bool lab = false;
    BigEndianCursor in(bytes);
    std::uint16_t version = 0, count = 0;
    bool ok = in.U16(version) && in.U16(count);
    if (ok && version == 1) {
        std::uint16_t next = 0;
        const bool sectionComplete = in.Skip(qint64(count) * 10);
        // A single byte after the first section is a second section cut short.
        if (sectionComplete && in.Left() == 1) {
            ok = false;
        } else if (sectionComplete && in.U16(next) && next == 2) {
            std::uint16_t secondCount = 0;
            ok = in.U16(secondCount) && ReadAcoRecords(in, count, true, read, lab);
        } else {
            ok = in.Seek(4) && ReadAcoRecords(in, count, false, read, lab);
        }
    } else if (ok && version == 2) {
        ok = ReadAcoRecords(in, count, true, read, lab);
    } else {
        ok = false;
    }
    if (!ok) {
        DeleteSwatchEntries(read);
        return false;
    }
    labFound = labFound || lab;
    out.append(read);
    return true;
}

bool ParseAseBytes(const QByteArray& bytes, ColorSwatchList& out, bool& labFound)
{
    ColorSwatchList read;
    bool lab = false;
    BigEndianCursor in(bytes);
    std::uint32_t blocks = 0;
    bool ok = in.Skip(8) && in.U32(blocks);
    // Every block takes at least six bytes.
    if (ok && !(blocks & 0x80000000u) && blocks != 0 && qint64(blocks) * 6 > in.Left())
        ok = false;
    if (ok && !(blocks & 0x80000000u)) {
        for (std::uint32_t b = 0; ok && b < blocks; ++b) {
            std::uint16_t type = 0, lengthHigh = 0, lengthLow = 0;
            ok = in.U16(type) && in.U16(lengthHigh) && in.U16(lengthLow);
            if (!ok)
                break;
            const qint64 length = qint64(lengthHigh) << 16 | lengthLow;
            if (type == 0xC001) {
                ok = in.Skip(lengthLow);
            } else if (type == 0xC002) {
                // the low half of the length was the whole body
            } else if (type == 0x0001) {
                std::uint16_t nameLength = 0;
                QString name;
                unsigned char model[4] = {};
                ok = in.U16(nameLength) && in.Utf16Name(nameLength, name) && in.Byte(model[0]) && in.Byte(model[1])
                    && in.Byte(model[2]) && in.Byte(model[3]);
                if (!ok)
                    break;
                if (model[0] == 0x52) {
                    float r = 0, g = 0, bl = 0;
                    ok = in.F32(r) && in.F32(g) && in.F32(bl);
                    if (ok)
                        read.append(new ColorSwatchEntry(0, int(r * 255), int(g * 255), int(bl * 255), 0, name));
                } else if (model[0] == 0x43) {
                    float c = 0, m = 0, y = 0, k = 0;
                    ok = in.F32(c) && in.F32(m) && in.F32(y) && in.F32(k);
                    if (ok)
                        read.append(
                            new ColorSwatchEntry(2, int(c * 255), int(m * 255), int(y * 255), int(k * 255), name));
                } else if (model[0] == 0x4C) {
                    ok = in.Skip(12);
                    lab = true;
                } else {
                    // Grey and unknown models: the block's own length says how far the block reaches;
                    // its start was six bytes before the name length.
                    ok = false;
                }
                std::uint16_t colorType = 0;
                ok = ok && in.U16(colorType);
            } else {
                // Blocks of other types are not skipped by the format's readers: refuse the rest.
                ok = false;
            }
            Q_UNUSED(length);
        }
    }
    if (!ok) {
        DeleteSwatchEntries(read);
        return false;
    }
    labFound = labFound || lab;
    out.append(read);
    return true;
}

void ReadSwatchFile(KTColorSwatchFileReader& reader, const QString& path)
{
    if (path.isEmpty())
        return;
    reader.loaded = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    reader.path = path;
    reader.fileName = QFileInfo(path).fileName();
    const QString extension = reader.fileName.mid(reader.fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    bool ok = true;
    if (extension == QLatin1String("aco") || extension == QLatin1String("ase")) {
        if (file.size() > maxSwatchFileSize)
            return;
        const QByteArray bytes = file.readAll();
        if (bytes.size() != file.size())
            return;
        ok = extension == QLatin1String("aco") ? ParseAcoBytes(bytes, reader.swatches, reader.labFound)
                                               : ParseAseBytes(bytes, reader.swatches, reader.labFound);
    }
    file.close();
    reader.loaded = ok;
}

void OpenSwatchFile(KTColorSwatchFileReader& reader)
{
    if (g_mainFrame) {
        g_mainFrame->CancelCurrentActions();
        g_mainFrame->Pause3DViewTimer();
    }
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    QString folder = settings.value(QStringLiteral("CurrentPaletteFolderPath")).toString();
    if (folder.isEmpty())
        folder = DefaultPaletteFolder();
    const QString chosen =
        OpenFileDialog(nullptr, Tr("Open File"), folder, QStringLiteral("Palette Files (*.aco *.ase)"));
    if (!chosen.isEmpty()) {
        ReadSwatchFile(reader, chosen);
        folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    } else {
        reader.loaded = false;
        folder = DefaultPaletteFolder();
    }
    settings.setValue(QStringLiteral("CurrentPaletteFolderPath"), folder);
    if (g_mainFrame) {
        g_mainFrame->CancelCurrentActions();
        g_mainFrame->Resume3DViewTimer();
    }
}

QByteArray MakeAcoBytes(const ColorSwatchList& swatches)
{
    QByteArray out;
    auto u16 = [&out](int v) {
        out.append(char((v >> 8) & 0xFF));
        out.append(char(v & 0xFF));
    };
    auto u32 = [&out](std::uint32_t v) {
        out.append(char((v >> 24) & 0xFF));
        out.append(char((v >> 16) & 0xFF));
        out.append(char((v >> 8) & 0xFF));
        out.append(char(v & 0xFF));
    };
    const int count = int(swatches.size()) & 0xFFFF;
    auto record = [&](const ColorSwatchEntry* entry) {
        const QColor c = entry ? entry->color.toRgb() : QColor(Qt::white);
        u16(0);
        u16(c.red() * 257);
        u16(c.green() * 257);
        u16(c.blue() * 257);
        u16(0);
    };
    u16(1);
    u16(count);
    for (const ColorSwatchEntry* entry : swatches)
        record(entry);
    u16(2);
    u16(count);
    for (const ColorSwatchEntry* entry : swatches) {
        record(entry);
        const QString name = entry ? entry->name : QString();
        u32(std::uint32_t(name.size() + 1));
        for (QChar ch : name)
            u16(ch.unicode());
        u16(0);
    }
    return out;
}

KTColorSwatchFileSave::KTColorSwatchFileSave(const ColorSwatchList& list, const QString& target)
    : swatches(list)
    , status(Failed)
    , path(target)
{
    Save();
}

void KTColorSwatchFileSave::Save()
{
    if (g_mainFrame) {
        g_mainFrame->CancelCurrentActions();
        g_mainFrame->Pause3DViewTimer();
    }
    auto resume = [] {
        if (g_mainFrame) {
            g_mainFrame->CancelCurrentActions();
            g_mainFrame->Resume3DViewTimer();
        }
    };
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    QString folder;
    if (path.isEmpty()) {
        folder = settings.value(QStringLiteral("CurrentPaletteFolderPath")).toString();
        if (folder.isEmpty())
            folder = DefaultPaletteFolder();
        path = GetSaveFileNameWithExtension(nullptr, Tr("Save Palette"), folder, Tr("Palette Files (*.aco)"),
                                            { QStringLiteral("aco") });
        if (path.isEmpty()) {
            status = Cancelled;
            resume();
            return;
        }
        settings.setValue(QStringLiteral("CurrentPaletteFolderPath"), GetFolderOfFile(path));
    }
    folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    QString log;
    if (QDir(folder).exists() && TestReadWrite(folder, log) && SaveFileContents(path, MakeAcoBytes(swatches)))
        status = Written;
    resume();
}

} // namespace Tessaly
