// The pick of a piece in the 2D and 3D windows: pins on the picked vertex, the cloth-window tool's
// vertex selection and pins, and pinning on click with the W key.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/CommonHelpers.h"
#include "Common/KTMessage.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/MatMesh.h"

namespace Tessaly {

namespace {

constexpr int kKeyW = 87;

bool HasPinMark(const Pattern& pattern, uint32_t vertex)
{
    return vertex < pattern.pinVertexMarks.size() && pattern.pinVertexMarks[vertex] != 0;
}

Pin* FindPinOn(Pattern& pattern, int32_t vertex)
{
    for (Pin* pin : pattern.pins)
        if (pin && pin->vertexIndex == vertex)
            return pin;
    for (Line* line : pattern.lines)
        if (line)
            for (Pin* pin : line->pins)
                if (pin && pin->vertexIndex == vertex)
                    return pin;
    return nullptr;
}

// The front render mesh records a 3D pick and reports it to the garment cloth. A pick in the pattern
// window has no ray for the mesh, so the vertex found in 2D goes to the cloth directly.
void ReportPick(Pattern& pattern, int32_t vertex, bool from3D, const Vector3& origin, const Vector3& direction,
                const Camera* camera)
{
    if (from3D) {
        unsigned front = 0;
        auto* mesh = dynamic_cast<PatternMatMesh*>(pattern.GetMatMesh(&front));
        KT_ASSERT(mesh);
        if (!mesh)
            return;
        mesh->Pick(origin, direction, camera);
        mesh->ReportPick();
        return;
    }
    ClothController* cloth = TheLibrary().currentClothController;
    if (cloth && vertex >= 0)
        cloth->lastPickedVertex = { cloth->IndexOfPattern(&pattern), vertex };
}

} // namespace

void Pattern::SelectPicked(const Vector3& point, const Vector3& direction, bool region, bool from3D,
                           const Camera* camera)
{
    const bool isButtonHead = dynamic_cast<ButtonHead*>(this) != nullptr;
    const uint32_t count = GetVertexCount();
    int32_t v = -1;
    if (!isButtonHead && from3D) {
        v = PickMeshVertex3D(point, direction);
    } else if (!isButtonHead) {
        v = FindNearestMeshVertex2D({ point.x, point.y });
    }
    const bool inMesh = v >= 0 && uint32_t(v) < count;

    if (inMesh && HasPinMark(*this, uint32_t(v))) {
        if (Pin* pin = FindPinOn(*this, v)) {
            pin->SelectPicked();
            return;
        }
    }

    Library& library = TheLibrary();
    const bool ctrl = (library.mouseModifiers & kInputControl) != 0;
    const bool shift = (library.mouseModifiers & kInputShift) != 0;
    const unsigned mode = library.current3DTool;
    if (mode >= 14 && mode <= 17) {
        if (!inMesh)
            return;
        ReportPick(*this, v, from3D, point, direction, camera);
        if (!clothWindowTarget)
            return;
        if (mode >= 16) {
            ClothController* cloth = library.currentClothController;
            KT_ASSERT(cloth);
            if (!cloth)
                return;
            const std::set<ClothController::VertexPair> pairs { { cloth->IndexOfPattern(this), v } };
            if (ctrl && !shift)
                cloth->RemovePins(pairs);
            else if (shift && !ctrl)
                cloth->TogglePins(pairs);
            else
                cloth->CreatePins(pairs);
            return;
        }
        const uint32_t vertex = uint32_t(v);
        if (!region) {
            if (ctrl && !shift)
                clothWindowSelection.erase(vertex);
            else if (shift && !ctrl && clothWindowSelection.count(vertex))
                clothWindowSelection.erase(vertex);
            else
                clothWindowSelection.insert(vertex);
            return;
        }
        std::set<uint32_t> run;
        if (HasOutlineMeshPoint(v)) {
            CollectStraightOutlineRun(vertex, run, true);
        } else {
            Shape2D* hole = nullptr;
            for (Shape2D* shape : internalShapes)
                if (shape && shape->isHole && shape->HasOutlineMeshPoint(v)) {
                    hole = shape;
                    break;
                }
            if (hole) {
                hole->CollectStraightOutlineRun(vertex, run, true);
            } else {
                for (uint32_t i = 0; i < count; ++i)
                    if (!HasPinMark(*this, i))
                        run.insert(i);
            }
        }
        for (const uint32_t i : run) {
            if (ctrl && !shift)
                clothWindowSelection.erase(i);
            else if (HasPinMark(*this, i))
                continue;
            else if (shift && !ctrl && clothWindowSelection.count(i))
                clothWindowSelection.erase(i);
            else
                clothWindowSelection.insert(i);
        }
        return;
    }

    if ((ctrl || shift) && IsSelected()) {
        DeselectWithoutTwin();
        return;
    }
    const bool wHeld = library.keysDown.count(kKeyW) != 0;
    if (!wHeld)
        SelectWithoutTwin();
    ReportPick(*this, v, from3D, point, direction, camera);
    if (!wHeld || IsGizmoDivided() || isButtonHead)
        return;

    // Pin on click: everything but pins leaves the selection first.
    std::vector<SelectedElement> before;
    library.CollectSelectedElements(before);
    for (const SelectedElement& record : before) {
        Element* element = record.GetElement();
        if (element && !dynamic_cast<Pin*>(element))
            element->Deselect();
    }
    ClothController* cloth = library.currentClothController;
    KT_ASSERT(cloth);
    if (!cloth)
        return;
    if (!cloth->IsValidClothVertex(cloth->lastPickedVertex)) {
        cloth->lastPickedVertex = { -1, -1 };
        KT_ASSERT(false);
        return;
    }
    cloth->CreatePins({ cloth->lastPickedVertex });
}

} // namespace Tessaly
