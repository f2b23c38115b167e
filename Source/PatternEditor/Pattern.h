#pragma once
// A garment pattern piece and the list of all pieces.

#include "Common/Matrix.h"
#include "Geometry/HashTable.h"
#include "Ingredient/ElementVector.h"
#include "PatternEditor/FabricShape2D.h"
#include "PatternEditor/PatternDynamicsProperties.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/UBP.h"
#include "Renderer/IRenderable.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Tessaly {

class Camera;
class ClothController;
class IndexBuffer;
class PhysicalProperty;
class VertexBuffer;
class VertexBuffers;

using PrintTextureList = ElementVector<PrintTexture*>;

class Pattern : public FabricShape2D,
                public PatternDynamicsProperties,
                public IRenderable,
                public ICopyVertexBufferHandler
{
public:
    // ---- Construction, defaults and ownership ----
    Pattern();
    // The curved pattern's flag constructor: no fabric is assigned or released.
    explicit Pattern(int auxiliary);
    // A closed outline through the points.
    explicit Pattern(const std::vector<Vector2>& points);
    Pattern(const std::vector<Vector2>& points, const std::vector<int32_t>& pointTypes);
    // A rectangle about centre, turned by angle (radians).
    Pattern(const Vector2& centre, float width, float height, float angle);
    // The full copy. normalOffsetMode: 0 none, 1 outward, any other value inward.
    Pattern(Pattern& source, bool mirror, const Vector2& offset, const Vector2& mirrorCentre, bool copyMeshes,
            int32_t normalOffsetMode, bool keepIdentity, bool copyButtonholes, bool copyPrintTextures);
    ~Pattern() override;

    using Shape2D::Init;
    // What every constructor runs once the members exist.
    void Init();
    Pattern* GetPattern() override { return this; }
    // Piping strips override this; they are never picked.
    virtual bool IsPipingPattern() const { return false; }
    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override;

    // Pushes the fabric's physical values into a running simulation.
    void ApplyFabricPhysicalProperties();
    void ApplySimulationProperties();
    void ResetVertexWorkArrays(bool includePinnedMarks);
    void UpdatePinVertexMarks();
    // Makes each "all" list a copy of its current list and lets it own the elements.
    void RefreshListPairs();

    // The process-wide counter behind the render names "Pattern0", "Pattern1", ...
    static inline uint32_t renderNameCounter = 0;

    // ---- Meshes and ray picks ----
    // Pins first (within 7 of the ray), then triangles, corners and at last the nearest edge.
    int32_t PickTriangle(const Vector3& origin, const Vector3& direction, Vector3& hit) override;

    // ---- 2D transforms ----
    void SetLocalMatrix(const Matrix3& matrix, const Matrix3& twinMatrix, bool propagate);
    // By a world displacement; the twin never moves.
    void Translate(const Vector2& displacement, bool propagate);
    // Degrees counter-clockwise about a world pivot; with propagate the twin turns the other way.
    void Rotate(float degrees, const Vector2& pivot, bool propagate);
    // By factors along the world axes about a world pivot. With keepPrintTextures the prints scale
    // with the piece, else they keep their place and size. The meshes stay: callers that want them
    // to follow carry them along themselves.
    void Scale(const Vector2& factors, const Vector2& pivot, bool update, bool keepPrintTextures, bool propagate);
    // After a change of the local matrix: the 2D meshes of the piece and its prints follow.
    void CarryMeshesAlong(const Matrix3& oldLocalMatrix);
    // Re-expresses every print in the new frame so that it stays where it was.
    void KeepPrintTexturesInPlace(const Matrix3& oldLocalMatrix);

    // ---- Cloth-window vertex selection ----
    void SelectClothWindowVertices(const std::set<uint32_t>& vertices);
    void DeselectClothWindowVertices(const std::set<uint32_t>& vertices);
    void ToggleClothWindowVertex(uint32_t vertex);
    void ToggleClothWindowVertices(const std::set<uint32_t>& vertices);
    bool IsVertexSelected(uint32_t vertex) const;
    void CollectClothWindowVertices(std::set<std::pair<int32_t, uint32_t>>& out) const;
    // Forgets the vertex selection, the picked triangles and deselects every pin.
    void ResetPickState();
    void SelectTriangles(const std::set<int>& triangles) { pickedTriangles.insert(triangles.begin(), triangles.end()); }

    // ---- Short outline line check ----
    // A line of the outline or of an internal shape whose ends nearly meet; with report the user
    // learns the piece and the two point numbers.
    bool HasShortOutlineLine(bool report);

    // ---- Validation ----
    // The checks in order up to the first failure; with report that failure is shown.
    virtual bool Validate(bool report);
    bool HasCloseLinesOrPoints();
    // True when no outline or hole segment crosses another.
    bool ValidateOutlineIntersections(bool report);

    // ---- Partial physical property regions ----
    // A region: its property and its 2D triangles in fill order.
    using PartialPropertyRegion = std::pair<PhysicalProperty*, std::vector<uint32_t>>;
    void ClearPartialPropertyRegions();
    void AddPartialPropertyRegion(const PartialPropertyRegion& region);
    // shapeIndices index the internal shapes, properties holds one property (or null) per index;
    // testShapes maps a shape to the shape that decides what is inside it, and boundaryLines such
    // a shape to one further line bounding its region.
    void BuildPartialPropertyRegions(const std::vector<uint32_t>& shapeIndices,
                                     const std::vector<PhysicalProperty*>& properties,
                                     const std::map<Shape2D*, Shape2D*>& testShapes,
                                     const std::map<Shape2D*, Line*>& boundaryLines);
    // A well-shaped triangle just inside the test shape along the boundary shape's outline, -1 for none.
    int32_t FindRegionSeedTriangle(Shape2D* boundaryShape, Shape2D* testShape, const HashTable& table,
                                   const std::vector<std::vector<uint32_t>>& records) const;

    // ---- Render data and texture placement ----
    const char* GetRenderName() const override;
    void SetRenderName(const char* name) override;
    void DrawWithIndexBuffer(int vertexSize, uint32_t primitive, uint32_t first, uint32_t count,
                             const uint32_t* indices, IndexBuffer* buffer) override;
    void DrawElementsWithVertexSize(int vertexSize, uint32_t primitive, uint32_t first, uint32_t count,
                                    const uint32_t* indices) override;
    void DrawElements(uint32_t primitive, uint32_t first, uint32_t count, const uint32_t* indices) override;
    VertexBuffers* GetVertexBuffers() override { return vertexBuffers; }
    const VertexBuffers* GetVertexBuffersConst() const override { return vertexBuffers; }
    // Only when the renderer uses buffer objects.
    void CreateBuffers() override;
    void ReleaseBuffers() override;
    bool HasBuffers() const override { return vertexBuffers && positionBuffer; }
    // Not for patterns: reported and ignored.
    void MarkDirty() override;
    void RefreshIfDirty() override;
    void CopyVertexData(int components, int bytesPerComponent, uint32_t first, uint32_t count,
                        const void* data) override;
    void CopyNormalData(int bytesPerComponent, uint32_t first, uint32_t count, const void* data) override;
    void CopyColorData(int components, int bytesPerComponent, uint32_t first, uint32_t count,
                       const void* data) override;
    void CopyTexCoordData(int components, int bytesPerComponent, uint32_t first, uint32_t count,
                          const void* data) override;
    // (0, 0, 0) without a picked triangle.
    Vector3 GetPickedPoint3D() const;
    // World outline points: each line's samples, else its two ends.
    void CollectOutlinePoints(std::vector<Vector2>& out) const;

    // ---- Drawing ----
    // Draws the piece in the 2D pattern window. flags: 0x1 material fill, 0x2 wireframe, 0x40
    // dummy shapes, 0x80 notches, 0x100 grain line, 0x400 reference lines.
    virtual void Draw3D(uint32_t flags, bool stateColours, int style, bool outlineFirst, const Camera* view, bool fill,
                        bool printTextureFill);
    virtual void DrawPickedTriangle();
    void DrawMeshLines2D();
    void DrawPartialPropertyRegions2D();
    void DrawPartialPropertyRegions3D();

    // ---- Members of the piece ----
    // The shape-list class of the shape model takes over these two once it is merged.
    ElementVector<Shape2D*> allInternalShapes;
    // Holes and internal shapes in index order; they are also scene children.
    ElementVector<Shape2D*> internalShapes;
    // Here go dummyShapes, allDummyShapes, referenceLines and allReferenceLines (dummy-shape
    // lists), allTextureShapes and textureShapes, and after glued the memos (memo list) and
    // after clothWindowTarget the grainLine glyph; their classes come separately.
    PinList pins;
    PinList allPins { true };
    std::set<uint32_t> clothWindowSelection;
    float VisualThickness = 0.0f;
    float MeshResolution = 20.0f;
    HashTable edgeTable;
    std::vector<std::vector<uint32_t>> triangleNeighbours;
    ClothController* clothController = nullptr;
    std::vector<int32_t> clothVertexIndices;
    bool Draped = false;
    Matrix4 arrangementMatrix;
    PrintTextureList printTextures;
    PrintTextureList allPrintTextures;
    std::vector<Vector2> notchPoints;
    int32_t pickedTriangle = -1;
    float pickedWeights[2] = { 0.0f, 0.0f };
    bool isShownIn3D = true;
    // The boundary points of the pattern and its internal shapes.
    UBPList boundaryPoints;
    std::vector<std::set<std::pair<uint32_t, uint32_t>>> vertexIdentities;
    std::vector<std::set<std::pair<uint32_t, uint32_t>>> sewingLinks;
    std::vector<std::set<uint32_t>> weldSets;
    std::vector<std::vector<uint32_t>> vertexTriangles;
    bool clothMark = false;
    std::vector<uint8_t> pinnedVertexMarks;
    std::vector<uint8_t> inactiveVertexMarks;
    std::vector<uint8_t> pinVertexMarks;
    bool strengthened = false;
    int32_t pickedVertex = -1;
    bool clothWindowTarget = false;
    QString category;
    QString pieceName;
    int32_t quantity = 1;
    bool glued = false;
    bool placementPending = true;
    bool grainLineEditing = false;
    // The render name; the renderable part of the piece comes with the renderer.
    QString renderName;

    // Picked mesh triangles and the picked index of the selection snapshots.
    std::set<int> pickedTriangles;
    int pickedIndex = -1;

    // Regions and render buffers
    std::vector<PartialPropertyRegion> partialPhysicalProperties;
    std::vector<std::vector<uint32_t>> region2DIndices;
    std::vector<std::vector<uint32_t>> region3DIndices;
    std::vector<IndexBuffer*> region2DIndexBuffers;
    std::vector<IndexBuffer*> region3DIndexBuffers;
    VertexBuffers* vertexBuffers = nullptr;
    VertexBuffer* positionBuffer = nullptr;
    IndexBuffer* quadEdgeIndexBuffer = nullptr;

private:
    // The render name as 8-bit text for GetRenderName.
    QByteArray renderNameBytes;
};

// "Two continuous points are crossed" with the piece number and the two point numbers.
void ShowCrossedPointsMessage(uint32_t patternNumber, uint32_t firstPoint, uint32_t secondPoint);

class PatternList : public TransformerVector<Pattern*>
{
public:
    using TransformerVector<Pattern*>::TransformerVector;

    void Clear(bool deleteElements) override
    {
        TransformerVector<Pattern*>::Clear(deleteElements);
        patternToClothVertex.clear();
        clothToPatternVertex.clear();
    }
    void CopyIndexMaps(const PatternList& other)
    {
        patternToClothVertex = other.patternToClothVertex;
        clothToPatternVertex = other.clothToPatternVertex;
    }
    // Takes the other's pattern pointers, then its index maps.
    void Assign(const PatternList& other)
    {
        static_cast<std::vector<Pattern*>&>(*this) = other;
        CopyIndexMaps(other);
    }

    // (pattern index, pattern vertex) -> merged cloth vertex, and back.
    std::map<std::pair<int, int>, int> patternToClothVertex;
    std::map<int, std::pair<int, int>> clothToPatternVertex;
};

} // namespace Tessaly
