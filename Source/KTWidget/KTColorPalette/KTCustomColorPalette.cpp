#include "KTWidget/KTColorPalette/KTCustomColorPalette.h"

#include "Common/AssetFolder.h"
#include "KTWidget/KTColorPalette/KTColorPalette.h"
#include "KTWidget/KTColorSwatchPalette/KTColorSwatchFile.h"
#include "KTWidget/KTColorSwatchPalette/KTColorSwatchPaletteFrame.h"

#include <QFileInfo>

namespace Tessaly {

KTCustomColorPalette::KTCustomColorPalette(KTColorPalette* owner)
    : QWidget(owner)
    , dialog(owner)
{
    setObjectName(QStringLiteral("KTCustomColorPalette"));
    LoadCustomColors();
}

void KTCustomColorPalette::LoadCustomColors()
{
    if (!dialog)
        return;
    DeleteSwatchEntries(dialog->customColors);
    const QString custom = KTColorPalette::CustomPaletteFolder() + QStringLiteral("Custom_Palette.aco");
    const QString shipped = GetAssetFolder() + QStringLiteral("Palette/Default_Palette.aco");
    for (const QString& path : { custom, shipped }) {
        if (!QFileInfo(path).isFile())
            continue;
        KTColorSwatchFileReader reader;
        ReadSwatchFile(reader, path);
        if (reader.loaded) {
            dialog->customColors = reader.swatches;
            return;
        }
        DeleteSwatchEntries(reader.swatches);
    }
}

void KTCustomColorPalette::RestyleChip(int)
{
}

void KTCustomColorPalette::MoveOrInsertChip(int targetIndex, int sourceIndex, int sourceKind)
{
    if (!dialog)
        return;
    ColorSwatchList& list = dialog->customColors;
    if (targetIndex < 0 || targetIndex > list.size())
        return;
    if (sourceKind == 0) {
        if (sourceIndex < 0 || sourceIndex >= list.size() || sourceIndex == targetIndex)
            return;
        list.move(sourceIndex, targetIndex < sourceIndex ? targetIndex : targetIndex - 1 < 0 ? 0 : targetIndex - 1);
        return;
    }
    if (!dialog->swatchLibrary)
        return;
    const int tab = dialog->swatchLibrary->CurrentTabIndex();
    if (tab < 0 || tab >= int(dialog->swatchLists.size()))
        return;
    const ColorSwatchList& source = dialog->swatchLists[size_t(tab)];
    if (sourceIndex < 0 || sourceIndex >= source.size() || !source.at(sourceIndex))
        return;
    const ColorSwatchEntry* from = source.at(sourceIndex);
    auto* copy = new ColorSwatchEntry(0, from->color.red(), from->color.green(), from->color.blue(), 0, from->name);
    list.insert(targetIndex, copy);
}

} // namespace Tessaly
