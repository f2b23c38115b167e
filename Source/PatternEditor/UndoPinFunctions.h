#pragma once
// Undo of the garment cloth's pin edits. Both commands exchange whole pin lists with the model,
// so that Redo is the same exchange as Undo.

#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/UndoFunctions.h"

#include <vector>

namespace Tessaly {

class Line;
class Pattern;

// Creating, toggling and removing pins on cloth vertices.
class UnReChangePinList : public UnReFunctionCloth
{
public:
    // Takes over the vectors. The pin lists hold, per pattern and per line, the list before the edit.
    UnReChangePinList(Editor2D* editor, std::vector<Pattern*> patterns, std::vector<Line*> lines,
                      std::vector<PinList> patternPinLists, std::vector<PinList> linePinLists,
                      Selection selectionBefore, Selection selectionAfter, PinList addedPins);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    void DumpDebug(FILE* file) override;

    std::vector<Pattern*> patterns;
    std::vector<Line*> lines;
    std::vector<PinList> patternPinLists;
    std::vector<PinList> linePinLists;
    Selection selectionBefore;
    Selection selectionAfter;
    // The pins the edit made. The pattern or line that made a pin keeps it in its own store and
    // deletes it with itself, so this list never owns them.
    PinList addedPins;

private:
    void Exchange(Editor2D* editor, const Selection& selection, int firstCheckLine);
};

// Removing all pins, or those of the selected patterns.
class UnReReleaseAllPins : public UnReFunctionCloth
{
public:
    UnReReleaseAllPins(Editor2D* editor, std::vector<Pattern*> patterns, std::vector<Line*> lines,
                       std::vector<PinList> patternPinLists, std::vector<PinList> linePinLists);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    void DumpDebug(FILE* file) override;

    std::vector<Pattern*> patterns;
    std::vector<Line*> lines;
    std::vector<PinList> patternPinLists;
    std::vector<PinList> linePinLists;
};

} // namespace Tessaly
