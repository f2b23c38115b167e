#include "KTWidget/KTColorSwatchPalette/KTColorSwatchPaletteFrame.h"

#include "KTWidget/KTColorPalette/KTColorPalette.h"
#include "KTWidget/KTTabWidget.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace Tessaly {

KTColorSwatchPalette::KTColorSwatchPalette(QWidget* parent)
    : QWidget(parent)
{
}

void KTColorSwatchPalette::RestyleChip(int)
{
}

KTColorSwatchPaletteFrame::KTColorSwatchPaletteFrame(KTColorPalette* owner)
    : QWidget(owner)
    , dialog(owner)
{
    setObjectName(QStringLiteral("KTColorSwatchPaletteFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs = new KTTabWidget(true);
    layout->addWidget(tabs);
}

KTColorSwatchPalette* KTColorSwatchPaletteFrame::GetCurrentPalette() const
{
    return tabs ? qobject_cast<KTColorSwatchPalette*>(tabs->tabWidget->currentWidget()) : nullptr;
}

int KTColorSwatchPaletteFrame::CurrentTabIndex() const
{
    if (!GetCurrentPalette())
        return -1;
    return tabs->tabWidget->currentIndex();
}

} // namespace Tessaly
