#include "Ingredient/Library.h"

#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"

#include <algorithm>

namespace Tessaly {

void Library::StoreColorwayPrintTextures()
{
    std::vector<PrintTexture*> prints;
    for (Pattern* pattern : patternList) {
        if (!pattern)
            continue;
        for (PrintTexture* print : pattern->printTextures)
            if (print)
                prints.push_back(print);
    }
    for (size_t c = 0; c < colorwayList.size(); ++c) {
        std::vector<ColorwayInfo*>& column = colorwayList[c].printTextures;
        column.clear();
        for (PrintTexture* print : prints) {
            const Fabric* fabric = print->fabric;
            if (!fabric || fabric->entries.empty()) {
                column.push_back(nullptr);
                continue;
            }
            KT_ASSERT(c < fabric->entries.size());
            column.push_back(c < fabric->entries.size() ? fabric->entries[c] : nullptr);
        }
    }
}

Fabric* Library::FindEquivalentFabric(const Fabric* fabric, const std::vector<Fabric*>& fabrics) const
{
    if (!fabric)
        return nullptr;
    for (Fabric* candidate : fabrics)
        if (candidate && candidate->IsVisible() && candidate->IsEquivalent(*fabric))
            return candidate;
    return nullptr;
}

QString Library::MakeDefaultName(int kind) const
{
    if (kind != 34)
        return QString();
    if (visibleFabricList.empty())
        return QStringLiteral("Default_Fabric");
    const QString prefix = QStringLiteral("FABRIC");
    int largest = 0;
    for (const Fabric* fabric : visibleFabricList) {
        if (!fabric || !fabric->IsVisible())
            continue;
        const QString first = fabric->name.section(QLatin1Char('_'), 0, 0);
        const QString second = fabric->name.section(QLatin1Char('_'), 1, 1);
        bool isNumber = false;
        const int number = second.toInt(&isNumber, 10);
        if (first == prefix && isNumber)
            largest = std::max(largest, number);
    }
    return prefix + QLatin1Char('_') + QString::number(largest + 1);
}

void Library::AddFabric(Fabric* fabric, bool undoable)
{
    KT_ASSERT(fabric);
    if (!fabric)
        return;
    fabricList.push_back(fabric);
    visibleFabricList.push_back(fabric);
    fabric->UpdatePreview();
    if (mainFrame)
        mainFrame->RefreshColorwayPanel();
    // The undoable form belongs to the fabric panel's commands.
    KT_ASSERT(!undoable);
}

} // namespace Tessaly
