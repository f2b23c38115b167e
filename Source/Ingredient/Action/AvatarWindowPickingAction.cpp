#include "Ingredient/Action/AvatarWindowPickingAction.h"

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/Piping.h"
#include "Common/CommonHelpers.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/AVPreset.h"
#include "Ingredient/Arrangement.h"
#include "Ingredient/Camera.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"
#include "Ingredient/Transformer.h"
#include "Ingredient/WindController.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/Undo3DTransformFunctions.h"
#include "PatternEditor/UndoFunctions.h"

#include <typeinfo>

namespace Tessaly {

namespace {

constexpr float kMovedDistance = 1e-5f;
constexpr float kMenuClickDistance = 0.1f;
constexpr uint32_t kClothWindowCategories = 133;
constexpr uint32_t kXRayCategories = 260;

bool InModes(int32_t mode, int32_t first, int32_t last)
{
    return mode >= first && mode <= last;
}

bool CameraBindingActive()
{
    const AVPreset& p = g_viewControlPreset;
    return MatchesViewControlBinding(p.AVRotation_key1 | p.AVRotation_key2, p.AVRotation_mouse)
        || IsPanningBindingActive() || MatchesViewControlBinding(p.AVZoom_key1 | p.AVZoom_key2, p.AVZoom_mouse);
}

bool ContextMenuBindingActive()
{
    const AVPreset& p = g_viewControlPreset;
    return MatchesViewControlBinding(p.AVPopupMenu_key1 | p.AVPopupMenu_key2, p.AVPopupMenu_mouse);
}

Matrix4 Translation3(const Vector3& t)
{
    Matrix4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

// The 3D position of the pin's vertex on its piece.
bool PinVertexPosition(const Pin& pin, Vector3& out)
{
    auto* owner = dynamic_cast<Pattern*>(Element::FindRegistered(pin.patternId));
    if (!owner || pin.vertexIndex < 0 || size_t(pin.vertexIndex) >= owner->Mesh3D::positions.size())
        return false;
    out = owner->Mesh3D::positions[size_t(pin.vertexIndex)];
    return true;
}

} // namespace

AvatarWindowPickingAction::AvatarWindowPickingAction(Camera* camera, Transformer* sceneObjectsIn)
    : AvatarWindowCameraAction(camera)
    , AvatarWindowPickingBase(sceneObjectsIn)
{ }

uint32_t AvatarWindowPickingAction::SelectionCategories()
{
    if (InModes(View3DBase::current3DMode, 14, 17))
        return kClothWindowCategories;
    Avatar* avatar = TheLibrary().currentAvatar;
    if (avatar && View3DBase::avatarXRay)
        return kXRayCategories;
    return PickCategory::Everything;
}

void AvatarWindowPickingAction::ResetState()
{
    pickedElementId = 0;
    anchorPosition = {};
    pickedIndex = -1;
    if (ClothController* cloth = TheLibrary().currentClothController)
        cloth->ResetPickState();
}

bool AvatarWindowPickingAction::OnMousePress(const Vector2& position, const Vector2& screenPosition, bool dbl,
                                             bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    if (ClothController* cloth = TheLibrary().currentClothController)
        simulatingAtPress = cloth->IsActive();
    else
        simulatingAtPress = false;
    const bool result
        = AvatarWindowCameraAction::OnMousePress(position, screenPosition, dbl, shiftHeld, ctrlHeld, cursor);
    doubleClick = dbl;
    if (handled)
        return result;
    const int32_t mode = View3DBase::current3DMode;
    if (InModes(mode, 2, 5) || InModes(mode, 30, 32))
        return false;
    if (!IsPlainLeftClick() || CameraBindingActive())
        return false;
    if (TheLibrary().currentClothController && !shift && !ctrl)
        ++Pin::nextPinGroupId;
    bool picked = false;
    SelectAt(position, SelectionCategories(), picked, dbl);
    return picked;
}

void AvatarWindowPickingAction::SelectAt(const Vector2& position, uint32_t categories, bool& picked, bool dbl)
{
    picked = false;
    Library& library = TheLibrary();
    const int32_t mode = View3DBase::current3DMode;
    Element* p = PickElement(position, categories, false, false, false, kPickWindow, kPickWindow, camera);
    Element* q = GetPickedElement();
    if (p && p->IsSelected())
        q = p;

    Selection before;
    library.CollectSelectedElements(before);
    ClothController* cloth = library.currentClothController;
    directClothMove = cloth && (simulatingAtPress || InModes(mode, 14, 17));

    if (p && dynamic_cast<Arrangement*>(p)) {
        arrangementPicked = true;
        p->SelectPicked();
        RefreshPick(nullptr);
        handled = true;
        return;
    }
    arrangementPicked = false;

    const bool modifiers = shift || ctrl;
    const bool keepsOutside = mode != 6 && mode != 7 && mode != 13;
    Element* s = nullptr;
    if (q && p && typeid(*q) == typeid(*p)) {
        if (modifiers) {
            if ((mode == 14 || mode == 15) && dynamic_cast<Pattern*>(p) && !vertexHover)
                return;
            s = p;
        } else {
            const bool keep = p->IsSelected();
            if (!keep)
                DeselectAll();
            else if (keepsOutside)
                handled = true;
            s = p;
        }
    } else if (q) {
        if (modifiers) {
            if (((mode == 16 || mode == 17) && dynamic_cast<Pin*>(q)) || ((mode == 14 || mode == 15) && dynamic_cast<Pattern*>(q)))
                if (!vertexHover)
                    return;
            handled = true;
        } else {
            DeselectAll();
            s = p;
        }
    } else {
        if (!modifiers)
            DeselectAll();
        s = p;
    }

    if (s) {
        if ((mode == 7 || mode == 13) && !dynamic_cast<Pattern*>(s))
            s = nullptr;
    }
    if (s) {
        s->SelectPicked();
        pickedElementId = s->id;
        RefreshPick(s);
        if (keepsOutside)
            handled = true;
    } else {
        pickedElementId = 0;
    }

    UpdatePickedVertex();
    Selection after;
    library.CollectSelectedElements(after);
    if (IsSameSelection(before, after)) {
        if (IsGizmoDivided())
            return;
        if (!before.empty() && library.mainFrame)
            library.mainFrame->UpdatePropertyWidget(before.front().GetElement());
    } else if (Editor2D* editor = library.GetPatternEditor()) {
        editor->AddUndo(std::make_unique<UnReSelection>(editor, before, after));
    }
    picked = s != nullptr;
}

bool AvatarWindowPickingAction::OnMouseMove(const Vector2& position, bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    const bool result = AvatarWindowCameraAction::OnMouseMove(position, shiftHeld, ctrlHeld, cursor);
    const int32_t mode = View3DBase::current3DMode;
    if (handled || !IsPlainLeftClick() || CameraBindingActive() || dragLockA || dragLockB || mode == 6 || mode == 7
        || mode == 13)
        return result;
    SetGizmoVisible(false);
    Element* e = GetPickedElement();
    if (!e || shift || ctrl || mode == 2 || !camera) {
        cursor = Cursor3D::Point;
        return result;
    }
    handled = true;
    const float w = float(std::max(1, camera->viewportWidth));
    const float h = float(std::max(1, camera->viewportHeight));
    const float dx = (position.x - lastPosition.x) / w * 2.0f * camera->halfWidth;
    const float dy = (position.y - lastPosition.y) / h * -2.0f * camera->halfHeight;
    const float depth = Length(camera->GetEye() - anchorPosition) / camera->nearPlane;
    const Vector3 step = camera->DirectionToWorld({ dx, dy, 0.0f }) * depth;
    if (IsGizmoDivided() && InModes(mode, 14, 17))
        return result;
    ClothController* cloth = TheLibrary().currentClothController;
    if (dynamic_cast<Pattern*>(e)) {
        if (cloth)
            cloth->ApplyTransform(Translation3(step), directClothMove);
        anchorPosition = anchorPosition + step;
    } else if (auto* pin = dynamic_cast<Pin*>(e)) {
        TransformPin(*pin, Translation3(step));
        anchorPosition = anchorPosition + step;
    } else if (dynamic_cast<Transformer3D*>(e)) {
        std::vector<Element*> parts;
        e->AppendIfSelectedForEdit(parts);
        if (parts.empty())
            parts.push_back(e);
        for (Element* part : parts)
            part->Translate(step);
        anchorPosition = anchorPosition + step;
    }
    cursor = Cursor3D::MoveAll;
    return true;
}

bool AvatarWindowPickingAction::OnMouseRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor)
{
    const bool result = AvatarWindowCameraAction::OnMouseRelease(position, screenAndView, cursor);
    if (handled)
        return result;
    Library& library = TheLibrary();
    const int32_t mode = View3DBase::current3DMode;
    if (IsPlainLeftClick() && !CameraBindingActive() && mode != 7 && mode != 13) {
        Element* e = GetPickedElement();
        if (!e)
            return false;
        e->ReleaseMarkedVertices();
        if (position.x == pressPosition.x && position.y == pressPosition.y)
            return false;
        const bool clothElement = dynamic_cast<Pattern*>(e) || dynamic_cast<Pin*>(e);
        if (clothElement && library.currentClothController && library.GetPatternEditor() && !dragLockA
            && !dragLockB) {
            const bool liveOnCloth = directClothMove && simulatingAtPress && !dynamic_cast<Pin*>(e);
            if (arrangementPicked || !IsPickMoved() || liveOnCloth)
                return false;
            PushClothTransformUndo(e);
            handled = true;
            return true;
        }
        if (!clothElement && dynamic_cast<Transformer3D*>(e) && IsPickMoved()) {
            PushTransformer3DUndo(e);
            handled = true;
            return true;
        }
        return false;
    }
    if (ContextMenuBindingActive() && Length(position - pressPosition) <= kMenuClickDistance) {
        bool picked = false;
        const bool clothWindow = InModes(mode, 14, 17);
        SelectAt(position, clothWindow ? kClothWindowCategories : PickCategory::Everything, picked, false);
        const Vector2 screen { screenAndView ? screenAndView[0] : position.x,
                               screenAndView ? screenAndView[1] : position.y };
        const bool opened = clothWindow ? ShowClothWindowContextMenu(screen) : ShowPickContextMenu(screen);
        if (opened)
            handled = true;
        if (ClothController* cloth = library.currentClothController)
            cloth->ReleaseDraggedVertices();
        cursor = Cursor3D::Point;
        return picked;
    }
    return result;
}

bool AvatarWindowPickingAction::IsPickMoved()
{
    Element* e = GetPickedElement();
    if (!e)
        return false;
    float distance = 0.0f;
    ClothController* cloth = TheLibrary().currentClothController;
    const auto vertex = GetPickedClothVertex();
    if (dynamic_cast<Pattern*>(e) && cloth && vertex.first >= 0) {
        const Pattern* owner = cloth->patterns[size_t(vertex.first)];
        distance = Length(owner->Mesh3D::positions[size_t(vertex.second)] - pickedVertexPosition);
    } else if (auto* pin = dynamic_cast<Pin*>(e)) {
        Vector3 now;
        if (PinVertexPosition(*pin, now))
            distance = Length(now - pickedVertexPosition);
    } else {
        distance = Length(anchorPosition - pickPoint);
    }
    return distance >= kMovedDistance;
}

void AvatarWindowPickingAction::PushClothTransformUndo(Element* e)
{
    Library& library = TheLibrary();
    Editor2D* editor = library.GetPatternEditor();
    ClothController* cloth = library.currentClothController;
    if (!editor || !cloth || !e)
        return;
    std::vector<Element*> parts;
    e->AppendIfSelectedForEdit(parts);
    if (parts.empty())
        parts.push_back(e);
    Selection states;
    library.CollectSelectedElements(states);
    const auto vertex = GetPickedClothVertex();
    Vector3 translation;
    bool vertexMode = false;
    if (vertex.first >= 0 && !dynamic_cast<Pin*>(e)) {
        const Pattern* owner = cloth->patterns[size_t(vertex.first)];
        translation = owner->Mesh3D::positions[size_t(vertex.second)] - pickedVertexPosition;
        vertexMode = directClothMove;
    } else if (auto* pin = dynamic_cast<Pin*>(e)) {
        Vector3 now;
        PinVertexPosition(*pin, now);
        translation = now - pickedVertexPosition;
        vertexMode = true;
    } else {
        translation = anchorPosition - pickPoint;
    }
    editor->AddUndo(std::make_unique<UnReTransformCloth>(editor, e, parts, states, translation, vertexMode));
}

void AvatarWindowPickingAction::PushTransformer3DUndo(Element* e)
{
    Editor2D* editor = TheLibrary().GetPatternEditor();
    if (!editor || !e)
        return;
    std::vector<Element*> parts;
    e->AppendIfSelectedForEdit(parts);
    if (parts.empty())
        parts.push_back(e);
    std::vector<int32_t> ids;
    for (Element* part : parts)
        ids.push_back(int32_t(part->id));
    editor->AddUndo(std::make_unique<UnReTransformTransformer3D>(ids, Translation3(anchorPosition - pickPoint)));
}

bool AvatarWindowPickingAction::ShowPickContextMenu(const Vector2& screen)
{
    Library& library = TheLibrary();
    MainFrameBase* frame = library.mainFrame;
    Element* e = GetPickedElement();
    if (!frame || !e)
        return false;
    const int x = int(screen.x);
    const int y = int(screen.y);
    if (auto* head = dynamic_cast<ButtonHead*>(e)) {
        (void)head;
        frame->ShowButtonPopupMenu(x, y);
    } else if (auto* pattern = dynamic_cast<Pattern*>(e)) {
        bool notArranged = true;
        for (Arrangement* point : library.arrangementList)
            if (point && point->name == pattern->name)
                notArranged = false;
        if (dynamic_cast<CurvedPattern*>(pattern))
            frame->ShowCurvedPatternPopupMenu(x, y, notArranged, true);
        else if (frame->Get3DView())
            frame->Show3DPatternPopupMenu(x, y, notArranged, true);
    } else if (dynamic_cast<Pin*>(e)) {
        frame->ShowPinPopupMenu(x, y);
    } else if (dynamic_cast<Piping*>(e)) {
        frame->ShowPipingPopupMenu(x, y);
    } else if (dynamic_cast<WindController*>(e)) {
        frame->ShowWindPopupMenu(x, y);
    } else {
        frame->ShowAvatarPopupMenu(x, y);
    }
    return true;
}

bool AvatarWindowPickingAction::ShowClothWindowContextMenu(const Vector2& screen)
{
    MainFrameBase* frame = TheLibrary().mainFrame;
    Element* e = GetPickedElement();
    if (!e)
        return false;
    if (frame) {
        if (auto* pattern = dynamic_cast<Pattern*>(e)) {
            if (pattern->clothWindowTarget)
                frame->ShowClothEditPatternPopupMenu(int(screen.x), int(screen.y));
        } else if (dynamic_cast<Pin*>(e)) {
            frame->ShowPinPopupMenu(int(screen.x), int(screen.y));
        }
    }
    return true;
}

} // namespace Tessaly
