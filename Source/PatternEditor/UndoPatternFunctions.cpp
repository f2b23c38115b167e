#include "PatternEditor/UndoPatternFunctions.h"

#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/ParametricLine.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/SeamLineStitchPlacement.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <utility>

namespace Tessaly {

namespace {

// Only the entries change places: a live list keeps its owning flag and a snapshot never owns, so
// no element gets a second owner.
template<typename L> void swapEntries(L& live, L& snapshot)
{
    live.swap(snapshot);
}

Element* firstLiving(const Selection& selection)
{
    return selection.empty() ? nullptr : selection.front().GetElement();
}

// Drops the command's reference on each element; an element left without references and no
// longer listed by the live library is deleted here, since nothing else will.
template<typename T, typename L> bool listed(const L& list, const T* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

template<typename T, typename Listed> void releaseHeld(std::vector<T*>& held, bool deleteOrphans, Listed isListed)
{
    for (T* element : held) {
        if (!element)
            continue;
        element->MinusRefer();
        if (deleteOrphans && element->referCount == 0 && !isListed(element))
            delete element;
    }
    held.clear();
}

template<typename L> void deleteAll(L& list)
{
    for (auto*& element : list) {
        delete element;
        element = nullptr;
    }
    list.clear();
}

} // namespace

UnReChangePatternAndRelatedToPattern::UnReChangePatternAndRelatedToPattern(Editor2D* editor, PatternChangeRecord record)
    : UnReFunctionCloth(editor)
    , change(std::move(record))
{
    // The command's lists refer to the model's elements; ownership is decided by the command's state.
    change.ownedShapes.owns = change.ownedDummyShapes.owns = change.ownedPrintTextures.owns = false;
    change.addedFabrics.owns = change.addedTopStitchStyles.owns = false;
    change.fabricLibrary.owns = change.topStitchStyleLibrary.owns = false;
    change.buttonHeadStyleLibrary.owns = change.buttonHoleStyleLibrary.owns = false;
    change.contents.patterns.owns = change.contents.seamLinePairs.owns = false;

    MainFrameBase* frame = editor ? editor->mainFrame : nullptr;
    if (frame) {
        frame->AddToObjectBrowser(firstLiving(change.selectionAfter));
        for (const UndoShapePointLine& snapshot : change.shapeSnapshots)
            frame->ShowPropertiesOf(snapshot.shape);
    }
    for (Fabric* fabric : change.addedFabrics)
        if (fabric)
            fabric->PlusRefer();
    for (TopStitchStyleProperty* style : change.addedTopStitchStyles)
        if (style)
            style->PlusRefer();
}

UnReChangePatternAndRelatedToPattern::~UnReChangePatternAndRelatedToPattern()
{
    ktAssert(change.hierarchyBefore && change.hierarchyAfter, kUndoFunctionsSource, 12120);
    change.hierarchyBefore.reset();
    change.hierarchyAfter.reset();

    Library& library = TheLibrary();
    if (!done) {
        // Undone: the created items are out of the garment and belong to the command alone.
        change.addedItems.DeleteContents();
    } else {
        // Done: the removed items are out of the garment and belong to the command alone.
        change.removedItems.DeleteContents();
        deleteAll(change.ownedShapes);
        deleteAll(change.ownedDummyShapes);
        deleteAll(change.ownedPrintTextures);
    }
    releaseHeld(change.addedFabrics, !done, [&](const Fabric* fabric) {
        return listed(library.fabricList, fabric) || listed(library.visibleFabricList, fabric);
    });
    releaseHeld(change.addedTopStitchStyles, !done, [&](const TopStitchStyleProperty* style) {
        return listed(library.topStitchStyleLibrary, style)
            || (library.topStitchStyleStore && listed(*library.topStitchStyleStore, style));
    });
    // The snapshot lists never own: they name live elements.
    change.ownedShapes.clear();
    change.ownedDummyShapes.clear();
    change.ownedPrintTextures.clear();
}

void UnReChangePatternAndRelatedToPattern::Undo(Editor2D* editor)
{
    if (change.hierarchyBefore)
        change.hierarchyBefore->Restore();
    Exchange(editor, true);
    done = false;
}

void UnReChangePatternAndRelatedToPattern::Redo(Editor2D* editor)
{
    if (change.hierarchyAfter)
        change.hierarchyAfter->Restore();
    Exchange(editor, false);
    done = true;
}

void UnReChangePatternAndRelatedToPattern::Exchange(Editor2D* editor, bool undoing)
{
    Library& library = TheLibrary();
    // 1. The garment cloth's traces on the pieces that come and go.
    const auto forgetOtherCloth = [&](Pattern* pattern) {
        if (pattern && pattern->clothController != library.currentClothController)
            pattern->clothController = nullptr;
    };
    for (Pattern* pattern : change.addedItems.patterns) {
        if (!pattern)
            continue;
        if (undoing)
            pattern->ClearLineMeshPoints();
        else
            forgetOtherCloth(pattern);
    }
    for (Pattern* pattern : change.removedItems.patterns)
        forgetOtherCloth(pattern);

    // 2 to 4. Pairs and the garment contents.
    if (undoing) {
        change.pairsMade.ReleasePairs();
        change.pairsBroken.RestorePairs();
    }
    if (editor)
        ClothItems::Swap(change.contents, *editor);
    if (!undoing) {
        change.pairsMade.RestorePairs();
        change.pairsBroken.ReleasePairs();
    }

    // 7. The libraries, each with its owning flag.
    swapEntries(change.fabricLibrary, library.fabricList);
    swapEntries(change.topStitchStyleLibrary, library.topStitchStyleLibrary);
    swapEntries(change.buttonHeadStyleLibrary, library.buttonHeadStyleLibrary);
    swapEntries(change.buttonHoleStyleLibrary, library.buttonHoleStyleLibrary);

    // 8. Each piece's attached lists, and its notches when the outline still has as many lines.
    for (UndoPatternAndShape& snapshot : change.patternSnapshots) {
        Pattern* pattern = snapshot.pattern;
        if (!pattern)
            continue;
        swapEntries(pattern->internalShapes, snapshot.innerShapesBefore);
        swapEntries(pattern->printTextures, snapshot.printTexturesBefore);
        swapEntries(pattern->dummyShapes, snapshot.chalkShapesBefore);
        if (pattern->lines.size() == snapshot.notches.size())
            for (size_t i = 0; i < snapshot.notches.size(); ++i)
                if (pattern->lines[i])
                    std::swap(pattern->lines[i]->notches, snapshot.notches[i]);
    }

    // 9. Line ends: keep the live anchoring, write the stored one back.
    std::vector<ParametricLineForUndo> fresh;
    fresh.reserve(change.lineEnds.size());
    for (const ParametricLineForUndo& end : change.lineEnds)
        fresh.emplace_back(end.line);
    for (const ParametricLineForUndo& end : change.lineEnds)
        end.WriteBack();
    change.lineEnds = std::move(fresh);

    // 10. Outlines.
    for (UndoShapePointLine& snapshot : change.shapeSnapshots) {
        ExchangeShapeOutline(snapshot);
        for (UndoShapePointLine& child : snapshot.children)
            ExchangeShapeOutline(child);
    }

    // 11. Stitches along seams whose ends moved.
    if (!change.lineEnds.empty())
        for (SeamLinePair* pair : change.contents.seamLinePairs)
            if (pair)
                RefreshSeamLineStitches(*pair);

    // 12 and 13. The selection of the state now live.
    if (editor)
        editor->RefreshSizeList();
    DeselectAll();
    const Selection& selection = undoing ? change.selectionBefore : change.selectionAfter;
    for (const SelectedElement& record : selection)
        record.Restore();
    if (editor) {
        editor->NotifyClothChanged();
        if (editor->mainFrame)
            editor->mainFrame->AddToObjectBrowser(firstLiving(selection));
    }
}

void UnReChangePatternAndRelatedToPattern::ExchangeShapeOutline(UndoShapePointLine& snapshot)
{
    Shape2D* shape = snapshot.shape;
    if (!shape)
        return;
    std::swap(static_cast<std::vector<Line*>&>(shape->lines), static_cast<std::vector<Line*>&>(snapshot.lines));
    std::swap(shape->lines.outlineLength, snapshot.lines.outlineLength);
    std::swap(shape->lines.pointChainLength, snapshot.lines.pointChainLength);
    swapEntries(shape->points, snapshot.points);
    swapEntries(shape->topStitches, snapshot.thickLines);
    for (size_t i = 0; i < shape->lines.size(); ++i) {
        Line* line = shape->lines[i];
        if (!line)
            continue;
        const auto record = std::find_if(snapshot.linePoints.begin(), snapshot.linePoints.end(),
                                         [i](const UndoLinePoint& entry) { return entry.lineIndex == int32_t(i); });
        if (record == snapshot.linePoints.end())
            continue;
        swapEntries(line->curvePoints, record->linePoints);
        std::swap(line->startPoint, record->startPoint);
        std::swap(line->endPoint, record->endPoint);
        line->curvePoints.owns = false;
        line->UpdateSamples();
    }
    shape->UpdateGeometry(true);
}

int UnReChangePatternAndRelatedToPattern::PrepareSync()
{
    const auto raise = [](Shape2D* shape) {
        if (shape)
            shape->RaiseUpdateLevel(5);
    };
    for (const ClothItems* items : { &change.addedItems, &change.removedItems }) {
        for (Pattern* pattern : items->patterns)
            raise(pattern);
        for (SeamLinePair* pair : items->seamLinePairs)
            if (pair) {
                raise(pair->firstSeamLine.shape);
                raise(pair->secondSeamLine.shape);
            }
    }
    for (const UndoPatternAndShape& snapshot : change.patternSnapshots)
        raise(snapshot.pattern);
    for (const UndoShapePointLine& snapshot : change.shapeSnapshots)
        raise(snapshot.shape);
    return GetSyncLevel();
}

void UnReChangePatternAndRelatedToPattern::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
}

} // namespace Tessaly
