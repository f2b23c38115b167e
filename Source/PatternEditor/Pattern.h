#pragma once
// A garment pattern piece and the list of all pieces.

#include "Common/Matrix.h"
#include "Geometry/HashTable.h"
#include "Ingredient/Arrangement.h"
#include "Ingredient/ElementVector.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/FabricShape2D.h"
#include "PatternEditor/GrainLine.h"
#include "PatternEditor/Memo.h"
#include "PatternEditor/PatternDynamicsProperties.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/PatternPhysicalProperty.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/Shape2DList.h"
#include "PatternEditor/UBP.h"
#include "Renderer/IRenderable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tessaly {

class Camera;
class ClothController;
struct DXFBlock;
class Editor2D;
class IndexBuffer;
class SeamLinePair;
class SeamLinePairList;
class VertexBuffer;
class VertexBuffers;
struct triangulateio;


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
    // A closed outline through the points; its local origin sits at the centre of their box.
    explicit Pattern(const std::vector<Vector2>& points);
    Pattern(const std::vector<Vector2>& points, const std::vector<int32_t>& pointTypes);
    // A piece with the outline and local matrix of a plain shape, moved by offset in the world.
    Pattern(Shape2D& source, int unused, const Vector2& offset, bool keepIdentity);
    // A rectangle about centre, turned by angle (radians); its points keep the given places.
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

    // ---- Pattern record ----
    // Writes the current binary record. False when a write failed or the piece holds something
    // the record cannot store.
    virtual bool Save(FILE* file);
    // Reads one record (binary from version 50, text before) into a piece fresh from its default
    // constructor. False on a damaged or truncated record: the piece is then half-read and the
    // caller discards it.
    virtual bool Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
                      std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
                      int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge);
    // A notch for each local position on the nearest line of lines closer than 5; none for a
    // position farther from every line.
    void AttachNotchesAtPositions(const std::vector<Vector2>& positions, const LineList& lines);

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
    // The glyph as tall as the outline box, at the centre of the world box (children included),
    // turned by the grain angle and the world rotation; upright and on the fabric while the
    // pieces are placed on the fabric. Reads the stored box.
    void UpdateGrainLineGlyph();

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

    // ---- Simulation properties and page accessors ----
    // Each pushes the value into the solver records of this piece's cloth triangles, only while
    // its garment cloth is simulation-ready and the piece is not deactivated.
    void SetClothStretchWeft(float value);
    void SetClothStretchWarp(float value);
    void SetClothShear(float value);
    void SetClothBendingWeft(float value);
    void SetClothBendingWarp(float value);
    void SetClothInternalDamping(float value);
    void SetClothFriction(float value);
    void SetClothBucklingStiffnessWeft(float value);
    void SetClothBucklingStiffnessWarp(float value);
    void SetClothBucklingRatioWeft(float value);
    void SetClothBucklingRatioWarp(float value);
    void SetClothDensity(float value);
    // These store the value first, then push it.
    void SetShrinkageWeft(float ratio);
    void SetShrinkageWarp(float ratio);
    void SetPressure(float value);
    // Millimetres added to the fabric thickness; the collision mesh takes half the sum.
    void SetAdditionalCollisionThickness(float value);
    void SetLayer(int32_t value);
    // The present folds of the piece become the rest bends of its bending springs.
    virtual void Solidify();
    void UpdateClothGrainDirections();
    PatternDynamicsProperties GetDynamicsProperties() const;
    void SetDynamicsProperties(const PatternDynamicsProperties& values);
    // Freezing also clears active.
    void SetFrozen(bool frozen);
    void SetAdditionalRenderingThickness(float value) { VisualThickness = value; }
    // The page shows the shrinkages in percent.
    float GetShrinkageWeftPercent() const { return shrinkageWeft * 100.0f; }
    void SetShrinkageWeftPercent(float percent) { SetShrinkageWeft(percent * 0.01f); }
    float GetShrinkageWarpPercent() const { return shrinkageWarp * 100.0f; }
    void SetShrinkageWarpPercent(float percent) { SetShrinkageWarp(percent * 0.01f); }
    // The grain-colourway angle as stored.
    float GetGrainDirection() const;
    // Also shows the angle on the pattern editor's grain-line handle; returns that editor, or null.
    Editor2D* SetGrainDirection(float angle);

    // ---- Values of the pattern page ----
    float GetParticleDistance() const { return MeshResolution; }
    // Only stores: the remesh follows from the command's level.
    void SetParticleDistance(float millimetres) { MeshResolution = millimetres; }
    uint32_t GetLayerValue() const { return uint32_t(layer < 0 ? 0 : layer); }
    void SetLayerValue(uint32_t value) { SetLayer(int32_t(value)); }
    float GetCollisionThickness() const { return additionalCollisionThickness; }
    void SetCollisionThickness(float value) { SetAdditionalCollisionThickness(value); }
    float GetRenderingThickness() const { return VisualThickness; }
    void SetRenderingThickness(float value) { SetAdditionalRenderingThickness(value); }
    float GetPressure() const { return pressure; }
    // 1 for a quad mesh, else 0.
    int32_t GetMeshType() const { return isQuadMesh ? 1 : 0; }
    // 1 quad, else triangle; the mesh follows at the command's level 5.
    void SetPatternMeshType(int32_t type) { isQuadMesh = type == 1; }
    QString GetFaceCountText() const;
    QString GetVertexCountText() const;

    // ---- Children order, strengthening and list copies ----
    // A shape child also learns that this piece owns it.
    void AddChild(Transformer* child) override;
    // Buttonholes after every other child, so that they draw over the other prints.
    void MoveButtonHolesLast();
    void SetStrengthened(bool on);
    DummyShape2DList& CopyDummyShapeList(DummyShape2DList& out) const;

    // ---- Upkeep operations ----
    // Every segment of the piece and of its internal shapes starts before it ends and after the
    // previous one starts.
    bool AreSegmentsOrdered() const;
    // A memo at a world point, attached to the piece's mesh.
    Memo* AddMemo(const QString& text, const Vector2& worldPoint);
    // Name, quantity, category, annotations and grain angle of an imported DXF piece.
    void ApplyDxfPieceAttributes(const DXFBlock& piece);
    // Outline lines of the piece, its internal shapes and its dummy shapes drop what they own.
    void DeleteLineOwnedObjects();
    // Walks the outline lines of the piece and its internal shapes; changes nothing.
    void VisitOutlineLines() const;
    // Turns the piece by degrees about the world position of its own origin.
    void RotateAboutOrigin(float degrees);

    // ---- Outline segments and boundary points for meshing ----
    // The number of boundary points inside every outline segment of the piece and its internal
    // shapes, from the particle distance; a closed curve of one segment gets at least two.
    void ComputeSegmentDivisions();
    // Renews the boundary points of every segment, the piece's first, then each internal shape's.
    void BuildBoundaryPoints();
    // Forgets the segments' entries and deletes the boundary points.
    void ClearBoundaryPoints();
    // A reference line of the piece and one of each internal shape, kept by the piece and listed in out.
    void CloneAsReferenceLines(DummyShape2DList& out);

    // ---- Fold geometry on the mesh ----
    // Per edge index, the triangles that use the edge in the order they were met.
    using EdgeRecords = std::vector<std::vector<uint32_t>>;
    // The triangle of the edge's record that is not t; -1 at the boundary or for a bad record.
    int32_t GetTriangleAcrossEdge(int32_t triangle, int32_t edge, const EdgeRecords& records) const;
    // The table entry of the side from corner k to corner (k + 1) mod 3; false when missing.
    bool GetTriangleEdge(ElementInfo& out, uint32_t triangle, int corner, const HashTable& table) const;
    void CollectVertexNeighbours(uint32_t vertex, std::set<uint32_t>& out) const;
    // Radians in [0, 2π] of the edge of t opposite v; π for a flat or boundary edge.
    // 0 when the piece carries the pair's first seam line, 1 the second, -1 neither.
    int32_t GetSeamPairSide(const SeamLinePair& pair) const;
    float GetEdgeFoldAngle(uint32_t triangle, uint32_t vertex, const HashTable& table,
                           const EdgeRecords& records) const;
    // Where v would sit from t's placed corners, each keeping v's flat distance.
    void ExtrapolateVertex3D(Vector3& out, uint32_t triangle, uint32_t vertex) const;
    void RotateAboutOppositeEdge(Vector3& out, uint32_t triangle, uint32_t corner, uint32_t vertex,
                                 float angle) const;
    void ComputeFoldedVertexPosition(Vector3& out, uint32_t vertex, const HashTable& table, const EdgeRecords& records,
                                     const std::vector<float>& foldAngles, const std::vector<uint8_t>& placed) const;
    // Marks (with 1) the edges of the shortest mesh path from v to the outline along d.
    void MarkPathToOutline(uint32_t vertex, const Vector2& direction, const HashTable& table,
                           std::vector<int32_t>& marks) const;
    // Every outline line of the piece and its internal shapes learns the mesh vertices on it.
    virtual void AssignLineMeshPoints(bool useAlternativeRange);

    // ---- Mesh topology ----
    // The smallest index of v's weld group (v itself when unwelded).
    uint32_t GetWeldedVertex(uint32_t vertex) const;
    void MergeVertexGroups(uint32_t a, uint32_t b);
    bool IsTriangleDegenerate(uint32_t triangle) const;
    void GetCanonicalVertexId(std::pair<uint32_t, uint32_t>& out, const std::pair<uint32_t, uint32_t>& id) const;
    void BuildSeamWelds();
    // The sides that only collapsed triangles use: the seams that welding closes.
    void CollectWeldSeams(std::vector<uint32_t>& firsts, std::vector<uint32_t>& seconds);
    void BuildEdgeTable(HashTable& table, EdgeRecords& records, bool welded) const;
    void BuildTriangleNeighbours();
    // -1 when no neighbour of t holds the side (a, b).
    int32_t FindNeighbourWithEdge(uint32_t triangle, uint32_t a, uint32_t b) const;
    // (along, across) of t's corner opposite the side (a, b), measured from a.
    void GetCornerOffsetFromEdge(float out[2], uint32_t triangle, uint32_t a, uint32_t b) const;
    void GetSharedEdge(uint32_t first, uint32_t second, uint32_t& p, uint32_t& q) const;
    // Turns the piece over: mirrored outline and meshes, reversed triangles, same 3D positions.
    void FlipNormal();

    // ---- Line mapping and mesh lookups ----
    virtual void MapLinesToMesh();
    // The corner that is neither a nor b; -1 (after a report) when they are not two corners.
    int32_t GetThirdVertex2D(uint32_t triangle, uint32_t a, uint32_t b) const;
    // The corner after v in index order; -1 (after a report) when v is not a corner.
    int32_t GetNextVertex2D(uint32_t triangle, uint32_t vertex) const;
    // As the 2D form on the 3D triples, by weld representatives.
    int32_t GetThirdVertex3D(uint32_t triangle, uint32_t a, uint32_t b) const;
    // -1 only for a triangle out of range.
    int32_t GetNextVertex3D(uint32_t triangle, uint32_t vertex) const;
    // The first triangle of a's list that b also uses; -1 (after a report) when none.
    int32_t FindCommonTriangle(uint32_t a, uint32_t b) const;
    int32_t PickNearestMeshVertex3D(const Vector3& rayStart, const Vector3& rayEnd);
    int32_t FindNearestMeshVertex2D(const Vector2& point) const;
    // After every change of the 2D mesh.
    void RebuildTriangleSearchGrid();
    Shape2D* FindShapeOfLine(const Line* line);
    int32_t IndexOfInternalShape(const Shape2D* shape) const;

    // ---- Selection, picking and pins ----
    // Selected as a shape, or holding cloth-window vertices.
    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    void DeselectWithoutTwin() override;
    void SelectWithoutTwin() override;
    void ClearLineMeshPoints() override;
    // A pin on the vertex: on the first outline line listing it (with the line parameter), else on
    // the surface (with the local position). The lists before the change are handed back for undo.
    // Null (after a report) for a vertex out of range.
    virtual Pin* AddPinAtMeshVertex(int32_t vertex, Line*& line, PinList& patternPinsBefore,
                                    PinList& linePinsBefore, int32_t pinKind);
    // Takes the first pin on the vertex out of its list; the pin itself stays with the caller.
    virtual void RemovePinAtMeshVertex(int32_t vertex, Line*& line, PinList& patternPinsBefore,
                                       PinList& linePinsBefore);
    Pin* FindPinAtMeshVertex(int32_t vertex);
    void RemovePatternPin(uint32_t index);
    void RemoveLinePin(uint32_t lineIndex, uint32_t pinIndex);
    void AppendPinSnapshots(std::vector<SelectedElement>& out);
    // The pick of the piece in the 2D window (point only) or the 3D window (ray): a pinned vertex
    // hands the pick to its pin; the cloth-window tool edits the vertex selection or the pins; any
    // other tool selects the piece, and with W held pins the picked cloth vertex.
    void SelectPicked(const Vector3& point, const Vector3& direction, bool region, bool from3D,
                      const Camera* camera);
    using Element::SelectPicked;

    // ---- 3D geometry queries ----
    // Mean of the 3D positions; without them the 2D box centre at z = 1.
    Vector3 GetCenter() const override;
    // Normalised sum of the unit triangle normals.
    Vector3 GetNormal() const override;
    float GetRadius() const override;
    Vector3 GetBoundingBoxCentre3D() const;
    // Row-vector 4x4 transforms, the translation in m[12..14].
    void TransformVertex3D(uint32_t vertex, const Matrix4& matrix);
    void TransformAllVertices3D(const Matrix4& matrix);
    void TransformClothWindowVertices(const Matrix4& matrix);
    // Turns the cloth-window vertices about c, then mirrors them in the plane through c with normal n.
    void RollUpClothWindowVertices(const Matrix4& rotation, const Vector3& planeNormal, const Vector3& centre);
    bool IsTinyTriangle2D(uint32_t triangle) const;
    bool FindCollapsingEdge(uint32_t triangle, uint32_t& a, uint32_t& b) const;
    bool HasDirectedEdge(uint32_t triangle, uint32_t a, uint32_t b) const;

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
    using PartialPropertyRegion = std::pair<PatternPhysicalProperty*, std::vector<uint32_t>>;
    void ClearPartialPropertyRegions();
    void AddPartialPropertyRegion(const PartialPropertyRegion& region);
    // shapeIndices index the internal shapes, properties holds one property (or null) per index;
    // testShapes maps a shape to the shape that decides what is inside it, and boundaryLines such
    // a shape to one further line bounding its region.
    void BuildPartialPropertyRegions(const std::vector<uint32_t>& shapeIndices,
                                     const std::vector<PatternPhysicalProperty*>& properties,
                                     const std::map<Shape2D*, Shape2D*>& testShapes,
                                     const std::map<Shape2D*, Line*>& boundaryLines);
    // A well-shaped triangle just inside the test shape along the boundary shape's outline, -1 for none.
    int32_t FindRegionSeedTriangle(Shape2D* boundaryShape, Shape2D* testShape, const HashTable& table,
                                   const std::vector<std::vector<uint32_t>>& records) const;
    // Adds each region's stretch, bending, shear and density onto its cloth triangles in the solver,
    // within the ranges of the property page's sliders; only while the cloth is simulation-ready and
    // the piece not deactivated.
    void ApplyPartialPhysicalProperties();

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
    // The outline box grown by 50 in the box colour and a line from the twin's box centre to ours;
    // nothing without a twin piece. Colours are RGBA.
    virtual void DrawSymmetryLink(const float boxColour[4], const float linkColour[4]);
    // The cloth-window vertices' cells; the caller opens and closes the quad primitive.
    virtual void DrawMarkedVertexCells();
    // Quads of the barycentric dual cell of each vertex (ascending) over the 2D or 3D positions.
    void EmitVertexCells2D(const std::vector<Vector2>& positions, const std::set<uint32_t>& vertices) const;
    void EmitVertexCell2D(const std::vector<Vector2>& positions, uint32_t vertex) const;
    void EmitVertexCells3D(const std::vector<Vector3>& positions, const std::set<uint32_t>& vertices) const;
    void EmitVertexCell3D(const std::vector<Vector3>& positions, uint32_t vertex) const;
    // Printing: the outline in the style's colour; the flags and value are not used.
    void Paint(QPainter& painter, bool, bool, uint32_t, int style);
    virtual void PaintLineLengths(QPainter& painter, uint32_t value);
    // The outline lines of every internal shape along their mesh vertices on the 3D positions.
    void DrawInternalLinesOnMesh(const float colour[4], float width);
    // The outline and the internal shapes' outlines on the 3D mesh, while the 3D outline is shown.
    void DrawOutline3D();
    // Indices of the side mesh: 6 per side-strip segment for each mesh vertex of the outline lines
    // and hole lines that hold at least two; 0 (after a report) without a garment cloth.
    uint32_t CountSideMeshIndices() const;
    // The outline in the colour the fabric's and the grain-line tool's state ask for.
    void DrawOutline2D(int flags, int style);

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
    // Print meshes, the stitch strips of the piece and its internal shapes, and the strips of the
    // seam lines and seam stitches of the editor's sewing pairs on this piece, over the 2D mesh.
    virtual void UpdateStitchMeshes();
    // At a simulation start: every pair of the list with a seam line on this piece forgets whether
    // its seam is shown, and both its seam lines that their points were united.
    void ResetSeamPairStates(const SeamLinePairList& pairs);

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
    Shape2DList allInternalShapes;
    // Holes and internal shapes in index order; they are also scene children.
    Shape2DList internalShapes;
    // ---- Companions: dummy shapes, reference lines (dummy kinds 5 and 6), memos, grain line ----
    DummyShape2DList dummyShapes;
    DummyShape2DList allDummyShapes { true };
    DummyShape2DList referenceLines;
    DummyShape2DList allReferenceLines { true };
    MemoList memos { true };
    GrainLine grainLine;
    // ---- end of companions ----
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

    // Mesh topology: the triangles of each edge of edgeTable, and this piece's index in the garment.
    EdgeRecords edgeRecords;
    uint32_t pieceIndex = 0;

    // Regions and render buffers
    std::vector<PartialPropertyRegion> partialPhysicalProperties;
    // The region properties read with the piece; they live as long as the piece.
    std::vector<std::unique_ptr<PatternPhysicalProperty>> ownedPartialProperties;
    std::vector<std::vector<uint32_t>> region2DIndices;
    std::vector<std::vector<uint32_t>> region3DIndices;
    std::vector<IndexBuffer*> region2DIndexBuffers;
    std::vector<IndexBuffer*> region3DIndexBuffers;
    VertexBuffers* vertexBuffers = nullptr;
    VertexBuffer* positionBuffer = nullptr;
    IndexBuffer* quadEdgeIndexBuffer = nullptr;

    // Meshing and placement.
    Arrangement arrangement;
    // ---- cloth-window picks ----
    // The mesh vertex a 3D ray picks: the corner of the picked triangle nearest the hit, -1 for none.
    int32_t PickMeshVertex3D(const Vector3& origin, const Vector3& direction);
    // Whether the vertex the ray picks is in the cloth-window selection; for the cloth-window tool
    // modes only.
    bool IsPickedVertexInClothWindow(const Vector3& origin, const Vector3& direction);
    // ---- arrangement page accessors ----
    // Millimetres along the arrangement; the piece leaves its drape and is placed again.
    void SetArrangementOffset(float offset);
    // Degrees; the piece leaves its drape and is placed again.
    void SetArrangementOrientation(float degrees);
    // The page's "Orientation" slider runs from 0 to 360 for -180 to 180 degrees.
    int32_t GetArrangementOrientationPageValue() const;
    void SetArrangementOrientationPageValue(float value);

    // ---- Render meshes on the garment cloth ----
    // Rebuilds the indices of the render shape's face meshes (0 front, 1 back, 2 side) and writes
    // their per-corner texture coordinates; nothing without a garment cloth.
    void UpdateRenderMeshes() override;
    // The 3D positions of the front or back layer: the piece's own without a separate back layer,
    // else the render shape's; null without a cloth render shape.
    const Vector3* GetRenderPositions(bool backLayer) const;
    // The display value of the render meshes and the prints' meshes: 4 forced, else 0 active,
    // 3 frozen, 1 neither.
    void ApplyDynamicsProperties(bool force);
    // The cloth-window cells on the front layer and, with a separate back layer, on the back.
    void DrawVertexCells3D(const std::set<uint32_t>& vertices) const;
    void DrawVertexCell3D(uint32_t vertex) const;
    // ---- Quad meshing ----
    // Stores the triangulator's output (with the input segments) as a quad-dominant mesh through
    // the quad remesher. False, and the 2D mesh untouched, when the remesher refuses the input.
    bool StoreQuadMesh(const triangulateio& out, int32_t segmentCount, const int32_t* segments,
                       const int32_t* segmentShapes);
    // ---- labels ----
    // The name in black at the centre of the bounding box (in placement-on-fabric mode the box
    // recomputed and its centre placed on the fabric), shifted left by 7.5 per character; drawn
    // only when the 2D label font loaded.
    void DrawName();
    // Nothing for a piping pattern or, unless forced, a fully selected piece; else the piece's own
    // labels, then every internal shape's and print's.
    void DrawLineLengthsGL(uint32_t value, bool forced) override;
    // The outline and internal lines' lengths on the 3D positions, and the name at the centre, in
    // red as 3D text; nothing for a piping pattern.
    void DrawLineLengths3D();
    void DrawName3D();
    // ---- fills and texture placement ----
    // Step one of Draw3D: the textured, material or state-colour fill of the piece.
    void DrawFill(uint32_t flags, bool stateColours);
    // World 2D position to texture repeats of a face (origin at the grain-line point); the
    // identity without vertices.
    Matrix3 GetFaceTextureMatrix(unsigned face) const;
    // Texture coordinate (frame without the rigid placement) to texture repeats.
    Matrix3 GetGrainTextureMatrix(unsigned face) const;
    using FabricShape2D::UpdateTextureCoordinates;
    // Sizes the texture to its picture and, unless the front face already shows a picture of the
    // same kind, centres it on the piece.
    void UpdateTextureCoordinates(unsigned face, Texture* texture) override;
    std::unique_ptr<Vector2[]> GetTransformedMeshVertices(unsigned face) override;
    // CollectOutlinePoints mapped into the fabric: out of the grain-line placement and the rigid
    // placement of the piece.
    void CollectOutlinePointsOnFabric(std::vector<Vector2>& out) const;

private:
    // The colour texture of the front material of the current colourway, or null.
    Texture* GetFillTexture() const;
    // The repeat size of the kind's texture of the face material; (1, 1) without it.
    void GetFaceTextureSize(unsigned face, int kind, float& width, float& height) const;
    // The render name as 8-bit text for GetRenderName.
    QByteArray renderNameBytes;
};

// "Two continuous points are crossed" with the piece number and the two point numbers.
void ShowCrossedPointsMessage(uint32_t patternNumber, uint32_t firstPoint, uint32_t secondPoint);

} // namespace Tessaly
