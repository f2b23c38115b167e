#include "PatternEditor/UndoFunctions.h"

#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Element.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"

namespace Tessaly {

namespace {

// The property panel shows what is selected now.
void ShowSelection(Editor2D* editor, const Selection& selection)
{
    MainFrameBase* frame = editor && editor->mainFrame ? editor->mainFrame : g_mainFrame;
    if (!frame)
        return;
    std::vector<Element*> shown;
    for (const SelectedElement& entry : selection)
        if (Element* element = entry.GetElement())
            shown.push_back(element);
    frame->ShowPropertiesOfList(shown.empty() ? nullptr : &shown);
}

} // namespace

UnReSelection::UnReSelection(Editor2D* editor, const Selection& before, const Selection& after)
    : UnReFunctionCloth(editor)
    , selectionBefore(before)
    , selectionAfter(after)
{
    if (editor)
        editor->NotifyClothChanged();
    ShowSelection(editor, selectionAfter);
}

void UnReSelection::Apply(Editor2D* editor, const Selection& selection)
{
    DeselectAll();
    for (const SelectedElement& entry : selection)
        entry.Restore();
    if (editor) {
        editor->FitSelectionToSelected();
        editor->NotifyClothChanged();
    }
    ShowSelection(editor, selection);
}

void UnReSelection::Undo(Editor2D* editor)
{
    Apply(editor, selectionBefore);
}

void UnReSelection::Redo(Editor2D* editor)
{
    Apply(editor, selectionAfter);
}

void UnReSelection::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
}

UnReSetCurrentCoordination::UnReSetCurrentCoordination(Editor2D* editor, unsigned previousIndex)
    : UnReFunctionCloth(editor)
    , colorwayIndex(previousIndex)
{ }

void UnReSetCurrentCoordination::Exchange(Editor2D* editor)
{
    Library& library = TheLibrary();
    const unsigned current = library.currentColorwayIndex;
    // Without recording, so the switch does not push a command of its own; the panels follow.
    library.SetCurrentColorway(colorwayIndex, false, true);
    colorwayIndex = current;
    MainFrameBase* frame = editor && editor->mainFrame ? editor->mainFrame : g_mainFrame;
    if (frame)
        frame->RefreshColorwayList();
}

} // namespace Tessaly
