#pragma once
// The 3D window's default tool: the gizmo tool with the move-object cursor, Delete for scene items
// and garment pieces, and Q to pin or unpin the selected garment vertices.

#include "Ingredient/Action/AvatarWindowGizmoAction.h"

namespace Tessaly {

class AvatarWindowMoveObjectAction : public AvatarWindowGizmoAction
{
public:
    AvatarWindowMoveObjectAction(Camera* camera, Transformer* sceneObjects, int32_t coordinateMode);

    bool OnDelete() override;
    int RenderScene(View3DBase& view, int width, int height) override;
    void SetToolId(int mode) override { toolId = mode; }
    bool OnMousePress(const Vector2& position, const Vector2& screenPosition, bool doubleClick, bool shift, bool ctrl,
                      int32_t& cursor) override;
    bool OnMouseMove(const Vector2& position, bool shift, bool ctrl, int32_t& cursor) override;
    bool OnMouseRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor) override;
    bool OnKeyPress(const QKeyEvent& event, int32_t& cursor) override;
    bool OnKeyRelease(const QKeyEvent& event, int32_t& cursor) override;
    // The garment keeps the display it had before the tool switch.
    void PrepareClothForTool() override;
};

} // namespace Tessaly
