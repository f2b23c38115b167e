#pragma once
// The general 3D selection tool and the base of the tools that select and drag in the 3D window: a
// left click selects what is under the cursor as one undoable step, a left drag moves it in the
// camera plane and the release records the move, a right click selects and opens its menu.

#include "Ingredient/Action/AvatarWindowCameraAction.h"
#include "Ingredient/Action/AvatarWindowPickingBase.h"
#include "Ingredient/SelectedElement.h"

namespace Tessaly {

class AvatarWindowPickingAction : public AvatarWindowCameraAction, public AvatarWindowPickingBase
{
public:
    AvatarWindowPickingAction(Camera* camera, Transformer* sceneObjects);

    void ResetState() override;
    bool OnMousePress(const Vector2& position, const Vector2& screenPosition, bool doubleClick, bool shift, bool ctrl,
                      int32_t& cursor) override;
    bool OnMouseMove(const Vector2& position, bool shift, bool ctrl, int32_t& cursor) override;
    bool OnMouseRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor) override;

    // The selection step at a view position; picked tells whether something is selected now.
    void SelectAt(const Vector2& position, uint32_t categories, bool& picked, bool doubleClick);
    void PushClothTransformUndo(Element* element);
    void PushTransformer3DUndo(Element* element);
    bool IsPickMoved();
    bool ShowPickContextMenu(const Vector2& screenPosition);
    bool ShowClothWindowContextMenu(const Vector2& screenPosition);
    // The categories of a selecting click in the current mode.
    static uint32_t SelectionCategories();

    Selection selectionList;
    bool simulatingAtPress = false;
    bool directClothMove = false;
    bool dragLockA = false;
    bool dragLockB = false;
    bool arrangementPicked = false;
    bool doubleClick = false;
};

} // namespace Tessaly
