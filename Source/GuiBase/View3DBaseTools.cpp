// The 3D view's side of the 3D tools: the mode factory and the dispatch of the view's input to the
// current tool.

#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/AVPreset.h"
#include "Ingredient/Action/AvatarWindowMoveObjectAction.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"

#include <QKeyEvent>

#include <cmath>

namespace Tessaly {

namespace {

// A press is a click until the pointer leaves it by more than this horizontally, or this plus one
// vertically.
constexpr float kClickSlack = 2.0f;

bool InModes(int32_t mode, int32_t first, int32_t last)
{
    return mode >= first && mode <= last;
}

PatternEditor* PatternEditorOf(MainFrameBase* frame)
{
    if (frame)
        if (View2DBase* view2D = frame->Get2DView())
            if (view2D->editor)
                return view2D->editor;
    return dynamic_cast<PatternEditor*>(TheLibrary().GetPatternEditor());
}

int ButtonIndex(int button)
{
    return button == kInputRight ? 1 : button == kInputMiddle ? 2 : 0;
}

} // namespace

void View3DBase::SetAction(int32_t mode)
{
    if (mode == current3DMode && currentTool)
        return;
    uint32_t rememberedId = 0;
    if (auto* picking = dynamic_cast<AvatarWindowPickingBase*>(currentTool))
        rememberedId = picking->pickedElementId;

    currentTool = nullptr;
    ownedTool.reset();
    Library& library = TheLibrary();
    PatternEditor* editor = PatternEditorOf(mainFrame);
    switch (mode) {
    case 0: {
        auto tool = std::make_unique<AvatarWindowMoveObjectAction>(&camera, root.get(), gizmoSpace);
        tool->PrepareClothForTool();
        tool->ResetToolId();
        ownedTool = std::move(tool);
        break;
    }
    case 14:
    case 15:
    case 16:
    case 17:
        // The cloth-window tools are still to come; the 2D editor is paired all the same.
        if (editor)
            editor->SetMode(ToolMode::BoxSelection + (mode - 14));
        break;
    case 24:
    case 25:
    case 27:
        if (editor)
            editor->SetMode(mode == 24 ? ToolMode::CreateButton
                                       : mode == 25 ? ToolMode::CreateButtonHole : ToolMode::EditButton);
        break;
    default:
        break;
    }
    currentTool = ownedTool.get();

    if (!InModes(mode, 2, 5) && mainFrame) {
        mainFrame->SetAvatarEditorMeasureOption(false);
        Repaint(false);
    }
    if (auto* picking = dynamic_cast<AvatarWindowPickingBase*>(currentTool))
        if (rememberedId)
            picking->SetPickedElementId(rememberedId);
    if (auto* gizmoTool = dynamic_cast<AvatarWindowGizmoAction*>(currentTool))
        gizmoTool->gizmo.mode = gizmoSpace;
    current3DMode = mode;

    const bool paired = InModes(mode, 14, 17) || mode == 24 || mode == 25 || mode == 27;
    if (!paired && editor) {
        const int32_t m = editor->toolMode;
        if (InModes(m, ToolMode::BoxSelection, ToolMode::LassoPinning) || InModes(m, ToolMode::CreateButton, ToolMode::EditButton))
            editor->SetMode(ToolMode::EditPattern);
    }
    if (mainFrame) {
        if (mode == 24 || mode == 26 || mode == 27)
            mainFrame->ShowButtonHeadTab();
        else if (mode == 25)
            mainFrame->ShowButtonHoleTab();
        else
            mainFrame->ShowFabricTab();
        mainFrame->Update3DViewPanels();
    }
    UpdateCursor();
    leftDown = middleDown = rightDown = doubleClicked = false;
    if (currentTool)
        currentTool->Finish();
    Repaint(false);
    if (mainFrame)
        if (View2DBase* view2D = mainFrame->Get2DView())
            view2D->Repaint();
}

void View3DBase::RevalidatePick()
{
    ClothController* cloth = TheLibrary().currentClothController;
    auto* picking = dynamic_cast<AvatarWindowPickingBase*>(currentTool);
    if (!cloth || !picking)
        return;
    Element* old = Element::FindRegistered(picking->pickedElementId);
    picking->RefreshPick(nullptr);
    for (Pattern* pattern : cloth->patterns)
        if (pattern && pattern == old)
            return;
    for (Pattern* pattern : cloth->patterns)
        if (pattern && !pattern->IsPipingPattern() && pattern->IsSelected()) {
            picking->SetPickedElementId(pattern->id);
            picking->RefreshPick(nullptr);
            return;
        }
    if (dynamic_cast<Pattern*>(old))
        currentTool->ResetState();
}

void View3DBase::RefreshToolPick()
{
    if (auto* picking = dynamic_cast<AvatarWindowPickingBase*>(currentTool))
        picking->RefreshPick(nullptr);
}

void View3DBase::EndToolInteraction()
{
    leftDown = middleDown = rightDown = doubleClicked = false;
    if (currentTool)
        currentTool->Finish();
}

void View3DBase::HandleMousePress(const Vector2& position, const Vector2& screenPosition, int buttons, int modifiers,
                                  bool doubleClick)
{
    g_inputButtons = buttons;
    g_inputModifiers = modifiers | (g_inputModifiers & kInputSpace);
    const int pressed = (buttons & kInputLeft) ? kInputLeft : (buttons & kInputRight) ? kInputRight : kInputMiddle;
    buttonDownPosition[ButtonIndex(pressed)] = position;
    leftThePress = false;
    leftDown = (buttons & kInputLeft) != 0;
    rightDown = (buttons & kInputRight) != 0;
    middleDown = (buttons & kInputMiddle) != 0;
    doubleClicked = doubleClick;
    if (TheLibrary().applicationMode == 2 || !currentTool)
        return;
    MakeCurrent();
    currentTool->handled = false;
    const bool shift = (modifiers & kInputShift) != 0;
    const bool ctrl = (modifiers & kInputControl) != 0;
    currentTool->shift = shift;
    currentTool->ctrl = ctrl;
    bool result = false;
    if (auto* cameraTool = dynamic_cast<AvatarWindowCameraAction*>(currentTool))
        result = cameraTool->CameraPress(position, screenPosition, doubleClick, shift, ctrl, cursorId);
    else
        result = currentTool->OnMousePress(position, screenPosition, doubleClick, shift, ctrl, cursorId);
    if (result && mainFrame)
        if (View2DBase* view2D = mainFrame->Get2DView())
            view2D->Repaint();
    UpdateCursor();
    Repaint(false);
    if (mainFrame)
        mainFrame->Update3DViewPanels();
}

void View3DBase::HandleMouseMove(const Vector2& position, int buttons, int modifiers)
{
    if (currentTool && std::fabs(position.x - currentTool->lastPosition.x) < 1e-12f
        && std::fabs(position.y - currentTool->lastPosition.y) < 1e-12f && buttons != 0)
        return;
    // Right after a left or right press the pointer must leave the press spot first.
    const int held = buttons & (kInputLeft | kInputRight);
    if (held && !leftThePress) {
        const Vector2 down = buttonDownPosition[ButtonIndex((held & kInputLeft) ? kInputLeft : kInputRight)];
        if (std::fabs(position.x - down.x) <= kClickSlack && std::fabs(position.y - down.y) < kClickSlack + 1.0f)
            return;
        leftThePress = true;
    }
    g_inputButtons = buttons;
    g_inputModifiers = modifiers | (g_inputModifiers & kInputSpace);
    if (TheLibrary().applicationMode == 2 || !currentTool)
        return;
    MakeCurrent();
    currentTool->handled = false;
    const bool result = currentTool->OnMouseMove(position, (modifiers & kInputShift) != 0,
                                                 (modifiers & kInputControl) != 0, cursorId);
    if (dynamic_cast<AvatarWindowCameraAction*>(currentTool))
        currentTool->lastPosition = position;
    UpdateCursor();
    if (result) {
        Repaint(false);
        if (current3DMode != 7 && mainFrame)
            if (View2DBase* view2D = mainFrame->Get2DView())
                view2D->Repaint();
    }
}

void View3DBase::HandleMouseRelease(const Vector2& position, const Vector2& screenPosition, int released,
                                    int modifiers)
{
    const bool wasDown = (released == kInputLeft && leftDown) || (released == kInputRight && rightDown)
        || (released == kInputMiddle && middleDown);
    if (!wasDown)
        return;
    g_inputModifiers = modifiers | (g_inputModifiers & kInputSpace);
    // The released button still counts for the tool's bindings; it leaves the word afterwards.
    g_inputButtons |= released;
    const AVPreset& preset = g_viewControlPreset;
    const bool cameraBinding
        = MatchesViewControlBinding(preset.AVRotation_key1 | preset.AVRotation_key2, preset.AVRotation_mouse)
        || IsPanningBindingActive()
        || MatchesViewControlBinding(preset.AVZoom_key1 | preset.AVZoom_key2, preset.AVZoom_mouse);
    const bool menuBinding
        = MatchesViewControlBinding(preset.AVPopupMenu_key1 | preset.AVPopupMenu_key2, preset.AVPopupMenu_mouse);
    if (TheLibrary().applicationMode != 2 && currentTool) {
        MakeCurrent();
        currentTool->handled = false;
        const float screenAndView[4] = { screenPosition.x, screenPosition.y, position.x, position.y };
        bool result = false;
        if (auto* cameraTool = dynamic_cast<AvatarWindowCameraAction*>(currentTool))
            result = cameraTool->CameraRelease(position, screenAndView, cursorId);
        else
            result = currentTool->OnMouseRelease(position, screenAndView, cursorId);
        if (result) {
            Repaint(false);
            if (mainFrame)
                if (View2DBase* view2D = mainFrame->Get2DView())
                    view2D->Repaint();
        }
        if (!currentTool->handled && menuBinding && camera.projectionMode == Camera::kPerspective
            && !AvatarWindowCameraAction::multiviewOpen && mainFrame)
            mainFrame->Show3DWindowPopupMenu(int(screenPosition.x), int(screenPosition.y));
        if (cameraBinding) {
            currentTool->pressPosition = position;
            currentTool->lastPosition = position;
            currentTool->startCameraMatrix = camera.localMatrix;
        }
    }
    g_inputButtons &= ~released;
    if (released == kInputLeft)
        leftDown = false;
    else if (released == kInputRight)
        rightDown = false;
    else
        middleDown = false;
    UpdateCursor();
}

bool View3DBase::HandleKeyPress(const QKeyEvent& event)
{
    int modifiers = 0;
    if (event.modifiers() & Qt::ShiftModifier)
        modifiers |= kInputShift;
    if (event.modifiers() & Qt::ControlModifier)
        modifiers |= kInputControl;
    if (event.modifiers() & Qt::AltModifier)
        modifiers |= kInputAlt;
    const bool space = event.key() == Qt::Key_Space || (g_inputModifiers & kInputSpace);
    g_inputModifiers = modifiers | (space ? kInputSpace : 0);
    SetKeyHeld(event.key(), true);
    if (TheLibrary().applicationMode == 2)
        return false;
    bool used = false;
    if (currentTool) {
        currentTool->handled = false;
        used = currentTool->OnKeyPress(event, cursorId);
        if (used) {
            Repaint(false);
            if (mainFrame)
                if (View2DBase* view2D = mainFrame->Get2DView())
                    view2D->Repaint();
        }
    }
    if (!used && event.key() == Qt::Key_Tab) {
        const int32_t previous = current3DMode;
        const int32_t target = currentTool ? currentTool->toolId : 0;
        if (target != current3DMode || !currentTool) {
            SetAction(target);
            if (currentTool)
                currentTool->SetToolId(previous);
        }
        used = true;
    }
    if (event.key() == Qt::Key_Escape && mainFrame) {
        mainFrame->EscapeCurrentTool();
        used = true;
    }
    const auto chord = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    if ((event.modifiers() & chord) == chord) {
        if (event.key() == Qt::Key_C) {
            SetAction(34);
            used = true;
        } else if (event.key() == Qt::Key_D) {
            SetAction(35);
            used = true;
        }
    }
    UpdateCursor();
    return used;
}

void View3DBase::HandleKeyRelease(const QKeyEvent& event)
{
    SetKeyHeld(event.key(), false);
    // A key release clears the modifier word but for the space bar.
    if (event.key() == Qt::Key_Space)
        g_inputModifiers &= ~kInputSpace;
    g_inputModifiers &= kInputSpace;
    if (TheLibrary().applicationMode == 2 || !currentTool)
        return;
    currentTool->handled = false;
    currentTool->OnKeyRelease(event, cursorId);
    Repaint(false);
}

void View3DBase::HandleWheel(float delta)
{
    if (current3DMode == 39 || current3DMode == 41)
        return;
    const AVPreset& preset = g_viewControlPreset;
    float amount = delta * preset.ZoomIncrement;
    if (preset.ZoomDirection != 0)
        amount = -amount;
    camera.Zoom(amount);
    cursorId = Cursor3D::Zoom;
    UpdateCursor();
    if (mainFrame)
        mainFrame->Update3DViewPanels();
    Repaint(false);
}

} // namespace Tessaly
