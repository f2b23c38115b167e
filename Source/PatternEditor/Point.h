#pragma once
// The outline and curve point of the 2D pattern editor: a position in the pattern's frame and one
// position per garment size.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Ingredient/SymmetricElement.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class QColor;
class QPainter;
class QXmlStreamWriter;

namespace Tessaly {

class Pattern;
struct DisplayStatePointLine;

class Point : public SymmetricElement
{
public:
    // Empty, for a reader to fill.
    Point() = default;
    // Selected when asked unless the twin is; with no per-size positions the position is the only one.
    Point(const Vector2& position, bool selected, int32_t kind, const std::vector<Vector2>& sizePositions = {});
    Point(const Point& other);
    Point& operator=(const Point& other);
    ~Point() override = default;

    // position record: x, y; from version 91 a count and the per-size positions; text before 50.
    virtual bool WriteBinary(FILE* file) const;
    // False, with the point unchanged, for a truncated or damaged record.
    virtual bool ReadBinary(FILE* file, unsigned version, Pattern* pattern);

    // Points fixed on a pattern mesh (chalk points) override these; a plain point is on no mesh.
    virtual void ApplyMatrix(const Matrix3& /*matrix*/) { }
    virtual bool IsOnMesh() const { return false; }
    virtual Pattern* GetPattern() const { return nullptr; }
    virtual Vector2 GetPosition2D() const { return {}; }
    virtual Vector3 GetPosition3D() const { return {}; }
    virtual void EmitVertex2D() const { }
    virtual void EmitVertex3D() const { }

    // A "Point" element with the attributes "X" and "Y" (six significant digits).
    void WriteXml(QXmlStreamWriter& writer) const;

    // Moves the position and every per-size position; also the twin's once when asked.
    void Move(const Vector2& delta, bool alsoTwin);
    // The position only, not the per-size positions.
    void SetPosition(const Vector2& value, bool alsoTwin);
    // The stored position of that size, or the last stored one past the end.
    void SetSizeIndex(int sizeIndex);
    // The position of that size (the last past the end); the position itself when the point keeps
    // one position or none.
    Vector2 GetPositionForSize(int sizeIndex) const;
    // count positions of (0, 0), the one of that size set to value when it is among them.
    void ResetSizePositions(int count, int sizeIndex, const Vector2& value);
    // The position and every per-size position through the matrix.
    void Transform(const Matrix3& matrix);

    // ---- 2D drawing ----
    // A GL point in the size and colour of the state entry that matches the point's selection.
    void DrawGL(const DisplayStatePointLine& state) const;
    // A 6-pixel dot (SelectingColor when highlighted) with a 4-pixel white dot on top unless the
    // point is selected and not highlighted; colour channels 0..1.
    void Paint(QPainter& painter, const float colour[3]) const;

    Vector2 position;
    std::vector<Vector2> sizePositions;
    int32_t pointKind = 0;
    int32_t outlineIndex = 0;
    int32_t auxValue = 0;
    std::vector<uint32_t> auxList;
};

} // namespace Tessaly
