#include "Ingredient/Action/AvatarWindowAction.h"

#include "Cloth/ClothController.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Camera.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoFunctions.h"

#include <algorithm>

namespace Tessaly {

AvatarWindowAction::AvatarWindowAction()
{
    ResetToolId();
}

void AvatarWindowAction::RecordModifiers()
{
    shift = (g_inputModifiers & kInputShift) != 0;
    ctrl = (g_inputModifiers & kInputControl) != 0;
}

bool AvatarWindowAction::OnDelete()
{
    MainFrameBase* frame = TheLibrary().mainFrame;
    View2DBase* view2D = frame ? frame->Get2DView() : nullptr;
    if (!view2D)
        return false;
    view2D->DeleteSelection();
    return true;
}

void AvatarWindowAction::SelectAll()
{
    Library& library = TheLibrary();
    Selection before;
    library.CollectSelectedElements(before);
    DeselectAll();
    if (ClothController* cloth = library.currentClothController)
        for (Pattern* pattern : cloth->patterns)
            if (pattern && !pattern->IsPipingPattern())
                pattern->DeselectWithoutTwin(), pattern->Select();
    if (library.mainFrame)
        if (View3DBase* view = library.mainFrame->Get3DView())
            view->RevalidatePick();
    Selection after;
    library.CollectSelectedElements(after);
    if (!IsSameSelection(before, after))
        if (Editor2D* editor = library.GetPatternEditor())
            editor->AddUndo(std::make_unique<UnReSelection>(editor, before, after));
    if (library.mainFrame) {
        if (View2DBase* view2D = library.mainFrame->Get2DView())
            view2D->Repaint();
        if (View3DBase* view = library.mainFrame->Get3DView())
            view->Repaint(false);
    }
}

void AvatarWindowAction::Finish()
{
    ResetState();
}

int AvatarWindowAction::RenderScene(View3DBase& view, int width, int height)
{
    view.Render(uint32_t(std::max(0, width)), uint32_t(std::max(0, height)), view.stereo);
    Library& library = TheLibrary();
    library.DrawArrangements();
    library.DrawPans();
    return 0;
}

void AvatarWindowAction::SetInteractionMode(int mode)
{
    Library& library = TheLibrary();
    ClothController* cloth = library.currentClothController;
    View3DBase* view = library.mainFrame ? library.mainFrame->Get3DView() : nullptr;
    if (!cloth || !view)
        return;
    if ((mode != 0) == (cloth->interactionMode == 0))
        view->EndToolInteraction();
    cloth->interactionMode = mode;
    cloth->rememberedInteractionMode = mode;
    view->Repaint(false);
}

void AvatarWindowAction::PrepareClothForTool()
{
    Library& library = TheLibrary();
    ClothController* cloth = library.currentClothController;
    View3DBase* view = library.mainFrame ? library.mainFrame->Get3DView() : nullptr;
    if (!cloth || !view)
        return;
    if (cloth->interactionMode == 0)
        view->EndToolInteraction();
    cloth->interactionMode = 1;
}

bool AvatarWindowAction::ComputeFocus(const std::vector<Element*>& elements, const Camera& camera, Vector3& centre,
                                      Vector3& normal, float& radius)
{
    if (elements.empty())
        return false;
    centre = {};
    Vector3 sum {};
    for (Element* e : elements) {
        centre = centre + e->GetCenter();
        sum = sum + e->GetNormal();
    }
    centre = centre * (1.0f / float(elements.size()));
    normal = Unit3(sum);
    if (elements.size() == 1)
        normal = Unit3(elements.front()->GetNormal());
    const Vector3 view = Unit3(-Vector3 { camera.localMatrix.m[8], camera.localMatrix.m[9], camera.localMatrix.m[10] });
    if (Dot(normal, view) > 0.0f)
        normal = -normal;
    radius = 0.0f;
    for (Element* e : elements)
        radius = std::max(radius, e->GetRadius() + Length(e->GetCenter() - centre));
    return true;
}

bool AvatarWindowAction::OnMousePress(const Vector2&, const Vector2&, bool, bool shiftHeld, bool ctrlHeld, int32_t&)
{
    shift = shiftHeld;
    ctrl = ctrlHeld;
    return false;
}

bool AvatarWindowAction::OnMouseMove(const Vector2&, bool shiftHeld, bool ctrlHeld, int32_t&)
{
    if (!IsPlainLeftClick()) {
        shift = shiftHeld;
        ctrl = ctrlHeld;
    }
    return false;
}

bool AvatarWindowAction::OnMouseRelease(const Vector2&, const float*, int32_t&)
{
    return false;
}

bool AvatarWindowAction::OnKeyPress(const QKeyEvent&, int32_t&)
{
    if (!IsPlainLeftClick())
        RecordModifiers();
    return false;
}

bool AvatarWindowAction::OnKeyRelease(const QKeyEvent& event, int32_t& cursor)
{
    return AvatarWindowAction::OnKeyPress(event, cursor);
}

} // namespace Tessaly
