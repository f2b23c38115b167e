#include "Ingredient/Action/AvatarWindowMoveObjectAction.h"

#include "Cloth/ClothController.h"
#include "Common/CommonHelpers.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Pin.h"
#include "Renderer/MatShape.h"

#include <QKeyEvent>

#include <map>

namespace Tessaly {

namespace {

constexpr unsigned kPrintLayoutMode = 3;
constexpr int kVolumeKind = 40;
constexpr int kArrangementPointKind = 41;
constexpr int kKeyQ = 81;
constexpr int kKeyZ = 90;
// The display value that keeps a piece's render shape out of the normal drawing.
constexpr int32_t kHiddenDisplay = 4;

} // namespace

AvatarWindowMoveObjectAction::AvatarWindowMoveObjectAction(Camera* camera, Transformer* sceneObjects,
                                                           int32_t coordinateMode)
    : AvatarWindowGizmoAction(camera, sceneObjects, coordinateMode)
{ }

bool AvatarWindowMoveObjectAction::OnDelete()
{
    Library& library = TheLibrary();
    if (library.applicationMode == kPrintLayoutMode)
        return false;
    if (MainFrameBase* frame = library.mainFrame) {
        Selection snapshot;
        library.CollectSelectedElements(snapshot);
        for (const SelectedElement& entry : snapshot) {
            Element* e = entry.GetElement();
            if (!e)
                continue;
            if (e->type == kVolumeKind) {
                frame->DeleteSelectedPan(e);
                return true;
            }
            if (e->type == kArrangementPointKind) {
                frame->DeleteSelectedArrangement(e);
                return true;
            }
            if (dynamic_cast<Pattern*>(e) && library.GetPatternEditor()) {
                // The pieces go with undo through the 2D window's delete of the selection.
                if (View2DBase* view2D = frame->Get2DView())
                    view2D->DeleteSelection();
                return true;
            }
        }
    }
    if (library.GetPatternEditor() && library.mainFrame)
        if (View2DBase* view2D = library.mainFrame->Get2DView()) {
            view2D->DeleteSelection();
            return true;
        }
    return false;
}

int AvatarWindowMoveObjectAction::RenderScene(View3DBase& view, int width, int height)
{
    ClothController* cloth = TheLibrary().currentClothController;
    std::map<MatShape*, int32_t> remembered;
    if (placing && cloth) {
        for (Pattern* pattern : cloth->patterns)
            if (pattern && pattern->matShape)
                remembered[pattern->matShape] = pattern->matShape->GetMeshesDisplayFlag();
        for (Pattern* pattern : cloth->patterns)
            if (pattern && pattern->matShape && pattern->IsSelected())
                pattern->matShape->SetMeshesDisplayFlag(kHiddenDisplay);
    }
    AvatarWindowAction::RenderScene(view, width, height);
    for (const auto& [shape, value] : remembered)
        shape->SetMeshesDisplayFlag(value);
    return 0;
}

bool AvatarWindowMoveObjectAction::OnMousePress(const Vector2& position, const Vector2& screenPosition, bool dbl,
                                                bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    const bool result = AvatarWindowGizmoAction::OnMousePress(position, screenPosition, dbl, shiftHeld, ctrlHeld, cursor);
    if (!handled)
        cursor = Cursor3D::MoveObject;
    return result;
}

bool AvatarWindowMoveObjectAction::OnMouseMove(const Vector2& position, bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    const bool result = AvatarWindowGizmoAction::OnMouseMove(position, shiftHeld, ctrlHeld, cursor);
    if (!handled) {
        cursor = Cursor3D::MoveObject;
        return true;
    }
    return result;
}

bool AvatarWindowMoveObjectAction::OnMouseRelease(const Vector2& position, const float screenAndView[4],
                                                  int32_t& cursor)
{
    const bool result = AvatarWindowGizmoAction::OnMouseRelease(position, screenAndView, cursor);
    if (!handled)
        cursor = Cursor3D::MoveObject;
    return result;
}

bool AvatarWindowMoveObjectAction::OnKeyPress(const QKeyEvent& event, int32_t& cursor)
{
    const bool result = AvatarWindowCameraAction::OnKeyPress(event, cursor);
    if (!handled && (event.modifiers() & Qt::ControlModifier) && event.key() == kKeyZ) {
        SetGizmoVisible(false);
        handled = true;
    }
    if (handled)
        return result;
    if (event.key() != kKeyQ || IsGizmoDivided())
        return false;
    handled = true;
    ClothController* cloth = TheLibrary().currentClothController;
    if (!cloth)
        return false;
    std::set<ClothController::VertexPair> vertices;
    cloth->CollectSelectedVertices(vertices);
    if (!cloth->HasSelectedVertices())
        return false;
    const auto last = cloth->GetLastPickedVertex();
    if (last.first >= 0 && cloth->IsVertexPinned(last)) {
        if (!vertices.empty())
            cloth->RemovePins(vertices);
    } else {
        if (!vertices.empty()) {
            ++Pin::nextPinGroupId;
            cloth->CreatePins(vertices);
        }
        cloth->ReleaseDraggedVertices();
    }
    return true;
}

bool AvatarWindowMoveObjectAction::OnKeyRelease(const QKeyEvent& event, int32_t& cursor)
{
    return AvatarWindowCameraAction::OnKeyRelease(event, cursor);
}

void AvatarWindowMoveObjectAction::PrepareClothForTool()
{
    if (ClothController* cloth = TheLibrary().currentClothController)
        SetInteractionMode(cloth->rememberedInteractionMode);
}

} // namespace Tessaly
