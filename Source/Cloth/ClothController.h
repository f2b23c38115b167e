#pragma once
// The garment cloth: the sewn garment as one cloth object of the 3D scene.

#include "Cloth/ClothItems.h"
#include "Cloth/Controller.h"
#include "Common/Matrix.h"
#include "Ingredient/Arrangement.h"
#include "PatternEditor/Pin.h"

#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Tessaly {

class BendingWing;
class DeforTessal;
class DeforTessalProperty;
class InteractiveMesh;
class Mesh;
class MatMesh;
class MatShape;
class Texture;
class Transformer3D;
class Line;
class Pin;

// The garment cloth's display switches, kept by the Library when the cloth is replaced.
struct ClothControllerDisplayState
{
    void CopyFrom(const ClothControllerDisplayState& other) { *this = other; }

    bool showMesh = false;
    bool showStrain = false;
    bool showStress = false;
    // ---- display mode ----
    // 0 thick textured surface, 1 textured surface, 2 monochrome, 3 transparent, 4 mesh, 6-8 maps,
    // 10 the cloth-editing tool.
    int32_t displayMode = 1;
};

class ClothController : public ClothItems, public Controller
{
public:
    ClothController();
    // A cloth of the editor's garment parts, not built yet.
    ClothController(const ClothItems& items, const std::vector<InteractiveMesh*>& bodies,
                    const DeforTessalProperty* settings, const ClothControllerDisplayState& display);
    ~ClothController() override;
    ClothController(const ClothController&) = delete;
    ClothController& operator=(const ClothController&) = delete;

    // Kind, name, index tables, pick fields and the active flag back to a fresh cloth's.
    void InitDefaults();
    // Takes the garment parts (with references) and the bodies; the cloth is not built.
    void CopyFromItems(const ClothItems& items, const std::vector<InteractiveMesh*>& bodies,
                       const ClothControllerDisplayState& display);

    void ResetPickState();

    bool IsBuilt() const;
    // The solver exists with its vertex array and both pattern tables are filled: only then do
    // pattern values reach the solver.
    bool IsSimulationReady() const;
    // The pattern's position in the cloth's pattern list, -1 when it is not there.
    int IndexOfPattern(const Pattern* pattern) const;

    // The solver the cloth builds and steps: its own unless a caller hands in another.
    DeforTessal* solver = nullptr;
    std::unique_ptr<DeforTessal> ownedSolver;
    // The collision bodies (avatar skins, ground); not owned.
    std::vector<InteractiveMesh*> collisionMeshes;
    // The collision grids of cloth and bodies are ready for stepping.
    bool collisionReady = false;
    // Flags saved while a folding stage runs: per pattern and per sewing pair.
    std::vector<bool> savedActiveFlags;
    std::vector<bool> savedFrozenFlags;
    std::vector<bool> savedSewingFlags;
    // Whose flags they are, so that a stop restores each by identity even when the lists changed.
    std::vector<Pattern*> savedPatterns;
    std::vector<SeamLinePair*> savedPairs;
    // The garment's fit record: the avatar measurements stored with it.
    bool hasFitData = false;
    std::vector<float> fitValues;
    // The garment parts hold the data of a built or read cloth.
    bool itemsHoldClothData = false;
    // The garment parts were taken with a reference each, given back with the cloth.
    bool holdsReferences = false;
    // The texture of the seam ribbons; owned, without image when the asset is missing.
    Texture* markerTexture = nullptr;

    ClothControllerDisplayState displayState;
    int pickedIndex = -1;
    int hoveredIndex = -1;
    bool isDragging = false;
    bool isDragStarted = false;
    // ---- render and pin services for the pattern pieces ----
    // Segments of the side strip of every boundary vertex.
    int32_t sideStripSegmentCount = 20;
    // A (pattern index in the cloth, local vertex index) pair.
    using VertexPair = std::pair<int, int>;
    // Whether the pair names an existing vertex of a pattern of the cloth.
    bool IsValidClothVertex(const VertexPair& pair) const;
    // Pin, toggle or unpin those vertices of active patterns (removal whatever the state). The
    // pins live in the patterns' and lines' pin lists and mark their vertices.
    void CreatePins(const std::set<VertexPair>& pairs);
    void TogglePins(const std::set<VertexPair>& pairs);
    void RemovePins(const std::set<VertexPair>& pairs);
    // The last vertex a pattern's render mesh reported as picked, (-1, -1) for none.
    VertexPair lastPickedVertex { -1, -1 };
    // ---- render shapes of the pattern pieces ----
    // Builds the scene shape of one piece (thin layout for curved pieces or any display mode but
    // 0, else front, back and side wall), registers it with the Library and the render node.
    MatShape* CreatePatternRenderShape(Pattern* pattern);
    // Copies the pieces' current 3D positions into their render shapes and recomputes the normals;
    // nothing without a render node holding shapes.
    void UpdateRenderShapes(const std::vector<Pattern*>& patterns);
    // Hands the rewritten texture coordinates of the listed pieces (curved ones apart) to the GPU.
    void RefreshPatternTextureCoordinates(const std::vector<Pattern*>& patterns);
    // The pick of a piece's render mesh: triangle on the front side, weights of its second and
    // third corner, and the render vertex nearest the hit.
    void ReportPatternPick(MatMesh* mesh, const Vector3& point, int32_t triangle, const float weights[2],
                           int32_t vertex);
    // The scene node whose children are the pieces' scene shapes; not owned.
    Transformer3D* renderNode = nullptr;
    // ---- pin edits with undo ----
    // The group of the snapshot's first record when that is a pin still registered, else the counter.
    uint32_t PinGroupOf(const Selection& snapshot) const;
    // Pins the vertex of an active pattern and holds it in the solver. Reports the owner (the line,
    // or the pattern for a surface pin) with its pin list before; all null when nothing was made.
    void CreatePinAt(const VertexPair& pair, uint32_t group, Pattern*& ownerPattern, Line*& ownerLine, Pin*& pin,
                     PinList& ownerPinsBefore);
    // Takes the first pin off the vertex (the pattern's own list first, then its lines) and frees the
    // vertex in the solver unless something else holds it. The pin is not deleted.
    void RemovePinAt(const VertexPair& pair, Pattern*& ownerPattern, Line*& ownerLine, PinList& ownerPinsBefore);
    // Every pin of the patterns that are not button heads (with onlySelected, of the selected ones).
    void RemoveAllPins(bool onlySelected);
    // Rebuilds the patterns' pin marks from their pin lists and holds or frees the solver's vertices
    // that gained or lost a pin.
    void UpdatePinFlags();
    // Empties the set and fills it with the patterns' cloth-window selections.
    void CollectSelectedVertices(std::set<VertexPair>& out) const;

    // ---- moves by the 3D tools ----
    // The interaction mode the 3D tools put the cloth in (1 while a tool edits it), and the mode a
    // tool switch found, which the default tool applies again.
    int32_t interactionMode = 0;
    int32_t rememberedInteractionMode = 0;
    // Vertex mode false moves the selected patterns whole; true moves only the selected cloth
    // vertices, or the last picked vertex when none is selected. The solver follows.
    void ApplyTransform(const Matrix4& transform, bool vertexMode);
    // The cloth's vertex selection becomes exactly the set; pairs that name no vertex are left out.
    void SelectVertices(const std::set<VertexPair>& pairs);
    bool HasSelectedVertices() const;
    // The last picked vertex, (-1, -1) when it no longer names a vertex of the cloth.
    VertexPair GetLastPickedVertex() const;
    // The selected vertices are held while a gizmo moves them, until released.
    void HoldSelectedVertices();
    void ReleaseDraggedVertices();
    std::set<VertexPair> draggedVertices;
    // The pipings follow their patterns again after a move.
    void RefreshPipings();

    // ---- weld groups and sewing pairs ----
    // The representative (smallest member) of the key's weld or seam-crossing group.
    VertexPair FindWeldRepresentative(const VertexPair& key) const;
    VertexPair FindSeamCrossingRepresentative(const VertexPair& key) const;
    void WeldVertices(const VertexPair& a, const VertexPair& b);
    void JoinAcrossSeam(const VertexPair& a, const VertexPair& b);
    // Rebuilds every pattern's weld groups from its collapsed triangles and the sewn pairs.
    void BuildSewingPairs(bool withExtraPairs);
    // Once, until the patterns' tables are emptied; nearOnly leaves out points more than 1 apart.
    void BuildSeamCrossingGroups(bool nearOnly);
    // The member of the key's weld group whose position the merged vertex takes: on an inactive
    // pattern or marked pinned. False for a button head or a group without such a member.
    bool FindAnchoredWeldMember(const VertexPair& key, VertexPair& out) const;
    bool FindPinnedWeldMember(const VertexPair& key, VertexPair& out) const;
    bool IsVertexPinned(const VertexPair& key) const;
    void SewAllSeams();
    void UnsewAllSeams();
    void UnsewSeamsOfSelection();
    void UnsewSeamsAcrossSelection();
    // Both sides on pattern outlines, or both on holes.
    static bool IsWeldablePair(const SeamLinePair& pair);
    // Weldable, active, sewn and not a turned seam: the pair gets fold wings.
    static bool IsFoldablePair(const SeamLinePair& pair);
    static bool IsTurnedSeam(const SeamLinePair& pair);
    // Every weld group of more than one member takes one position: the anchored member's, else the mean.
    void AlignWeldGroupPositions();

    // ---- building from patterns ----
    void BuildFromPatterns(const std::vector<InteractiveMesh*>& bodies);
    int CountFlatVertices() const;
    // One (x, y, 1) point and grain angle per flat vertex, three flat indices per cloth triangle.
    void CollectFlatGeometry(std::vector<Vector3>& flatPoints, std::vector<uint32_t>& flatTriangles,
                             std::vector<float>* grainAngles) const;
    // One wing per pair of triangles sharing an edge inside every active pattern, then one per seam
    // edge of every foldable pair (each pair learns its block).
    std::vector<BendingWing> BuildBendingWings();
    void FillBendingWing(BendingWing& wing, const VertexPair& triangleA, const VertexPair& triangleB,
                         const VertexPair& hingeA1, const VertexPair& hingeA2, const VertexPair& hingeB1,
                         const VertexPair& hingeB2) const;
    void ApplyLineRestLengths();
    void AssignFoldLineWings();
    void RefreshPatternDisplayFlags();
    // Frees the merged mesh and the solver's data and empties the index tables and weld groups; the
    // bodies stay. The cloth is then not built.
    void ClearSimulationData();
    // Every pattern's active and frozen state again through its setters, button heads following the
    // pattern they sit on; with stale the collision grids are rebuilt before the next step.
    void ApplyPatternActivity(bool stale);
    // ---- updates of a built cloth ----
    void UpdateLayers();
    void UpdateRestGeometry();
    void OnShapeChanged(int unused);

    // ---- stepping and activation ----
    bool Simulate(float dt, const DeforTessalProperty* parameters) override;
    void SimulateSteps(int mode, unsigned count, float dt, const DeforTessalProperty* parameters);
    // Before a tick's steps: the collision grids of cloth and bodies, rebuilt in full after a build.
    virtual void PrepareCollision();
    void SetActive(bool value) override;
    // Pushes the undo record of the cloth's shape on the pattern editor's stack.
    bool StartSimulation(bool synchronizedFully);
    void StopSimulation();
    void CopyPositionsToPatterns(const PatternList& list);
    void CopyPositionsByVertexIndex();
    void ResetMotion();
    int GetVertexCount() const;
    int GetTriangleCount() const;
    // Restores the listed patterns' 3D positions (and placements with the state vectors). Counts
    // are checked first: what matches is restored, and the render shapes are always refreshed.
    void RestorePatternStates(const PatternList& list, const std::vector<int>& vertexCounts,
                              const std::vector<std::vector<float>>& positions, const std::vector<bool>& placed,
                              const std::vector<Matrix4>& matrices, const std::vector<Arrangement>& arrangements,
                              bool refreshRender);
    void SyncClothFromPatterns();
    void SyncClothFromPattern(uint32_t patternIndex, bool resetState, bool updateCollisionNormals);

    // ---- folding stage ----
    bool PatternHasFoldAngle(uint32_t patternIndex) const;
    bool HasUnsimulatedFoldPattern() const;
    bool HasUnsewnFoldablePair() const;
    bool NeedsFoldingStage() const;
    void BeginFolding();

    // ---- pins on the solver ----
    void ApplyPinsToSolver();
    bool IsVertexHeld(const VertexPair& key, bool withMarked, bool withPinned) const;
    void PinVertex(const VertexPair& key);
    void AttachPinToBody(const VertexPair& key, Pin& pin);
    void CollectSelectedPins(std::vector<Element*>& out) const;
    // Pins on later bodies move down one; pins on this body are detached; the cloth must be built again.
    void RemoveCollisionBody(InteractiveMesh* body);

    // ---- reading ----
    // The cloth record of a garment file of the given version, read into a fresh cloth. False on a
    // damaged or truncated record: the load message is shown and nothing of the garment changes.
    bool ReadFromStream(FILE* file, int version, const ClothItems& items, const std::vector<InteractiveMesh*>& bodies,
                        const DeforTessalProperty* settings, const ClothControllerDisplayState& display,
                        bool fitToAvatar, bool& cannotFit);
    // The asset of the seam ribbons, below the asset folder.
    static const char* const kMarkerImage;
};

// Half the processors, at least one: the solver's threads when the scene names none.
uint32_t DefaultThreadCount();
// Frees every array of the solver and its merged mesh; its settings and bodies stay.
void FreeSolverData(DeforTessal& solver);

// Picks the body a stored attachment names: the stored index when that body still has the stored
// counts, else the nearest body with them; unchanged when none has.
void FindAttachmentBody(const std::vector<Mesh*>& bodies, int& bodyIndex, int triangleCount, int vertexCount,
                        int triangle, const float weights[3], const Vector3& target);

} // namespace Tessaly
