#pragma once
// All pattern pieces of a garment (or a few of them), with the lookup tables of the merged cloth
// mesh and the garment's grading sizes.

#include "Common/Vector.h"
#include "Ingredient/ElementVector.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class QPainter;

namespace Tessaly {

class Camera;
struct DXFBlock;
class DXFLoader;
class PatternEditor;
class Editor2D;
class Element;
class Fabric;
class Image;
class Pattern;
class Shape2D;
struct ElementTag;

class PatternList : public TransformerVector<Pattern*>
{
public:
    // (pattern index, local index), each compared as a signed 32-bit value.
    using ClothKey = std::pair<int32_t, int32_t>;

    // Out of line, like the destructor, so that holders of a list need not see Pattern.
    PatternList();
    // Copies the pointers, the owning flag, both tables, the size names and the current size.
    PatternList(const PatternList& other);
    PatternList& operator=(const PatternList& other) = default;
    // Never deletes a piece, whatever the owning flag says.
    ~PatternList() override;

    // Deletes the pieces only when the list owns them; the tables and the current size stay.
    void Clear(bool deleteElements = false) override;

    // Callers pass the pattern index in the low 32 bits and the local index in the high 32 bits.
    static ClothKey SplitKey(uint64_t key) { return { int32_t(uint32_t(key)), int32_t(uint32_t(key >> 32)) }; }
    static uint64_t MakeKey(int32_t patternIndex, int32_t localIndex)
    {
        return uint64_t(uint32_t(patternIndex)) | (uint64_t(uint32_t(localIndex)) << 32);
    }

    void CopyIndexMaps(const PatternList& other);
    // The other's pointers in order and its tables; names, current size and owning flag stay.
    void Assign(const PatternList& other);
    // Appends the piece, registers it with the library, takes a reference and hangs it under the editor.
    void AddPattern(Pattern* pattern, Editor2D* editor);
    void UpdateIndices();
    bool Contains(const Pattern* pattern) const;
    bool ContainsPrintTexture(const Shape2D* shape) const;
    // -1 when the key is absent.
    int32_t FindClothVertex(uint64_t key) const;
    int32_t FindClothTriangle(uint64_t key) const;
    // Compares the gid, the second id and the first flag only.
    Pattern* FindPatternByGid(ElementTag identity) const;
    bool HasOutlineLineGids() const;
    void SetSizeIndex(int32_t sizeIndex);
    Vector3 GetAverageCenter() const;
    // Selected pieces, then the selected children of the pieces that are not wholly selected.
    void CollectSelected(std::vector<Element*>& out) const;
    Pattern* PickPattern(const Vector2& viewPoint, float tolerance, float pixelSize) const;
    // Takes the deleted pieces (and their unlocked twins) out of the list without deleting them.
    void RemoveSelectedPatterns();
    // Whether imported pieces lie on top of each other: crossing pairs reach 70 % of the piece count.
    bool AreMostPatternsOverlapping() const;
    // Lays the pieces from first on out in rows of piecesPerRow (at least 1), row starts counted
    // from the start of the list.
    void ArrangeInGrid(uint32_t first, uint32_t piecesPerRow);

    // ---- whole-list passes: validation, drawing, printing, cloth tables ----
    // Validates every piece with its message shown; false at the first that fails.
    bool ValidateAll();
    void MapAllLinesToMesh();
    // False for a triangle whose corners weld together; else whether the key was new (an existing
    // entry keeps its value).
    bool AddClothTriangle(uint64_t key, int32_t clothTriangle);
    // Symmetry links (unless placing on fabric or suppressed), the pieces, then the button heads
    // over them; piping strips are not drawn.
    void DrawPatterns2D(uint32_t flags, bool stateColours, int style, bool outlineFirst, const Camera* view,
                        bool suppressLinks, bool fill, bool printTextureFill);
    // Printing: every piece in order; the value is not used.
    void PaintPatterns(QPainter& painter, bool first, bool second, uint32_t value, int32_t mode);
    // The images a garment file must store: each piece's fabric, then the fabrics of its prints.
    void CollectFabricImages(std::set<Image*>& images) const;
    // ---- Pattern list record ----
    // The kind code a piece is stored under: 0 plain, 1 curved, 2 piping, 3 button head.
    static int32_t GetPatternKind(const Pattern* pattern);
    // Sizes, pieces with their kinds, then the twin of each piece. False when a write failed or a
    // piece cannot be stored.
    bool Save(FILE* file);
    // Reads the record of the given garment version and adds its pieces after the startIndex pieces
    // the editor held; with merge their twin indices are shifted by startIndex. A damaged or
    // truncated record shows the load failure and changes neither the list, the editor, the
    // Library nor the fabric vector.
    bool Load(FILE* file, int version, Editor2D* editor, const QString& garmentPath, int32_t startIndex,
              int32_t ignored, bool merge, std::vector<Fabric*>& fabrics, int32_t fabricOffset,
              int32_t buttonStyleOffset, int32_t buttonholeStyleOffset, bool askAboutRedundantFabrics);

    // ---- Pieces from a garment DXF file ----
    // Adds the loader's pieces after the startIndex pieces the list holds; false when nothing was built.
    bool ImportDxf(PatternEditor* editor, DXFLoader& loader, uint32_t startIndex, bool merge);
    // Grades the loader's pieces by the rule file beside the drawing, or by their own sizes.
    void LoadGradeRules(PatternEditor* editor, DXFLoader& loader, bool merge, bool& graded);
    bool BuildFromDxf(PatternEditor* editor, DXFLoader& loader, std::vector<Vector2>& positions);
    // Re-reads a drawing imported before: pieces of the same name take the new outline in place
    // (keeping their centre), the others are added. beforeChange sees each piece before it changes,
    // so the caller can record it for undo.
    void RefreshFromDxf(PatternEditor* editor, DXFLoader& loader, const QString& path, std::vector<Pattern*>& added,
                        const std::function<void(Pattern*)>& beforeChange);
    Pattern* AddPatternFromShape(PatternEditor* editor, Pattern& source, const DXFBlock& entry, const QString& text,
                                 int32_t groupIndex, int32_t& lineCounter);

    std::map<ClothKey, int32_t> clothVertexTable;
    std::map<ClothKey, int32_t> clothTriangleTable;
    std::vector<QString> sizeNames;
    int32_t currentSizeIndex = 0;
};

} // namespace Tessaly
