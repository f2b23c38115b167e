#pragma once
// What button heads and buttonholes share: the style, the points where the trim goes through the
// cloth layers, its angle, the pairing flag and the tacks that hold the layers together.

#include "Common/Matrix.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/ParametricPoint.h"
#include "PatternEditor/PrintTexture.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tessaly {

class ButtonHeadStyle;
class ButtonHoleStyle;
class ButtonStyleBase;
class Element;
class Pattern;
class Tack;

// One point of a trim on one cloth layer.
struct ButtonPointEntry
{
    ParametricPoint point;
    float depth = 0.0f;
    // 1: the trim sits against the mesh's triangle normals, so normals at the point are reversed.
    int32_t side = 0;
    // Entries read as not placed are dropped after loading.
    bool placed = true;
    // Picked in the 3D window; never stored.
    bool highlighted = false;
    // The point's pattern as a position in the editor's list, as read from a file.
    uint32_t patternIndex = 0;
};

class ButtonBase
{
public:
    ButtonBase() = default;
    ButtonBase(const ButtonBase&) = delete;
    ButtonBase& operator=(const ButtonBase&) = delete;
    // Releases the style's reference and deletes the tacks.
    virtual ~ButtonBase();

    // After a garment is read and all its patterns exist: drops the entries that are not placed
    // and binds the others to their patterns.
    virtual void ResolveAfterLoad(unsigned version);
    // Only a live entry is highlighted; unhighlighting always clears.
    virtual void HighlightPoint(size_t index);
    virtual void UnhighlightPoint(size_t index);

    // A placed entry whose pattern is in the current editor's list.
    bool IsLive(size_t index) const;
    // The first entry is live and every live entry lies on a triangle of its pattern.
    bool IsPlaced() const;
    bool LiesOnPattern(const Pattern* pattern) const;
    // The pattern of a live entry, else null.
    Pattern* GetAttachedPattern(size_t index) const;
    // The last entry on the pattern, -1 when none.
    int FindLastPointOnPattern(const Pattern* pattern) const;
    void DeleteTacks();
    void UnhighlightAllPoints();
    bool IsAnyPointHighlighted() const;
    // One record of the trim with a bit per entry, set where the entry is highlighted; nothing
    // when no entry is.
    void AppendPointSnapshot(Element* button, std::vector<SelectedElement>& out) const;

    // ---- record ----
    // Label, fastened and placement flags, angle, then the live entries (121 bytes each).
    bool WriteBinary(FILE* file) const;
    // Replaces the fields from a record; the angle is stored from version 245. The entries stay
    // unbound, their pattern positions moved by patternIndexOffset. False on a short or damaged
    // record, which leaves the fields as they were.
    bool ReadBinary(FILE* file, unsigned version, int32_t patternIndexOffset);

    ButtonStyleBase* GetStyleBase() const { return style; }

    // The style at index of the Library's style list; an index outside the list gives the first
    // style, an empty list a report and null.
    static ButtonHeadStyle* GetButtonHeadStyle(int index);
    static ButtonHoleStyle* GetButtonHoleStyle(int index);

    QString label;
    // Paired by a button arbiter.
    bool fastened = false;
    // The undo commands restore a head's placement only while this is set.
    bool undoPlacement = true;
    std::vector<Tack*> tacks;
    std::vector<ButtonPointEntry> points;
    // Degrees about the surface normal.
    float angle = 0.0f;

protected:
    // Holds one reference on the new style and gives back the old one's.
    void SetStyleReference(ButtonStyleBase* newStyle);

    ButtonStyleBase* style = nullptr;
};

// A button sewn on the garment: a small pattern piece whose meshes come from its style, placed on
// the cloth by a 4x4 matrix (the arrangement matrix).
class ButtonHead : public CurvedPattern, public ButtonBase
{
public:
    ButtonHead();
    ~ButtonHead() override;

    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override { AppendPointSnapshot(this, out); }

    // Holds one reference on the style; null releases it.
    void SetStyle(ButtonHeadStyle* newStyle);
    ButtonHeadStyle* GetStyle() const;
    // The pattern the head is sewn on is fully selected (or, with twin, its mirror twin is); a head
    // on another head never is. Moving or deleting a whole piece takes its buttons along.
    bool IsOnFullySelectedPattern(bool withTwin) const;

    // ---- record ----
    // Style position, base record, thread length, the 3D vertices and the placement matrix; the
    // head joins the Library's saved heads. A head without a 3D vertex for every count is refused.
    bool Save(FILE* file) override;
    // Reads the head record; the head joins the Library's loaded heads only once it has been read.
    // The patterns of its points are bound later (ResolveAfterLoad).
    bool Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
              std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
              int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge) override;

    // A head's index in a garment file is its position here while the file is written (saved) or
    // read (loaded). A head that is deleted leaves null behind, so no table ever points at it.
    static std::vector<ButtonHead*> savedButtonHeads;
    static std::vector<ButtonHead*> loadedButtonHeads;

    // Anchors on the head's own mesh: the bottom and top of the button on its axis, and its side.
    ParametricPoint bottomAnchor;
    ParametricPoint topAnchor;
    ParametricPoint sideAnchor;
    // Millimetres between the cloth and the button along the normal.
    float threadLength = 0.0f;
};

// A buttonhole cut into the garment: a print rectangle on the pattern of its first point, with the
// slit along its middle; its picture and fabric come from its style.
class ButtonHole : public PrintTexture, public ButtonBase
{
public:
    ButtonHole();
    // A copy for pattern copies: outline, print size, flags, style, angle and points; no tacks, and
    // the lock points start unbound.
    explicit ButtonHole(ButtonHole& other);
    ~ButtonHole() override;

    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override { AppendPointSnapshot(this, out); }

    // Holds one reference on the style and takes the style's fabric.
    void SetStyle(ButtonHoleStyle* newStyle);
    ButtonHoleStyle* GetStyle() const;
    int GetAngle() const { return int(angle); }

    // The point at percent along the slit, in the pattern window's world frame.
    Vector2 GetSlitPoint(float percent) const;
    // The point bound to the first triangle of point 0's pattern that holds q; unbound otherwise.
    ParametricPoint LocateOnPattern(const Vector2& q) const;
    ParametricPoint GetSlitParametricPoint(float percent) const { return LocateOnPattern(GetSlitPoint(percent)); }
    // Puts the lock points on the slit at the button position.
    void UpdatePlacement();
    // Placed, with both lock points on triangles of their patterns.
    bool IsHolePlaced() const;

    void UpdatePoints();
    void ResolveAfterLoad(unsigned version) override;

    // ---- drawing in the pattern window ----
    // The slit and the lock point, when the hole is placed.
    void Draw2D();
    void DrawSlit(float lineWidth, const float colour[4]);

    // ---- record ----
    // Style position, the print record, then the base record; the hole joins the Library's saved
    // holes.
    bool Save(FILE* file);
    // Reads the hole record; the hole joins the Library's loaded holes only once it has been read.
    bool Load(FILE* file, unsigned version, int32_t patternIndexOffset, int32_t styleIndexOffset, Pattern* owner,
              const QString& folder, int32_t shapeIndexBase, int32_t fabricIndexBase);

    // The holes of a garment file being written or read, as for heads.
    static std::vector<ButtonHole*> savedButtonHoles;
    static std::vector<ButtonHole*> loadedButtonHoles;

    // Where the button sits along the slit, in percent from its start: the style's setting, which
    // the buttonhole styles do not carry yet.
    float buttonPosition = 50.0f;
    ParametricPoint lockPoint;
    // The lock point carried onto the last layer; equal to the lock point with one layer.
    ParametricPoint backLockPoint;
};

} // namespace Tessaly
