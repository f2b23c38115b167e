// Recording new garment items: they enter the live garment and the change becomes one command.

#include "PatternEditor/Editor2D.h"

#include "Cloth/Trim/ButtonArbiter.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Basting.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoPatternFunctions.h"

#include <algorithm>

namespace Tessaly {

namespace {

// A snapshot names the live list's elements and never owns them.
template<typename L> L snapshotOf(const L& live)
{
    L copy;
    static_cast<std::vector<typename L::value_type>&>(copy) = live;
    copy.owns = false;
    return copy;
}

} // namespace

void Editor2D::RecordPatternChange(const ClothItems& items, const FabricLibrary& fabrics,
                                   const TopStitchStylePropertyLibrary& topStitchStyles,
                                   const SymmetricPairList& pairsMade, bool select, UnReMultipleOperations* composite)
{
    Library& library = TheLibrary();
    PatternChangeRecord change;
    library.CollectSelectedElements(change.selectionBefore);
    DeselectAll();

    change.contents.Copy(*this);
    change.contents.patterns.owns = change.contents.seamLinePairs.owns = false;
    change.fabricLibrary = snapshotOf(library.fabricList);
    change.topStitchStyleLibrary = snapshotOf(library.topStitchStyleLibrary);
    change.buttonHeadStyleLibrary = snapshotOf(library.buttonHeadStyleLibrary);
    change.buttonHoleStyleLibrary = snapshotOf(library.buttonHoleStyleLibrary);
    change.hierarchyBefore = std::make_unique<HierarchyDeposit>(this);

    for (Pattern* pattern : items.patterns) {
        if (!pattern)
            continue;
        patterns.push_back(pattern);
        library.AddPattern(pattern);
        pattern->PlusRefer();
        AddChild(pattern);
        if (select)
            pattern->SelectWithoutTwin();
    }
    for (SeamLinePair* pair : items.seamLinePairs) {
        if (!pair)
            continue;
        if (select)
            pair->Select();
        seamLinePairs.push_back(pair);
        library.seamLinePairList.push_back(pair);
        pair->PlusRefer();
    }
    subLayers.insert(subLayers.end(), items.subLayers.begin(), items.subLayers.end());
    pipings.insert(pipings.end(), items.pipings.begin(), items.pipings.end());
    for (Basting* tack : items.bastings) {
        if (!tack)
            continue;
        bastings.push_back(tack);
        if (select)
            tack->Select();
    }
    buttonLinks.insert(buttonLinks.end(), items.buttonLinks.begin(), items.buttonLinks.end());
    for (Fabric* fabric : fabrics)
        if (fabric)
            library.AddFabric(fabric, false);
    for (TopStitchStyleProperty* style : topStitchStyles)
        if (style)
            library.topStitchStyleLibrary.push_back(style);

    change.hierarchyAfter = std::make_unique<HierarchyDeposit>(this);
    library.CollectSelectedElements(change.selectionAfter);

    change.addedItems.Copy(items);
    change.addedItems.patterns.owns = change.addedItems.seamLinePairs.owns = false;
    change.addedFabrics = snapshotOf(fabrics);
    change.addedTopStitchStyles = snapshotOf(topStitchStyles);
    change.pairsMade = pairsMade;
    auto command = std::make_unique<UnReChangePatternAndRelatedToPattern>(this, std::move(change));
    if (composite)
        composite->Append(std::move(command));
    else
        AddUndo(std::move(command));

    FitSelectionToSelected();
}

void Editor2D::RecordSinglePatternChange(Pattern* pattern, bool select, UnReMultipleOperations* composite)
{
    ClothItems items;
    items.patterns.push_back(pattern);
    RecordPatternChange(items, FabricLibrary(), TopStitchStylePropertyLibrary(), SymmetricPairList(), select,
                        composite);
}

void Editor2D::RecordPatternListChange(const PatternList& list, bool select, UnReMultipleOperations* composite)
{
    ClothItems items;
    items.patterns.Assign(list);
    // Assign takes no references: the recording takes its own.
    RecordPatternChange(items, FabricLibrary(), TopStitchStylePropertyLibrary(), SymmetricPairList(), select,
                        composite);
}

void Editor2D::RecordTackAdded(Basting* tack)
{
    ClothItems items;
    items.bastings.push_back(tack);
    RecordPatternChange(items, FabricLibrary(), TopStitchStylePropertyLibrary(), SymmetricPairList(), true, nullptr);
}

void Editor2D::RecordButtonFasteningAdded(ButtonArbiter* fastening)
{
    ClothItems items;
    items.buttonLinks.push_back(fastening);
    RecordPatternChange(items, FabricLibrary(), TopStitchStylePropertyLibrary(), SymmetricPairList(), true, nullptr);
}

void Editor2D::FitSelectionToSelected()
{
    std::vector<Shape2D*> selected;
    CollectSelected(selected, false);
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [](Shape2D* shape) { return dynamic_cast<CurvedPattern*>(shape) != nullptr; }),
                   selected.end());
    selectionBounds = BoundingRectangle();
    if (selected.empty()) {
        pivot = pivotStart = Vector2 {};
        return;
    }
    selectionBounds.FitShapes(selected);
    pivot = { (selectionBounds.minX + selectionBounds.maxX) / 2.0f,
              (selectionBounds.minY + selectionBounds.maxY) / 2.0f };
    pivotStart = pivot;
}

} // namespace Tessaly
