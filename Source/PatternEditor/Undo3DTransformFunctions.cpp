#include "PatternEditor/Undo3DTransformFunctions.h"

#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Pan.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Pin.h"

#include <algorithm>

namespace Tessaly {

namespace {

// Lines of the consistency checks.
constexpr int kTransformClothNoCloth = 5916;
constexpr int kTransformClothWrongElement = 5936;
constexpr int kRotateClothUndoWrongElement = 6032;
constexpr int kRotateClothRedoWrongElement = 6096;
constexpr int kRollUpNoCloth = 6341;

MainFrameBase* FrameOf(Editor2D* editor)
{
    return editor && editor->mainFrame ? editor->mainFrame : TheLibrary().mainFrame;
}

void RepaintViews(Editor2D* editor)
{
    if (MainFrameBase* frame = FrameOf(editor)) {
        if (View2DBase* view2D = frame->Get2DView())
            view2D->Repaint();
        if (View3DBase* view3D = frame->Get3DView())
            view3D->Repaint(false);
    }
}

void RefreshToolPick(Editor2D* editor)
{
    if (MainFrameBase* frame = FrameOf(editor))
        if (View3DBase* view = frame->Get3DView())
            view->RefreshToolPick();
}

void ClearAndRestore(const Selection& selection)
{
    DeselectAll();
    for (const SelectedElement& s : selection)
        s.Restore();
}

} // namespace

void TransformPin(Pin& pin, const Matrix4& m)
{
    if (pin.attachedToAvatar)
        return;
    auto* pattern = dynamic_cast<Pattern*>(Element::FindRegistered(pin.patternId));
    if (!pattern || pin.vertexIndex < 0 || size_t(pin.vertexIndex) >= pattern->Mesh3D::positions.size())
        return;
    Vector3& p = pattern->Mesh3D::positions[size_t(pin.vertexIndex)];
    p = TransformPoint4(m, p);
    if (ClothController* cloth = TheLibrary().currentClothController) {
        const int index = cloth->IndexOfPattern(pattern);
        if (index >= 0) {
            cloth->SyncClothFromPattern(uint32_t(index), false, false);
            cloth->UpdateRenderShapes({ pattern });
        }
    }
}

namespace {

Matrix4 TranslationMatrix(const Vector3& t)
{
    Matrix4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

// The pieces of the list through the matrix, the cloth following: the pieces that moved, whatever
// their selection flags say now.
void TransformPieces(ClothController& cloth, const std::vector<Element*>& elements, const Matrix4& m)
{
    std::vector<Pattern*> moved;
    for (Element* e : elements)
        if (auto* piece = dynamic_cast<Pattern*>(e))
            if (cloth.IndexOfPattern(piece) >= 0 && std::find(moved.begin(), moved.end(), piece) == moved.end())
                moved.push_back(piece);
    for (Pattern* piece : moved) {
        for (Vector3& p : piece->Mesh3D::positions)
            p = TransformPoint4(m, p);
        cloth.SyncClothFromPattern(uint32_t(cloth.IndexOfPattern(piece)), false, false);
    }
    cloth.UpdateRenderShapes(moved);
}

bool IsClothElement(Element* e)
{
    return dynamic_cast<Pattern*>(e) || dynamic_cast<Pin*>(e);
}

} // namespace

Matrix4 RotationAboutCentre(const Vector3& axis, float angle, const Vector3& centre)
{
    Matrix4 a;
    Matrix4 out;
    MultiplyMatrix4(TranslationMatrix(centre), AxisAngleToMatrix4(axis, angle), a);
    return MultiplyMatrix4(a, TranslationMatrix(-centre), out);
}

void RotateElementAbout(Element* element, const Vector3& axis, float angle, const Vector3& centre, bool vertexMode)
{
    if (!element)
        return;
    const Matrix4 m = RotationAboutCentre(axis, angle, centre);
    if (dynamic_cast<Pattern*>(element)) {
        if (ClothController* cloth = TheLibrary().currentClothController)
            cloth->ApplyTransform(m, vertexMode);
    } else if (auto* pin = dynamic_cast<Pin*>(element)) {
        TransformPin(*pin, m);
    } else {
        element->ApplyTransform(m);
    }
}

// ---- UnReTransformCloth ----

UnReTransformCloth::UnReTransformCloth(Editor2D* editor, Element* elementIn, std::vector<Element*> elementsIn,
                                       Selection selectionIn, const Vector3& translation, bool vertexModeIn)
    : UnReTransformCloth(editor, elementIn, std::move(elementsIn), std::move(selectionIn),
                         TranslationMatrix(translation), vertexModeIn)
{ }

UnReTransformCloth::UnReTransformCloth(Editor2D* editor, Element* elementIn, std::vector<Element*> elementsIn,
                                       Selection selectionIn, const Matrix4& matrixIn, bool vertexModeIn)
    : UnReFunctionCloth(editor)
    , selection(std::move(selectionIn))
    , element(elementIn)
    , vertexMode(vertexModeIn)
    , elements(std::move(elementsIn))
    , matrix(matrixIn)
{
    if (ClothController* cloth = TheLibrary().currentClothController)
        cloth->RefreshPipings();
    RepaintViews(editor);
}

void UnReTransformCloth::Apply(Editor2D* editor, const Matrix4& m)
{
    if (elements.empty())
        return;
    ClearAndRestore(selection);
    if (MainFrameBase* frame = FrameOf(editor)) {
        Element* first = selection.empty() ? nullptr : selection.front().GetElement();
        std::vector<Element*> list;
        if (first)
            list.push_back(first);
        frame->ShowPropertiesOfList(first ? &list : nullptr);
    }
    if (IsClothElement(element)) {
        ClothController* cloth = TheLibrary().currentClothController;
        ktAssert(cloth != nullptr, kUndoFunctionsSource, kTransformClothNoCloth);
        if (cloth) {
            if (dynamic_cast<Pattern*>(element) && vertexMode)
                cloth->ApplyTransform(m, true);
            else if (dynamic_cast<Pattern*>(element))
                TransformPieces(*cloth, elements, m);
            else
                TransformPin(*static_cast<Pin*>(element), m);
            cloth->RefreshPipings();
        }
    } else {
        ktAssert(false, kUndoFunctionsSource, kTransformClothWrongElement);
    }
    RefreshToolPick(editor);
}

void UnReTransformCloth::Undo(Editor2D* editor)
{
    Apply(editor, InvertMatrix4(matrix));
}

void UnReTransformCloth::Redo(Editor2D* editor)
{
    Apply(editor, matrix);
}

// ---- UnReRotateCloth ----

UnReRotateCloth::UnReRotateCloth(Editor2D* editor, std::vector<Element*> elementsIn, const Vector3& axis, float angle,
                                 const Vector3& centreIn, bool vertexModeIn)
    : UnReFunctionCloth(editor)
    , vertexMode(vertexModeIn)
    , elements(std::move(elementsIn))
    , axis1(axis)
    , axis2(axis)
    , centre(centreIn)
    , angle1(angle)
    , angle2(angle)
{
    if (ClothController* cloth = TheLibrary().currentClothController)
        cloth->RefreshPipings();
}

UnReRotateCloth::UnReRotateCloth(Editor2D* editor, std::vector<Element*> elementsIn, const Vector3& axis1In,
                                 const Vector3& axis2In, float angle1In, float angle2In, const Vector3& centreIn,
                                 bool vertexModeIn)
    : UnReFunctionCloth(editor)
    , vertexMode(vertexModeIn)
    , elements(std::move(elementsIn))
    , axis1(axis1In)
    , axis2(axis2In)
    , centre(centreIn)
    , angle1(angle1In)
    , angle2(angle2In)
    , twoStep(true)
{ }

void UnReRotateCloth::Undo(Editor2D* editor)
{
    if (elements.empty())
        return;
    Element* first = elements.front();
    if (IsClothElement(first)) {
        if (twoStep)
            RotateElementAbout(first, axis2, -angle2, centre, vertexMode);
        RotateElementAbout(first, axis1, -angle1, centre, vertexMode);
        if (ClothController* cloth = TheLibrary().currentClothController) {
            cloth->ResetMotion();
            cloth->RefreshPipings();
        }
    } else {
        ktAssert(false, kUndoFunctionsSource, kRotateClothUndoWrongElement);
    }
    RefreshToolPick(editor);
}

void UnReRotateCloth::Redo(Editor2D* editor)
{
    if (elements.empty())
        return;
    Element* first = elements.front();
    if (IsClothElement(first)) {
        RotateElementAbout(first, axis1, angle1, centre, vertexMode);
        if (twoStep)
            RotateElementAbout(first, axis2, angle2, centre, vertexMode);
        if (ClothController* cloth = TheLibrary().currentClothController)
            cloth->ResetMotion();
    } else {
        ktAssert(false, kUndoFunctionsSource, kRotateClothRedoWrongElement);
    }
    RefreshToolPick(editor);
}

// ---- UnReRollUpPartialCloth ----

UnReRollUpPartialCloth::UnReRollUpPartialCloth(Editor2D* editor, std::set<VertexPair> verticesIn,
                                               VertexPair pickedIn, std::vector<Vector3> positionsIn)
    : UnReFunctionCloth(editor)
    , vertices(std::move(verticesIn))
    , pickedVertex(pickedIn)
    , positions(std::move(positionsIn))
{
    ClothController* cloth = TheLibrary().currentClothController;
    if (!cloth || !cloth->IsValidClothVertex(pickedVertex))
        pickedVertex = { -1, -1 };
}

void UnReRollUpPartialCloth::Undo(Editor2D*)
{
    if (vertices.empty())
        return;
    ClothController* cloth = TheLibrary().currentClothController;
    ktAssert(cloth != nullptr, kUndoFunctionsSource, kRollUpNoCloth);
    if (!cloth)
        return;
    auto slot = [cloth](const VertexPair& pair) -> Vector3* {
        if (!cloth->IsValidClothVertex(pair))
            return nullptr;
        auto& list = cloth->patterns[size_t(pair.first)]->Mesh3D::positions;
        return size_t(pair.second) < list.size() ? &list[size_t(pair.second)] : nullptr;
    };
    // The present selection and its positions are what the next exchange puts back.
    std::set<VertexPair> present;
    cloth->CollectSelectedVertices(present);
    std::vector<Vector3> presentPositions;
    for (const VertexPair& pair : present) {
        const Vector3* p = slot(pair);
        presentPositions.push_back(p ? *p : Vector3 {});
    }
    cloth->SelectVertices(vertices);
    if (!cloth->IsValidClothVertex(cloth->lastPickedVertex))
        cloth->lastPickedVertex = { -1, -1 };
    std::swap(cloth->lastPickedVertex, pickedVertex);
    // The recorded positions go back to the recorded vertices, in set order; a record whose count
    // does not match its set moves nothing.
    if (positions.size() == vertices.size()) {
        size_t i = 0;
        for (const VertexPair& pair : vertices) {
            if (Vector3* p = slot(pair))
                *p = positions[i];
            ++i;
        }
    }
    std::vector<Pattern*> touched;
    for (const VertexPair& pair : vertices)
        if (cloth->IsValidClothVertex(pair)) {
            Pattern* pattern = cloth->patterns[size_t(pair.first)];
            if (std::find(touched.begin(), touched.end(), pattern) == touched.end())
                touched.push_back(pattern);
        }
    vertices = std::move(present);
    positions = std::move(presentPositions);
    for (Pattern* pattern : touched)
        cloth->SyncClothFromPattern(uint32_t(cloth->IndexOfPattern(pattern)), false, false);
    cloth->UpdateRenderShapes(touched);
    cloth->ResetMotion();
}

// ---- UnReTransformTransformer3D ----

UnReTransformTransformer3D::UnReTransformTransformer3D(std::vector<int32_t> idsIn, const Matrix4& matrixIn)
    : ids(std::move(idsIn))
    , matrix(matrixIn)
{ }

void UnReTransformTransformer3D::Apply(const Matrix4& m)
{
    if (ids.empty())
        return;
    for (int32_t id : ids)
        if (Element* e = Element::FindRegistered(uint32_t(id)))
            e->ApplyTransform(m);
    RefreshToolPick(nullptr);
}

void UnReTransformTransformer3D::Undo(Editor2D*)
{
    Apply(InvertMatrix4(matrix));
}

void UnReTransformTransformer3D::Redo(Editor2D*)
{
    Apply(matrix);
}

// ---- UnReRotateTransformer3D ----

UnReRotateTransformer3D::UnReRotateTransformer3D(const std::vector<Element*>& elements, const Vector3& axis,
                                                 float angle, const Vector3& centreIn)
    : axis1(axis)
    , axis2(axis)
    , centre(centreIn)
    , angle1(angle)
    , angle2(angle)
{
    for (Element* e : elements)
        if (e)
            ids.push_back(e->id);
}

UnReRotateTransformer3D::UnReRotateTransformer3D(const std::vector<Element*>& elements, const Vector3& axis1In,
                                                 const Vector3& axis2In, float angle1In, float angle2In,
                                                 const Vector3& centreIn)
    : axis1(axis1In)
    , axis2(axis2In)
    , centre(centreIn)
    , angle1(angle1In)
    , angle2(angle2In)
    , twoStep(true)
{
    for (Element* e : elements)
        if (e)
            ids.push_back(e->id);
}

void UnReRotateTransformer3D::Turn(bool undoing)
{
    if (ids.empty())
        return;
    Library& library = TheLibrary();
    for (uint32_t id : ids) {
        // A volume, or a node still in the scene; anything else has gone.
        Element* e = Element::FindRegistered(id);
        if (!e)
            continue;
        if (!dynamic_cast<Pan*>(e) && library.root.FindById(id) != e)
            continue;
        if (undoing) {
            if (twoStep)
                RotateElementAbout(e, axis2, -angle2, centre, false);
            RotateElementAbout(e, axis1, -angle1, centre, false);
        } else {
            RotateElementAbout(e, axis1, angle1, centre, false);
            if (twoStep)
                RotateElementAbout(e, axis2, angle2, centre, false);
        }
    }
    RefreshToolPick(nullptr);
}

void UnReRotateTransformer3D::Undo(Editor2D*)
{
    Turn(true);
}

void UnReRotateTransformer3D::Redo(Editor2D*)
{
    Turn(false);
}

} // namespace Tessaly
