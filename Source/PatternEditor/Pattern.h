#pragma once
// A garment pattern piece and the list of all pieces.

#include "Common/Matrix.h"
#include "Geometry/HashTable.h"
#include "Ingredient/Arrangement.h"
#include "Ingredient/ElementVector.h"
#include "PatternEditor/FabricShape2D.h"
#include "PatternEditor/PatternDynamicsProperties.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/UBP.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tessaly {

class ClothController;

using PrintTextureList = ElementVector<PrintTexture*>;

class Pattern : public FabricShape2D, public PatternDynamicsProperties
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

    // ---- Mesh generation ----
    // Remeshes the flat outline, internal lines and holes. keepShape carries the current 3D shape
    // over (only when there is a mesh); resetPlacement forces a new default placement. An open
    // outline, too few boundary points or a failed triangulation keep the old mesh.
    virtual void GenerateMesh(bool keepShape, bool resetPlacement);
    // The triangulation input: points (x, y doubles) of the boundary-point roots in use, then the
    // segment pairs and their shape numbers (1 the piece, 2.. the internal shapes, negative for holes).
    void CollectMeshInput(int32_t& pointCount, int32_t& segmentCount, double* points, int32_t* segments,
                          int32_t* segmentShapes, int32_t& shapeCounter);
    // The piece's particle distance within its page range (1 to 700 mm).
    float GetMeshingParticleDistance();
    // The triangulator switches for a particle distance: "pa<area>zenYY", the area of the equilateral
    // triangle of that side with six decimals.
    static std::string MeshSwitches(float particleDistance);

    // ---- 3D shape transfer ----
    // Gives every new vertex a 3D position from the old mesh: interpolated where it lies over an old
    // triangle, else spread outwards from placed triangles. Unreached vertices lie flat (Reset3DPosition).
    void TransferShapeToNewMesh(const std::vector<Vector3>& oldPositions3D, const std::vector<Vector2>& oldPositions2D);
    // The old triangle's affine map at point (extrapolating outside it); false when it is degenerate.
    static bool InterpolateFromOldTriangle(const Mesh2D::TriangleBox& record, const Vector2& point,
                                           const std::vector<Vector3>& oldPositions3D,
                                           const std::vector<Vector2>& oldPositions2D, Vector3& out);
    Vector3 ExtrapolateFromReferenceTriangles(uint32_t vertex, const std::set<uint32_t>& referenceSet) const;

    // ---- Mesh dependents and default placement ----
    virtual void ResetPlacement();
    // Sets arrangementMatrix upright beside the avatar's centre; returns its z translation.
    float ComputeDefaultPlacement();
    virtual void AttachPinsToMesh(const Matrix3& worldMatrix);
    virtual void UpdateStitchRegions();
    virtual void UpdateMeshDependents(const Matrix3& worldMatrix);
    void BuildVertexTriangleLists();
    virtual void UpdateStitchMeshes();

    // ---- 3D placement ----
    // Every 3D position from its 2D position; flat ignores the arrangement point.
    virtual void Reset3DPosition(bool flat);

    // ---- Arrangement ----
    // Takes the point's name, volume, position, offset and wrap direction (the piece keeps its own
    // type, orientation and reverse flags) and the matrix, then re-places the piece.
    virtual void SetArrangement(Arrangement point, const Matrix4& matrix);
    void ApplyArrangementPoint(const Arrangement& point);
    // An index outside the Library's point list assigns the default point ("not assigned").
    void SetArrangementPointIndex(int32_t index);
    int32_t GetArrangementPointIndex() const;
    QStringList GetArrangementPointNames() const;
    void SetArrangementType(Arrangement::ArrangementType type);
    Arrangement::ArrangementType GetArrangementType() const { return arrangement.type; }
    static QStringList GetArrangementTypeNames();
    void SetWrapDirection(int32_t direction);
    int32_t GetWrapDirection() const { return arrangement.wrapDirection; }
    void SetUpDownReverse(bool reverse);
    bool GetUpDownReverse() const { return arrangement.upDownReverse; }
    void SetLeftRightReverse(bool reverse);
    bool GetLeftRightReverse() const { return arrangement.leftRightReverse; }
    // The placement frame of the piece on its volume (inflated by the offset); identity without one.
    Matrix4 GetArrangementMatrix() const;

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

    // Meshing and placement.
    Arrangement arrangement;
};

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
