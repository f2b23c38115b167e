#pragma once
// The user's own colours in the palette dialog. Here it keeps the dialog's custom colour list filled
// from "Custom_Palette.aco" (or the shipped default palette), so closing the dialog writes back what
// the user had; the chip grid and its tools build on this.

#include <QWidget>

namespace Tessaly {

class KTColorPalette;

// 0 thumbnails, 1 list, 2 small list.
enum PaletteDisplayMode : int { Thumbnails = 0, List = 1, SmallList = 2 };

class KTCustomColorPalette : public QWidget
{
    Q_OBJECT

public:
    explicit KTCustomColorPalette(KTColorPalette* dialog);

    // Reads the custom palette file, else the shipped default palette, into the dialog's list.
    void LoadCustomColors();
    void RestyleChip(int index);
    void MoveOrInsertChip(int targetIndex, int sourceIndex, int sourceKind);

    KTColorPalette* dialog = nullptr;
    float zoom = 1.0f;
    int displayMode = Thumbnails;
};

} // namespace Tessaly
