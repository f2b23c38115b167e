#include "PatternEditor/UndoPinFunctions.h"

#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"

#include <utility>

namespace Tessaly {

namespace {

// Pointers and owns flag change places; ownership travels with the pins.
void ExchangePinList(PinList& model, PinList& recorded)
{
    static_cast<std::vector<Pin*>&>(model).swap(static_cast<std::vector<Pin*>&>(recorded));
    std::swap(model.owns, recorded.owns);
}

void ExchangePinLists(std::vector<Pattern*>& patterns, std::vector<PinList>& patternLists, std::vector<Line*>& lines,
                      std::vector<PinList>& lineLists)
{
    for (size_t j = 0; j < patterns.size() && j < patternLists.size(); ++j)
        if (patterns[j])
            ExchangePinList(patterns[j]->pins, patternLists[j]);
    for (size_t k = 0; k < lines.size() && k < lineLists.size(); ++k)
        if (lines[k])
            ExchangePinList(lines[k]->pins, lineLists[k]);
}

void UpdateClothPinFlags()
{
    if (ClothController* cloth = TheLibrary().currentClothController)
        cloth->UpdatePinFlags();
}

} // namespace

// ---- UnReChangePinList ----

UnReChangePinList::UnReChangePinList(Editor2D* editor, std::vector<Pattern*> patternsIn, std::vector<Line*> linesIn,
                                     std::vector<PinList> patternPinListsIn, std::vector<PinList> linePinListsIn,
                                     Selection before, Selection after, PinList added)
    : UnReFunctionCloth(editor)
    , patterns(std::move(patternsIn))
    , lines(std::move(linesIn))
    , patternPinLists(std::move(patternPinListsIn))
    , linePinLists(std::move(linePinListsIn))
    , selectionBefore(std::move(before))
    , selectionAfter(std::move(after))
    , addedPins(std::move(added))
{
    addedPins.owns = false;
}

void UnReChangePinList::Exchange(Editor2D* editor, const Selection& selection, int firstCheckLine)
{
    ktAssert(patternPinLists.size() == patterns.size(), kUndoFunctionsSource, firstCheckLine);
    ktAssert(linePinLists.size() == lines.size(), kUndoFunctionsSource, firstCheckLine + 1);
    ExchangePinLists(patterns, patternPinLists, lines, linePinLists);
    for (Pattern* pattern : patterns)
        if (pattern) {
            pattern->AttachPinsToMesh(pattern->GetWorldMatrix());
            pattern->UpdatePinVertexMarks();
        }
    UpdateClothPinFlags();

    DeselectAll();
    for (const SelectedElement& record : selection)
        record.Restore();
    if (editor)
        editor->NotifyClothChanged();

    MainFrameBase* frame = editor ? editor->mainFrame : nullptr;
    if (!frame)
        return;
    if (!selection.empty())
        frame->UpdatePropertyWidget(selection.front().GetElement());
    else
        frame->ShowPropertiesOfList(nullptr);
}

void UnReChangePinList::Undo(Editor2D* editor)
{
    Exchange(editor, selectionBefore, 1039);
}

void UnReChangePinList::Redo(Editor2D* editor)
{
    Exchange(editor, selectionAfter, 1097);
}

void UnReChangePinList::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
    if (!file)
        return;
    std::fprintf(file,
                 "- patternList size : %d, lineList size : %d, prePatternPinList size : %d, preLinePinList.size : %d, "
                 "BeforeSelectedElement size : %d, AfterSelectedElement size : %d, addedPinList size : %d \n",
                 int(patterns.size()), int(lines.size()), int(patternPinLists.size()), int(linePinLists.size()),
                 int(selectionBefore.size()), int(selectionAfter.size()), int(addedPins.size()));
}

// ---- UnReReleaseAllPins ----

UnReReleaseAllPins::UnReReleaseAllPins(Editor2D* editor, std::vector<Pattern*> patternsIn, std::vector<Line*> linesIn,
                                       std::vector<PinList> patternPinListsIn, std::vector<PinList> linePinListsIn)
    : UnReFunctionCloth(editor)
    , patterns(std::move(patternsIn))
    , lines(std::move(linesIn))
    , patternPinLists(std::move(patternPinListsIn))
    , linePinLists(std::move(linePinListsIn))
{ }

void UnReReleaseAllPins::Undo(Editor2D*)
{
    ExchangePinLists(patterns, patternPinLists, lines, linePinLists);
    UpdateClothPinFlags();
}

void UnReReleaseAllPins::Redo(Editor2D* editor)
{
    Undo(editor);
}

void UnReReleaseAllPins::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
    if (!file)
        return;
    std::fprintf(
        file, "- patternList size : %d, lineList size : %d, prePatternPinList size : %d, preLinePinList.size : %d \n",
        int(patterns.size()), int(lines.size()), int(patternPinLists.size()), int(linePinLists.size()));
}

} // namespace Tessaly
