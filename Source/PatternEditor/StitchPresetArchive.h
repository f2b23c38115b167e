#pragma once
// What the stitch-family preset files share: a typed file whose body is a zip archive of one
// record file and the pictures it names. Opening unpacks into a fresh folder of the process's
// working folder; saving writes the record and the archive in the temporary folder and renames
// the typed file into place. Also the pictures' loader and the names records may give.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>

namespace Tessaly {

// Typed-file kinds of the presets.
inline constexpr int kStitchPresetKind = 15; // "STP"
inline constexpr int kSewingStylePresetKind = 17; // "SEW"
inline constexpr int kSeamAllowancePresetKind = 18; // "SAP"
inline constexpr int kMultiStitchPresetKind = 19; // "MSTP"

// The record version the preset writers give, and the first one they refuse.
inline constexpr int32_t kStitchPresetVersion = 274;
// Records of headerless (old) stitch presets carry no version and read as this one.
inline constexpr int32_t kHeaderlessStitchRecordVersion = 83;

// The text of a damaged record or a file without one.
QString CorruptedPresetMessage();

struct PresetArchive
{
    bool headerRecognised = false;
    // Extracted files in extraction order, and the fresh folder (ending in "/") holding them.
    QStringList extracted;
    QString folder;
};

// Opens a preset file: its typed body (or the whole file, when headerless) as a zip or a gzip
// stream of one, unpacked into a fresh folder. False with the user told why: a file that cannot
// be read, a body that cannot be extracted, or an archive that cannot be unpacked (reported with
// "W14009" after unzipFailureText).
bool OpenPresetArchive(const QString& path, int kind, const QString& unzipFailureText, PresetArchive& out);

// Reads every extracted member ending in one of the endings (without regard to case): its version
// (`headerlessVersion` without reading, when the archive had no recognised header and that is not
// negative), refused above kStitchPresetVersion with newerText, then its record through readRecord.
// False with the user told when a member is damaged or newer, or none was read.
bool ReadPresetRecords(const PresetArchive& archive, const QStringList& endings, const QString& newerText,
                       const std::function<bool(FILE*, unsigned)>& readRecord, int32_t headerlessVersion = -1);

// The first extracted file whose name ends in one of the endings (without regard to case).
QString FindExtractedFile(const QStringList& extracted, const QStringList& endings);

// Writes a preset: the record file (in a fresh temporary folder, under recordName) through
// writeRecord, then the archive of it and of those members that exist, then the typed file with
// the thumbnail. The record file and the archive are removed whatever happens. On failure the
// target is unchanged and the step is told.
enum class PresetSaveResult { Saved, RecordFailed, ZipFailed, WriteFailed };
PresetSaveResult SavePresetArchive(const QString& path, int kind, const QString& recordName,
                                   const std::function<bool(FILE*)>& writeRecord, const std::set<QString>& members,
                                   const QPixmap& thumbnail);

// A name read from a record as a bare file name: the last section after "/" or "\"; empty when
// nothing usable remains ("", ".", "..").
QString BareFileName(const QString& recorded);
// The file of that bare name in the folder, else among the shipped stitch pictures; empty when
// found nowhere.
QString ResolveStitchImageName(const QString& recorded, const QString& folder);

// The shipped asset file at a relative "Preset/..." path.
QString StitchAssetPath(const QString& relative);


} // namespace Tessaly

namespace Tessaly {
class Material;
class Texture;
// Loads the picture into a new colour texture of the Library's texture list; null when it cannot be loaded.
Texture* AddLibraryTexture(const QString& path);
// The material's colour texture, or null.
Texture* ColorTextureOf(const Material* material);
// The file of the material's last texture, or empty.
QString LastTextureFilePath(const Material* material);
} // namespace Tessaly
