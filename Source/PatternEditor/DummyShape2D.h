#pragma once
// Shapes drawn on a pattern piece that take no part in meshing or sewing: base lines, drill-hole
// markers, chalk drawings and reference lines cloned from an outline or an internal shape.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/ParametricPoint.h"
#include "PatternEditor/Shape2D.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tessaly {

class DummyShape2D : public Shape2D
{
public:
    enum Kind : int32_t { BaseLine = 1, Marker = 3, ChalkDrawing = 4, PatternReference = 5, ShapeReference = 6 };

    // A base line without parent, as the list reader makes them before reading.
    DummyShape2D();
    // An outline through the positions with their curve codes, open or closed, as the pattern
    // imports make base lines; every point is a chalk point of the owner pattern.
    DummyShape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes, Transformer2D* node,
                 int32_t kind, bool closed);
    // A reference line cloned from a pattern (kind 5), an internal shape (kind 6) or another
    // reference line (its kind). Any other source leaves a bare shape of kind 0.
    DummyShape2D(Transformer2D* node, Shape2D* source);
    // A chalk drawing (kind 4) on the pattern: an open curve from the run's first mesh point to its
    // last through points fitted to the run. A run of fewer than two points makes no outline.
    DummyShape2D(Pattern* pattern, const std::vector<ParametricPoint>& run);
    ~DummyShape2D() override = default;

    // Type 31 named by its id; dummy flag on, update level 0; the owner pattern is the parent when
    // the parent is a pattern; the colour follows the kind.
    void Init(Transformer* node, int32_t kind);
    // The dummy colour of the hole flag, then the chalk or reference colour of the kind.
    void ApplyKindColour();
    // The kind a reference line cloned from the source takes: 5 for a pattern, 6 for an internal
    // shape, the source's own kind for a reference line; 0 for any other source.
    static int32_t ReferenceKindOf(const Element* source);
    // Refreshes the shape, then the chalk points of its straight lines.
    void UpdateGeometry(bool alsoTwin) override;
    // Chalk points every 3.0 along each straight outline line while there is an owner pattern;
    // gives the number of outline lines.
    int UpdateChalkLines();
    // Re-locates every outline point, curve sample and chalk point on the owner's mesh.
    void AnchorPointsOnMesh();
    // Lines on the draped garment between consecutive points that are both on the mesh, named by
    // the element id for picking. Changes no matrix.
    void DrawOnMesh(const float colour[3], float width) const;
    // One dummy-shape record: binary (shape record, kind, reserved) from version 50, text before.
    // False on a damaged or truncated record; the list reader then discards the shape.
    bool Read(FILE* file, unsigned version, Pattern* owner, const QString& folder = QString(),
              int32_t bendingWingOffset = 0);

    // The fields of the text record before the transform line: "Color:" (up to version 48),
    // "DummyType:" (49, then the kind colour), "IsHole:" and "Folded:" (43 to 49). False on a
    // missing or damaged line, which changes nothing.
    bool ReadTextHeader(FILE* file, unsigned version);
    // The fields after the shape part of the binary record: the kind, and from version 65 the
    // reserved value. False on a short record, which changes nothing.
    bool ReadKindFields(FILE* file, unsigned version);
    bool WriteKindFields(FILE* file) const;
    // The marker's cross at the centre of its box, in the local frame; the caller has set the matrix.
    void DrawMarkerCross();

    int32_t dummyKind = BaseLine;
    // Stored with the record from version 65; not used otherwise.
    int32_t reserved = 0;
};

class DummyShape2DList : public ElementVector<DummyShape2D*>
{
public:
    explicit DummyShape2DList(bool ownsElements = false)
        : ElementVector<DummyShape2D*>(ownsElements)
    { }

    // Takes out of the list, without deleting them, the shapes whose outline lines are all selected
    // and those with a selected part that would keep too few points; the others keep their order.
    void RemoveDeleted();
    // int32 count, then per shape its shape record, its kind and the reserved value.
    bool WriteBinary(FILE* file) const;
    // Appends the shapes of the record, binary from version 50 ("DummyShapeCount:" text before).
    // A damaged or truncated record appends nothing and answers false.
    bool Read(FILE* file, unsigned version, Pattern* owner, const QString& folder = QString(),
              int32_t bendingWingOffset = 0);
    // ---- drawing ----
    // Every shape with the style, flags 1 and black.
    void DrawGL(int style, int flags);
};

} // namespace Tessaly
