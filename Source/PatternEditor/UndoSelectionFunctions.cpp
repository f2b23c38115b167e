#include "PatternEditor/UndoFunctions.h"

#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Element.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"

namespace Tessaly {

namespace {

void ShowFirstOf(Editor2D* editor, const Selection& selection)
{
    MainFrameBase* frame = editor ? editor->mainFrame : nullptr;
    if (!frame)
        return;
    if (!selection.empty())
        frame->UpdatePropertyWidget(selection.front().GetElement());
    else
        frame->ShowPropertiesOfList(nullptr);
}

} // namespace

UnReSelection::UnReSelection(Editor2D* editor, const Selection& before, const Selection& after)
    : UnReFunctionCloth(editor)
    , selectionBefore(before)
    , selectionAfter(after)
{
    if (editor)
        editor->NotifyClothChanged();
    ShowFirstOf(editor, selectionAfter);
}

void UnReSelection::Apply(Editor2D* editor, const Selection& selection)
{
    DeselectAll();
    for (const SelectedElement& s : selection)
        s.Restore();
    if (editor)
        editor->NotifyClothChanged();
    ShowFirstOf(editor, selection);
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

} // namespace Tessaly
