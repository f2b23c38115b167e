#pragma once
// Short text notes pinned to a place on a pattern piece; each remembers the triangle of the piece's
// 2D mesh it lies on, so that it can follow the piece.

#include "Common/Vector.h"
#include "Ingredient/ElementVector.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tessaly {

class Pattern;

class Memo
{
public:
    Memo() = default;
    Memo(const QString& memoText, const Vector2& at)
        : text(memoText)
        , position(at)
    { }

    // Takes the pattern as owner, keeps the position without the pattern's translation and locates
    // the memo on the pattern's 2D mesh.
    void Attach(Pattern* pattern);
    // The first triangle (in index order) holding the position mapped by the owner's world matrix,
    // with all weights at least -1e-5 and their sum at most 1.00001; -1 when none. A triangle whose
    // indices lie outside the arrays is skipped.
    void LocateOnMesh(const std::vector<Vector2>& positions, uint32_t triangleCount,
                      const std::vector<uint32_t>& triangles);
    // The text in blue at the position mapped by the owner's world matrix.
    void Draw() const;
    Vector2 GetWorldPosition() const;

    // Not owned.
    Pattern* ownerPattern = nullptr;
    QString text;
    // In the pattern's frame reduced by its translation.
    Vector2 position;
    // The second and third barycentric weights in the triangle; the first is 1 minus their sum.
    float barycentric[2] = { 0.0f, 0.0f };
    int32_t triangleIndex = -1;
};

class MemoList : public ElementVector<Memo*>
{
public:
    explicit MemoList(bool ownsElements = false)
        : ElementVector<Memo*>(ownsElements)
    { }

    void Draw() const;
    // uint32 count, then per memo its text, position, weights and triangle index. False when a write failed.
    bool Write(FILE* file) const;
    // Appends the memos of the record, each for the owner pattern and as stored (not located again).
    // Files before version 53 hold no memos: nothing is read. A truncated or damaged record reads
    // nothing into the list and answers false.
    bool Read(FILE* file, unsigned version, Pattern* owner);
};

} // namespace Tessaly
