// The pattern editor's side of the 2D tools: the tool object of the tool modes and the dispatch of
// the window's input to it.

#include "PatternEditor/Editor2D.h"

#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "Ingredient/Action/PatternWindowAction.h"

#include <initializer_list>

namespace Tessaly {

namespace {

bool inModes(int32_t mode, std::initializer_list<int32_t> modes)
{
    for (int32_t m : modes)
        if (m == mode)
            return true;
    return false;
}

// Cursor ids the editor shows for its tools.
constexpr int32_t kSubLayerCursor = 112;
constexpr int32_t kRoundCornerCursor = 113;
constexpr int32_t kPleatsFoldCursor = 115;
constexpr int32_t kPleatsSewingCursor = 116;
constexpr int32_t kButtonEditCursor = 68;
constexpr int32_t kButtonCursor = 69;
constexpr int32_t kButtonHoleCursor = 70;

} // namespace

bool PatternEditor::IsToolMode(int32_t mode)
{
    return mode == ToolMode::SetSubLayer || (mode >= ToolMode::BoxSelection && mode <= ToolMode::LassoPinning)
        || (mode >= ToolMode::CreateButton && mode <= ToolMode::EditUVGuide) || mode == ToolMode::PleatsFold
        || mode == ToolMode::PleatsSewing;
}

void PatternEditor::CreateModeTool()
{
    currentAction.reset();
    toolButtonHeld = toolMoved = false;
    if (!IsToolMode(toolMode))
        return;
    const auto found = toolFactories.find(toolMode);
    if (found != toolFactories.end() && found->second)
        currentAction = found->second(*this);
}

bool PatternEditor::ToolMousePress(const Vector2& position, bool doubleClick, uint32_t modifiers, int32_t& cursor)
{
    if (!IsToolMode(toolMode))
        return false;
    toolPressPos = position;
    toolButtonHeld = true;
    toolMoved = false;
    if (!currentAction)
        return true;
    currentAction->OnMousePress(position, doubleClick, modifiers, cursor);
    if (toolMode == ToolMode::SetSubLayer)
        cursor = kSubLayerCursor;
    return true;
}

bool PatternEditor::ToolMouseMove(const Vector2& position, bool buttonHeld, uint32_t modifiers, int32_t& cursor,
                                  bool& repaint)
{
    repaint = false;
    if (!IsToolMode(toolMode))
        return false;
    const bool firstDragMove = buttonHeld && toolButtonHeld && !toolMoved;
    if (buttonHeld && toolButtonHeld)
        toolMoved = true;
    if (!currentAction)
        return true;
    switch (toolMode) {
    case ToolMode::CreateButton:
        cursor = kButtonCursor;
        break;
    case ToolMode::CreateButtonHole:
        cursor = kButtonHoleCursor;
        break;
    case ToolMode::EditButton:
        cursor = kButtonEditCursor;
        break;
    case ToolMode::RoundCorner:
        cursor = kRoundCornerCursor;
        break;
    case ToolMode::PleatsFold:
        cursor = kPleatsFoldCursor;
        break;
    case ToolMode::PleatsSewing:
        cursor = kPleatsSewingCursor;
        break;
    default:
        break;
    }
    const bool answer = currentAction->OnMouseMove(position, buttonHeld, modifiers, cursor, firstDragMove);
    if (toolMode == ToolMode::SetSubLayer)
        cursor = kSubLayerCursor;
    // The cloth-window tools ask for their repaint; the others always repaint.
    repaint = (toolMode >= ToolMode::BoxSelection && toolMode <= ToolMode::LassoPinning) ? answer : true;
    return true;
}

bool PatternEditor::ToolMouseRelease(const Vector2& position)
{
    if (!IsToolMode(toolMode))
        return false;
    toolButtonHeld = false;
    // The sub-layer tool acts on the press.
    if (currentAction && toolMode != ToolMode::SetSubLayer)
        currentAction->OnMouseRelease(position, position - toolPressPos);
    return true;
}

bool PatternEditor::ToolKeyPress(const QKeyEvent& event, int32_t& cursor)
{
    if (toolMode < ToolMode::BoxSelection || toolMode > ToolMode::LassoPinning)
        return false;
    if (currentAction)
        currentAction->OnKeyPress(event, cursor);
    return true;
}

bool PatternEditor::ToolKeyRelease(const QKeyEvent& event, int32_t& cursor)
{
    // The cloth-window tools answer press and release with one operation.
    return ToolKeyPress(event, cursor);
}

bool PatternEditor::ToolDraw()
{
    if (!IsToolMode(toolMode))
        return false;
    if (currentAction)
        currentAction->Draw();
    return true;
}

bool PatternEditor::ToolDelete()
{
    if (!inModes(toolMode, { ToolMode::SetSubLayer, ToolMode::EditButton, ToolMode::PleatsFold, ToolMode::PleatsSewing }))
        return false;
    if (currentAction)
        currentAction->OnDelete();
    return true;
}

bool PatternEditor::ToolEscape()
{
    if (!inModes(toolMode, { ToolMode::SetSubLayer, ToolMode::RoundCorner, ToolMode::PleatsFold, ToolMode::PleatsSewing }))
        return false;
    if (currentAction)
        currentAction->Finish();
    return true;
}

bool PatternEditor::CancelBusyTool()
{
    AvatarWindowAction* tool3D = nullptr;
    if (mainFrame)
        if (View3DBase* view3D = mainFrame->Get3DView())
            tool3D = view3D->currentTool;
    const bool own = currentAction
        && inModes(toolMode, { ToolMode::SetSubLayer, ToolMode::RoundCorner, ToolMode::PleatsFold, ToolMode::PleatsSewing });
    const bool busy = (own && currentAction->IsBusy()) || (tool3D && tool3D->IsBusy());
    if (!busy)
        return false;
    if (own)
        currentAction->Finish();
    if (tool3D)
        tool3D->Finish();
    return true;
}

} // namespace Tessaly
