// Draws the stitch pictures and writes the shipped stitch presets into the asset folder:
//   QT_QPA_PLATFORM=offscreen build/bin/make_stitch_assets [asset folder]
#include "ShippedStitchAssets.h"

#include "Common/AssetFolder.h"
#include "Common/FilePath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/SeamAllowanceProperty.h"
#include "PatternEditor/StitchProperty.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include <QGuiApplication>

#include <cstdio>

using namespace Tessaly;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString assets = argc > 1 ? QString::fromLocal8Bit(argv[1]) : GetAssetFolder();
    const QString folder = assets.endsWith(QLatin1Char('/')) ? assets : assets + QLatin1Char('/');
    bool ok = ShippedStitchAssets::DrawPictures(folder);
    TheLibrary().InitializeMembers();
    for (const QString& file : ShippedStitchAssets::StitchPresetFiles())
        ok = ShippedStitchAssets::MakeStitchPreset(file)->SavePreset(folder + file) && ok;
    for (const QString& file : ShippedStitchAssets::MultiStitchPresetFiles()) {
        CreateFolder(GetFolderPart(folder + file));
        ok = ShippedStitchAssets::MakeMultiStitchPreset(file)->SavePreset(folder + file) && ok;
    }
    for (const QString& file : ShippedStitchAssets::StylePresetFiles())
        ok = ShippedStitchAssets::MakeStylePreset(file)->SavePreset(folder + file) && ok;
    for (const QString& file : ShippedStitchAssets::SeamAllowancePresetFiles()) {
        CreateFolder(GetFolderPart(folder + file));
        ok = ShippedStitchAssets::SaveSeamAllowancePreset(*ShippedStitchAssets::MakeSeamAllowancePreset(file),
                                                          folder + file)
            && ok;
    }
    std::fprintf(stderr, ok ? "stitch assets written to %s\n" : "failed writing stitch assets to %s\n",
                 folder.toLocal8Bit().constData());
    TheLibrary().ReleaseAll();
    return ok ? 0 : 1;
}
