#pragma once
// Undo of what the 3D window's tools do to objects in space: garment pieces and pins moved or
// turned, cloth vertices rolled up, and scene nodes (props, avatar joints, volumes) moved or turned.
// Each is pushed after its change is in the model.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/UndoFunctions.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace Tessaly {

class Element;
class Pin;

// Patterns or a pin moved (or transformed whole by the gizmo).
class UnReTransformCloth : public UnReFunctionCloth
{
public:
    // The matrix is the identity with the translation.
    UnReTransformCloth(Editor2D* editor, Element* element, std::vector<Element*> elements, Selection selection,
                       const Vector3& translation, bool vertexMode);
    UnReTransformCloth(Editor2D* editor, Element* element, std::vector<Element*> elements, Selection selection,
                       const Matrix4& matrix, bool vertexMode);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return 0; }
    void DumpDebug(FILE* file) override { UnReFunction::DumpDebug(file); }

    Selection selection;
    Element* element = nullptr;
    bool vertexMode = false;
    std::vector<Element*> elements;
    Matrix4 matrix;

private:
    void Apply(Editor2D* editor, const Matrix4& m);
};

// Patterns or a pin turned about a centre, once or by two successive rotations.
class UnReRotateCloth : public UnReFunctionCloth
{
public:
    UnReRotateCloth(Editor2D* editor, std::vector<Element*> elements, const Vector3& axis, float angle,
                    const Vector3& centre, bool vertexMode);
    UnReRotateCloth(Editor2D* editor, std::vector<Element*> elements, const Vector3& axis1, const Vector3& axis2,
                    float angle1, float angle2, const Vector3& centre, bool vertexMode);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return 0; }
    void DumpDebug(FILE* file) override { UnReFunction::DumpDebug(file); }

    bool vertexMode = false;
    std::vector<Element*> elements;
    Vector3 axis1;
    Vector3 axis2;
    Vector3 centre;
    float angle1 = 0.0f;
    float angle2 = 0.0f;
    bool twoStep = false;
};

// Selected cloth vertices rolled up: exchanges the vertex selection, the picked vertex and the
// positions with the cloth.
class UnReRollUpPartialCloth : public UnReFunctionCloth
{
public:
    using VertexPair = std::pair<int32_t, int32_t>;
    // positions: one per vertex of the set, in set order.
    UnReRollUpPartialCloth(Editor2D* editor, std::set<VertexPair> vertices, VertexPair pickedVertex,
                           std::vector<Vector3> positions);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override { Undo(editor); }
    int GetSyncLevel() override { return 0; }
    void DumpDebug(FILE* file) override { UnReFunction::DumpDebug(file); }

    std::set<VertexPair> vertices;
    VertexPair pickedVertex { -1, -1 };
    std::vector<Vector3> positions;
};

// Scene nodes moved or transformed; kept by id, so nodes deleted since are skipped.
class UnReTransformTransformer3D : public UnReFunctionAvatar
{
public:
    UnReTransformTransformer3D(std::vector<int32_t> ids, const Matrix4& matrix);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return 0; }
    void DumpDebug(FILE* file) override { UnReFunction::DumpDebug(file); }

    std::vector<int32_t> ids;
    Matrix4 matrix;

private:
    void Apply(const Matrix4& m);
};

// Scene nodes turned about a centre. The nodes are kept by id and found again in the scene (or the
// arrangement volumes) each time, so nodes removed since are skipped.
class UnReRotateTransformer3D : public UnReFunctionAvatar
{
public:
    UnReRotateTransformer3D(const std::vector<Element*>& elements, const Vector3& axis, float angle,
                            const Vector3& centre);
    UnReRotateTransformer3D(const std::vector<Element*>& elements, const Vector3& axis1, const Vector3& axis2,
                            float angle1, float angle2, const Vector3& centre);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return 0; }
    void DumpDebug(FILE* file) override { UnReFunction::DumpDebug(file); }

    std::vector<uint32_t> ids;
    Vector3 axis1;
    Vector3 axis2;
    Vector3 centre;
    float angle1 = 0.0f;
    float angle2 = 0.0f;
    bool twoStep = false;

private:
    void Turn(bool undoing);
};

// The pin's vertex through the matrix (the cloth follows), unless the pin hangs on the avatar.
void TransformPin(Pin& pin, const Matrix4& m);
// The rotation about an axis through a centre: T(centre) R(axis, angle) T(-centre).
Matrix4 RotationAboutCentre(const Vector3& axis, float angle, const Vector3& centre);
// Turns an element about a centre: a pattern through its cloth (all selected patterns, or the
// selected vertices in vertex mode), a pin its vertex unless it hangs on the avatar, any other
// element itself.
void RotateElementAbout(Element* element, const Vector3& axis, float angle, const Vector3& centre, bool vertexMode);

} // namespace Tessaly
