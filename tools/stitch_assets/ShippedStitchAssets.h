#pragma once
// The stitch pictures and presets the program ships in Assets/Preset, made by make_stitch_assets
// and rebuilt by the tests that check the shipped files.

#include <QString>
#include <QStringList>

#include <memory>

namespace Tessaly {
class MultiStitchProperty;
class SeamAllowanceProperty;
class StitchProperty;
class TopStitchStyleProperty;
} // namespace Tessaly

namespace Tessaly::ShippedStitchAssets {

// Every picture below the asset folder's "Preset/", relative to the asset folder.
QStringList PicturePaths();
// Draws every picture into the asset folder; false when one cannot be written.
bool DrawPictures(const QString& assetFolder);

// The shipped presets by file (relative to the asset folder), as the generator builds them.
QStringList StitchPresetFiles();
QStringList MultiStitchPresetFiles();
QStringList StylePresetFiles();
QStringList SeamAllowancePresetFiles();
std::unique_ptr<StitchProperty> MakeStitchPreset(const QString& file);
std::unique_ptr<MultiStitchProperty> MakeMultiStitchPreset(const QString& file);
std::unique_ptr<TopStitchStyleProperty> MakeStylePreset(const QString& file);
std::unique_ptr<SeamAllowanceProperty> MakeSeamAllowancePreset(const QString& file);
// Writes a seam-allowance preset as the readers take it (the program itself never writes one).
bool SaveSeamAllowancePreset(const SeamAllowanceProperty& preset, const QString& path);

} // namespace Tessaly::ShippedStitchAssets
