#pragma once
// The garment cloth: the sewn garment as one cloth object of the 3D scene.

#include "Cloth/Controller.h"
#include "Common/ClothItems.h"
#include "PatternEditor/Pin.h"

#include <set>
#include <utility>
#include <vector>

namespace Tessaly {

class DeforTessal;
class InteractiveMesh;
class MatMesh;
class MatShape;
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
    ~ClothController() override = default;

    // Once per garment cloth: readies the solver and its collision meshes.
    virtual void PrepareSimulation(bool force);
    void ResetPickState();

    bool IsBuilt() const;
    // The solver exists with its vertex array and both pattern tables are filled: only then do
    // pattern values reach the solver.
    bool IsSimulationReady() const;
    // The pattern's position in the cloth's pattern list, -1 when it is not there.
    int IndexOfPattern(const Pattern* pattern) const;

    std::vector<float> vertexPositions;
    // The cloth's solver, once the simulation data are built; not owned here.
    DeforTessal* solver = nullptr;
    std::vector<InteractiveMesh*> collisionMeshes;
    ClothControllerDisplayState displayState;
    bool isPrepared = false;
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
};


} // namespace Tessaly
