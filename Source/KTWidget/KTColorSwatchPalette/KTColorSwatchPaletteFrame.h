#pragma once
// The palette dialog's library of opened swatch palettes, one tab each; swatch list i of the dialog
// belongs to tab i.

#include <QWidget>

namespace Tessaly {

class KTColorPalette;
class KTTabWidget;

class KTColorSwatchPalette : public QWidget
{
    Q_OBJECT

public:
    explicit KTColorSwatchPalette(QWidget* parent);
    void RestyleChip(int index);
};

class KTColorSwatchPaletteFrame : public QWidget
{
    Q_OBJECT

public:
    explicit KTColorSwatchPaletteFrame(KTColorPalette* dialog);

    // The palette of the current tab, or null without one.
    KTColorSwatchPalette* GetCurrentPalette() const;
    int CurrentTabIndex() const;

    KTColorPalette* dialog = nullptr;
    KTTabWidget* tabs = nullptr;
};

} // namespace Tessaly
