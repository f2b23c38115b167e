#include "Cloth/Trim/ButtonBase.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"

#include <algorithm>

namespace Tessaly {

void ButtonBase::SelectPoint(size_t index)
{
    if (index >= attachments.size() || !attachments[index].pattern)
        return;
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    if (!editor)
        return;
    const PatternList& patterns = editor->patterns;
    if (std::find(patterns.begin(), patterns.end(), attachments[index].pattern) == patterns.end())
        return;
    attachments[index].selected = true;
}

void ButtonBase::DeselectPoint(size_t index)
{
    if (index < attachments.size())
        attachments[index].selected = false;
}

bool ButtonBase::AnyPointSelected() const
{
    return std::any_of(attachments.begin(), attachments.end(), [](const AttachmentPoint& p) { return p.selected; });
}

// A button is captured by its selected attachment points.
void ButtonBase::AppendPointSnapshot(Element* button, std::vector<SelectedElement>& out) const
{
    if (!AnyPointSelected())
        return;
    SelectedElement record(button);
    for (const AttachmentPoint& point : attachments)
        record.itemBits.push_back(point.selected);
    out.push_back(record);
}

} // namespace Tessaly
