#pragma once
// Lines shown as a band along an outline: top stitches, hems, seam lines with their seam allowance
// and the stitches along sewn seams. Each owns the strips through which it is drawn.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/Mesh2D.h"
#include "PatternEditor/ParametricLine.h"
#include "PatternEditor/ThickRegion.h"

#include <QStringList>

#include <cstdio>

#include <cstdint>
#include <vector>

namespace Tessaly {

class TopStitchStyleProperty;
class Voxel;

class ThickParametricLine : public ParametricLine
{
public:
    enum Kind : int32_t {
        KindPlain = 0,
        KindHem = 1,
        KindTopStitch = 3,
        KindSeamAllowance = 4,
        KindSeamLineStitch = 5,
        KindPreview = 6
    };

    // Takes the Library's current top-stitch style with a reference.
    ThickParametricLine();
    // With no style at all.
    explicit ThickParametricLine(bool selectDefaultStyle);
    // The same stretch on a copy of the source's shape: the copy's outline lines at the indices of
    // the source's lines, the source's settings, and strips of its own.
    ThickParametricLine(const ThickParametricLine& source, Shape2D* onShape);
    ThickParametricLine(const ThickParametricLine&) = delete;
    ThickParametricLine& operator=(const ThickParametricLine&) = delete;
    ~ThickParametricLine() override;

    // The line's fields back to their first values (parameters and direction stay); the strips stay.
    // The style pointer is cleared without release; with selectDefaultStyle the Library's current
    // style (or its first) is taken with a reference.
    void Reset(bool selectDefaultStyle = false);
    // Releases the style and deletes every strip, current and retired.
    virtual void ResetStitch();
    // Releases the old style and takes the new one with a reference; the strips are the stitch
    // issue's to rebuild.
    void SetStyle(TopStitchStyleProperty* newStyle);
    void ReleaseStyle();

    // ---- records ----
    // flip, extendStart, extendEnd, kind, curved, styleIndex; after the line's own record with
    // withLine. The style index counts the visible styles in use of the Library's style list; a
    // style that is not among them is written as -1 (no style) and reported, never as another's.
    bool WriteBinary(FILE* file, bool withLine) const;
    // Nothing before version 228; kind from 230, curved from 250. False for a damaged record.
    bool ReadBinary(FILE* file, int version, Shape2D* onShape, bool withLine);
    // The style's index in the record, -1 when it has none or it is not written with the garment.
    int32_t GetStyleRecordIndex() const;

    // ---- strip regions ----
    // Every current strip rebuilds its path and pieces (after the line, its flags or the outline changed).
    void UpdateRegions();
    // Moves the current strips to the retired list without deleting them.
    void RetireRegions();
    // Every current strip lays its mesh over the pattern's mesh (after the pattern was meshed).
    virtual void BuildStitchMeshes(const std::vector<Mesh2D::TriangleBox>& triangleBoxes, const Voxel& triangleGrid);

    // ---- settings ----
    // The setters only store; the callers rebuild the strips.
    virtual void SetExtendStart(bool value) { extendStart = value; }
    virtual bool GetExtendStart() { return extendStart; }
    virtual void SetExtendEnd(bool value) { extendEnd = value; }
    virtual bool GetExtendEnd() { return extendEnd; }
    virtual void SetFlip(bool value) { flip = value; }
    virtual bool GetFlip() { return flip; }
    virtual void SetCurved(bool value) { curved = value; }
    virtual bool GetCurved() { return curved; }
    virtual void SetStitchStyleDirection(int32_t value) { stitchStyleDirection = value; }
    virtual int32_t GetStitchStyleDirection() { return stitchStyleDirection; }
    static QStringList GetStitchStyleDirectionNames();

    // Counted reference; null for none.
    TopStitchStyleProperty* style = nullptr;
    // The current strips, in the order they were made; owned.
    ElementVector<ThickRegion*> regions { true };
    // Strips a rebuild replaced: owned, neither drawn nor updated.
    ElementVector<ThickRegion*> retiredRegions { true };
    // Which side of a sewing pair the line stands for.
    bool firstSide = false;
    // At an outline corner the strip's end is carried onto the neighbouring outline line.
    bool extendStart = true;
    bool extendEnd = true;
    // The strip lies on the other side of the line.
    bool flip = false;
    bool reversed = false;
    bool curved = false;
    // Along a sewn seam: 0 only the first side shows the stitch, 1 only the second, else both.
    int32_t stitchStyleDirection = 3;
    float stitchLengthScale = 1.0f;
    int32_t kind = KindPlain;
    // An inactive line is drawn in the deactivated colour.
    bool active = true;
    bool showLine = true;

protected:
    // The name the copies of a line of this kind take: "Stitch_12" and the like.
    void NameByKind();
};

class ThickParametricLineList : public SuperVector<ThickParametricLine*>
{
public:
    using SuperVector<ThickParametricLine*>::SuperVector;

    // The same for every line of the list.
    void BuildStitchMeshes(const std::vector<Mesh2D::TriangleBox>& triangleBoxes, const Voxel& triangleGrid);

    // The first line with an end within the tolerance of the world point, with 1 start or 2 end.
    ThickParametricLine* PickEnd(const Vector2& point, float tolerance, int32_t& part) const;

    // i32 count, then each line's record with its line record. The styles written are marked in use first.
    bool WriteList(FILE* file) const;
    // Every line read is a top stitch ("Stitch_<id>"); a line without a style is dropped. A damaged
    // record fails and leaves the list as it was. The new lines go to the list and to the owning pool.
    bool ReadList(FILE* file, int version, Shape2D* onShape, ThickParametricLineList& pool);
};

} // namespace Tessaly
