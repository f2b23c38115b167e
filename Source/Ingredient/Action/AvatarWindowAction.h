#pragma once
// The base of the 3D window's tools. The 3D view hands the current tool every mouse, key and draw
// event; a tool answers true when it consumed the event and the views must repaint. Positions are
// view pixels, x to the right and y downward from the top left of the view.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Ingredient/Action/Action.h"

#include <cstdint>
#include <vector>

class QKeyEvent;

namespace Tessaly {

class Camera;
class Element;
class View3DBase;

// Cursor ids a 3D tool reports through its cursor argument; the view shows the matching image.
namespace Cursor3D {
enum Id : int32_t {
    Point = 0,
    Pan = 1,
    Zoom = 2,
    Rotate = 3,
    ObjectTransform = 4,
    ResizeDiagonalUp = 5,
    ResizeVertical = 6,
    ResizeDiagonalDown = 7,
    ResizeHorizontal = 8,
    MoveAll = 9,
    TextureSelect = 23,
    Selvage = 35,
    MoveObject = 42,
    Blank = 117,
};
} // namespace Cursor3D

class AvatarWindowAction : public Action
{
public:
    AvatarWindowAction();

    // Deletes the pattern editor's selection through the 2D view; false without a 2D view.
    bool OnDelete() override;
    // Selects every garment piece but the pipings, as one undoable selection step.
    void SelectAll() override;
    void Finish() override;

    virtual void SetGizmoVisible(bool show) { (void)show; }
    virtual void ResetState() { }
    // The scene of this frame: the view's scene, the arrangement points and volumes.
    virtual int RenderScene(View3DBase& view, int width, int height);
    // The tool's own feedback, after the scene.
    virtual void Draw() { }
    virtual bool NeedsRedraw() { return false; }
    // The garment cloth's interaction mode; the view ends the tool's interaction when the cloth
    // enters or leaves mode 0.
    virtual void SetInteractionMode(int mode);
    virtual void SetToolId(int mode) { (void)mode; }
    virtual void ResetGizmo() { }
    // The focus sphere of the elements: centre, normal facing the camera and radius.
    virtual bool ComputeFocus(const std::vector<Element*>& elements, const Camera& camera, Vector3& centre,
                              Vector3& normal, float& radius);
    virtual bool OnMousePress(const Vector2& position, const Vector2& screenPosition, bool doubleClick, bool shift,
                              bool ctrl, int32_t& cursor);
    virtual bool OnMouseMove(const Vector2& position, bool shift, bool ctrl, int32_t& cursor);
    // screenAndView: screen x, screen y, view x, view y.
    virtual bool OnMouseRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor);
    virtual bool OnKeyPress(const QKeyEvent& event, int32_t& cursor);
    virtual bool OnKeyRelease(const QKeyEvent& event, int32_t& cursor);
    // Puts the garment cloth into interaction mode 1 for editing.
    virtual void PrepareClothForTool();
    virtual void ResetToolId() { toolId = 0; }

    // The 3D mode Tab switches to.
    int32_t toolId = 0;
    Vector2 pressPosition;
    Vector2 lastPosition;
    // The camera's view matrix at the last press.
    Matrix4 startCameraMatrix;
    bool shift = false;
    bool ctrl = false;

protected:
    // Shift and Ctrl from the global modifier word.
    void RecordModifiers();
};

} // namespace Tessaly
