#include "PatternEditor/Pattern.h"

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "Renderer/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tessaly {

namespace {

constexpr float kPinPickDistance = 7.0f;
// A pinned vertex wins over a triangle hit unless the hit lies this much nearer.
constexpr float kPinPreference = 5.0f;
constexpr unsigned kFirstClothWindowTool = 14;
constexpr unsigned kLastClothWindowTool = 17;

template<class Visit> void ForEachLinePin(const Shape2D& shape, Visit visit)
{
    for (Line* line : shape.lines)
        if (line)
            for (Pin* pin : line->pins)
                if (pin)
                    visit(pin);
}

// The twin's pivot for a mirrored rotation: the point's place in this frame, shown in the twin's.
Vector2 TwinPivot(const Pattern& self, const Transformer2D& twin, const Vector2& pivot)
{
    return TransformPoint2D(twin.GetWorldMatrix(), TransformPoint2D(self.GetInverseWorldMatrix(), pivot));
}

} // namespace

// ---- Construction, defaults and ownership ----

Pattern::Pattern()
{
    Init();
}

Pattern::Pattern(int /*auxiliary*/)
    : FabricShape2D(false, false, true, false)
{
    Init();
}

Pattern::Pattern(const std::vector<Vector2>& points)
{
    Init();
    CreateFromPoints(points, nullptr, true);
    ComputeTextureCoordinates(false);
}

Pattern::Pattern(const std::vector<Vector2>& points, const std::vector<int32_t>& pointTypes)
{
    Init();
    CreateFromIndexedPoints(points, pointTypes, nullptr, true, false, true);
    ComputeTextureCoordinates(false);
}

Pattern::Pattern(Shape2D& source, int /*unused*/, const Vector2& offset, bool keepIdentity)
{
    Init();
    Shape2D::CopyFrom(&source, false, offset, {}, nullptr, keepIdentity, true);
    ComputeTextureCoordinates(false);
}

Pattern::Pattern(const Vector2& centre, float width, float height, float angle)
{
    Init();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector2 corners[4] = {
        { -width / 2, -height / 2 }, { -width / 2, height / 2 }, { width / 2, height / 2 }, { width / 2, -height / 2 }
    };
    std::vector<Vector2> placed;
    for (const Vector2& p : corners)
        placed.push_back({ p.x * c - p.y * s + centre.x, p.x * s + p.y * c + centre.y });
    CreateFromIndexedPoints(placed, { 0, 0, 0, 0 }, nullptr, true, false, false);
}

Pattern::Pattern(Pattern& source, bool mirror, const Vector2& offset, const Vector2& mirrorCentre, bool copyMeshes,
                 int32_t normalOffsetMode, bool keepIdentity, bool copyButtonholes, bool copyPrintTextures)
    : FabricShape2D(false, false, false, false)
{
    KT_ASSERT(!copyButtonholes || copyPrintTextures);
    Init();
    Shape2D::CopyFrom(&source, mirror, offset, mirrorCentre, nullptr, keepIdentity, true);
    name = source.name;

    static_cast<PatternDynamicsProperties&>(*this) = static_cast<const PatternDynamicsProperties&>(source);
    ApplySimulationProperties();
    VisualThickness = source.VisualThickness;
    MeshResolution = source.MeshResolution;
    isQuadMesh = source.isQuadMesh;

    float normalDistance = 0.0f;
    if (normalOffsetMode != 0) {
        const float thickness
            = (source.fabric ? source.fabric->physicalProperty.thickness : 0.0f) + source.additionalCollisionThickness;
        normalDistance = normalOffsetMode == 1 ? thickness : -thickness;
    }
    CopyFromSource(source, mirror, offset, mirrorCentre, copyMeshes, normalOffsetMode != 0, normalDistance);

    // The grain colourway's placement, its angle brought into range.
    const unsigned colorway = GetGrainColorway();
    if (colorway < entries.size() && colorway < source.entries.size()) {
        entries[colorway].offsetX = source.entries[colorway].offsetX;
        entries[colorway].offsetY = source.entries[colorway].offsetY;
        entries[colorway].angle = NormalizeGrainLineAngle(source.entries[colorway].angle);
    }
    // Dummy shapes are copied unmirrored and are not scene children.
    for (DummyShape2D* from : source.dummyShapes) {
        if (!from)
            continue;
        auto* copy = new DummyShape2D();
        copy->Init(this, from->dummyKind);
        copy->ApplyKindColour();
        copy->CopyFrom(from, false, {}, {}, this, false, false);
        copy->UpdateChalkLines();
        dummyShapes.push_back(copy);
    }
    allDummyShapes.assign(dummyShapes.begin(), dummyShapes.end());
    allDummyShapes.owns = true;

    // Internal shapes and prints follow the source's child order. Texture shapes are copied by
    // their own class once it exists.
    for (Transformer* child : source.children) {
        auto* shape = dynamic_cast<Shape2D*>(child);
        if (shape && shape->type == 17) {
            auto* copy = new Shape2D(shape, false, {}, {}, this, keepIdentity, false);
            internalShapes.push_back(copy);
            AddChild(copy);
        } else if (auto* print = dynamic_cast<PrintTexture*>(child); print && print->type == 24 && copyPrintTextures) {
            PrintTexture* copy = nullptr;
            if (auto* hole = dynamic_cast<ButtonHole*>(print)) {
                if (!copyButtonholes)
                    continue;
                copy = new ButtonHole(*hole);
            } else {
                copy = new PrintTexture(*print, Vector2 {}, false, false);
            }
            copy->ownerPattern = this;
            printTextures.push_back(copy);
            AddChild(copy);
        }
    }
    RefreshListPairs();

    if (!keepIdentity) {
        pins.clear();
        for (const Pin* from : source.pins)
            if (from)
                pins.push_back(new Pin(from->lineParameter, from->localPosition, from->vertexIndex, from->groupId, id));
        ForEachLinePin(*this, [&](Pin* pin) { pin->patternId = id; });
        // Copies keep their spacing and start after the counter. Line pins count too, so that no
        // copied id can meet one the counter hands out later.
        uint32_t lo = std::numeric_limits<uint32_t>::max();
        uint32_t hi = 0;
        const auto note = [&](const Pin* pin) {
            lo = std::min(lo, pin->groupId);
            hi = std::max(hi, pin->groupId);
        };
        for (const Pin* pin : pins)
            note(pin);
        ForEachLinePin(*this, note);
        const uint32_t shift = Pin::nextPinGroupId - lo;
        for (Pin* pin : pins)
            pin->groupId += shift + 1;
        ForEachLinePin(*this, [&](Pin* pin) { pin->groupId += shift + 1; });
        Pin::nextPinGroupId = shift + hi + 2;
    }
    allPins.assign(pins.begin(), pins.end());
    allPins.owns = true;

    // The glyph takes the source's values and keeps its own element id.
    grainLine.isVisible = source.grainLine.isVisible;
    grainLine.reserved = source.grainLine.reserved;
    grainLine.length = source.grainLine.length;
    grainLine.p1 = source.grainLine.p1;
    grainLine.p2 = source.grainLine.p2;
    grainLine.p3 = source.grainLine.p3;
    grainLine.p4 = source.grainLine.p4;
    grainLine.centre = source.grainLine.centre;
    grainLine.mirrored = source.grainLine.mirrored;

    for (DummyShape2D* from : source.referenceLines)
        if (from)
            referenceLines.push_back(new DummyShape2D(this, from));
    allReferenceLines.assign(referenceLines.begin(), referenceLines.end());
    allReferenceLines.owns = true;

    RebuildTriangleSearchGrid();
}

Pattern::~Pattern()
{
    allInternalShapes.Clear(false);
    allPrintTextures.Clear(false);
    allPins.Clear(true);
    pins.clear();
    vertexIdentities.clear();
    boundaryPoints.Clear(true);
    ReleaseBuffers();
    ClearPartialPropertyRegions();
}

void Pattern::Init()
{
    Shape2D::Init(false, 15);
    VisualThickness = 0.0f;
    MeshResolution = TheLibrary().particleDistance;
    clothController = nullptr;
    clothVertexIndices.clear();
    Draped = false;
    placementPending = true;
    isShownIn3D = true;
    arrangementMatrix = Matrix4();
    pickedTriangle = -1;
    vertexIdentities.assign(GetVertexCount(), {});
    vertexTriangles.clear();
    clothMark = false;
    pinnedVertexMarks.clear();
    inactiveVertexMarks.clear();
    pinVertexMarks.clear();
    clothWindowSelection.clear();
    strengthened = false;
    clothWindowTarget = false;
    category.clear();
    quantity = 1;
    pickedVertex = -1;
    glued = false;
    grainLineEditing = false;
    renderName = QStringLiteral("Pattern%1").arg(renderNameCounter++);
}

// A pattern also when it is itself selected or has picked mesh triangles.
void Pattern::AppendSelectedSnapshot(std::vector<SelectedElement>& out)
{
    if (!IsSelected() && pickedTriangles.empty() && !AnyPartSelected())
        return;
    SelectedElement record = MakeSnapshot();
    record.triangles = pickedTriangles;
    out.push_back(record);
}

void Pattern::RefreshListPairs()
{
    allInternalShapes.assign(internalShapes.begin(), internalShapes.end());
    allInternalShapes.owns = true;
    allPrintTextures.assign(printTextures.begin(), printTextures.end());
    allPrintTextures.owns = true;
}

void Pattern::ApplyFabricPhysicalProperties()
{
    // Values reach the solver only for a simulation-ready garment cloth.
    if (!clothController || !clothController->IsSimulationReady() || IsDeactivated())
        return;
    const Fabric* fabric = GetFabric();
    if (!fabric)
        return;
    const PhysicalProperty& physical = fabric->physicalProperty;
    SetClothDensity(physical.density);
    SetClothStretchWeft(physical.stretchWeft);
    SetClothStretchWarp(physical.stretchWarp);
    SetClothShear(physical.shear);
    SetClothBendingWeft(strengthened ? 70000.0f : physical.bendingWeft);
    SetClothBendingWarp(strengthened ? 70000.0f : physical.bendingWarp);
    SetClothBucklingRatioWeft(physical.bucklingRatioWeft);
    SetClothBucklingRatioWarp(physical.bucklingRatioWarp);
    SetClothInternalDamping(physical.internalDamping);
    SetClothFriction(physical.friction);
    SetClothBucklingStiffnessWeft(physical.bucklingStiffnessWeft);
    SetClothBucklingStiffnessWarp(physical.bucklingStiffnessWarp);
    ApplyPartialPhysicalProperties();
}

void Pattern::ApplySimulationProperties()
{
    ApplyFabricPhysicalProperties();
    SetShrinkageWeft(shrinkageWeft);
    SetShrinkageWarp(shrinkageWarp);
    SetAdditionalCollisionThickness(additionalCollisionThickness);
    SetAdditionalRenderingThickness(VisualThickness);
    SetLayer(layer);
    active = IsActive();
    SetFrozen(IsFrozen());
    SetPressure(pressure);
}

void Pattern::ResetVertexWorkArrays(bool includePinnedMarks)
{
    const uint32_t count = GetVertexCount();
    if (count == 0)
        return;
    if (includePinnedMarks)
        pinnedVertexMarks.assign(count, 0);
    inactiveVertexMarks.assign(count, 0);
    UpdatePinVertexMarks();
}

void Pattern::UpdatePinVertexMarks()
{
    const uint32_t count = GetVertexCount();
    if (count == 0)
        return;
    pinVertexMarks.assign(count, 0);
    const auto mark = [&](const Pin* pin) {
        if (pin && pin->vertexIndex >= 0 && static_cast<uint32_t>(pin->vertexIndex) < count)
            pinVertexMarks[pin->vertexIndex] = 1;
    };
    for (const Pin* pin : pins)
        mark(pin);
    ForEachLinePin(*this, mark);
}

// ---- Meshes and ray picks ----

int32_t Pattern::PickTriangle(const Vector3& origin, const Vector3& direction, Vector3& hit)
{
    const std::vector<Vector3>& p = Mesh3D::positions;
    const uint32_t* corners = GetData();
    const uint32_t count = GetTriangleCount();
    if (!corners || p.empty())
        return -1;
    const auto corner = [&](uint32_t t, int k, Vector3& out) {
        const uint32_t v = corners[3 * t + k];
        if (v >= p.size())
            return false;
        out = p[v];
        return true;
    };
    const auto cornerHit = [](int k, float s) {
        return k == 0 ? Vector3 { 0, 0, s } : k == 1 ? Vector3 { 1, 0, s } : Vector3 { 0, 1, s };
    };
    // The ray parameter of a point within kPinPickDistance of the ray.
    const auto nearRay = [&](const Vector3& q, float& s) {
        const Vector3 d = q - origin;
        s = Dot(d, direction);
        const Vector3 off = d - s * direction;
        return std::sqrt(Dot(off, off)) < kPinPickDistance;
    };

    // 1. Pinned vertices.
    float nearest = std::numeric_limits<float>::max();
    int64_t pinned = -1;
    const auto tryPin = [&](const Pin* pin) {
        if (!pin || pin->vertexIndex < 0 || static_cast<size_t>(pin->vertexIndex) >= p.size())
            return;
        float s = 0.0f;
        if (nearRay(p[pin->vertexIndex], s) && s < nearest) {
            nearest = s;
            pinned = pin->vertexIndex;
        }
    };
    for (const Pin* pin : pins)
        tryPin(pin);
    ForEachLinePin(*this, tryPin);

    // 2. The first triangle at the pinned vertex.
    int32_t result = -1;
    if (pinned >= 0) {
        for (uint32_t t = 0; t < count && result < 0; ++t)
            for (int k = 0; k < 3; ++k)
                if (corners[3 * t + k] == static_cast<uint32_t>(pinned)) {
                    result = static_cast<int32_t>(t);
                    hit = cornerHit(k, nearest);
                    break;
                }
    }

    // 3. Triangles.
    for (uint32_t t = 0; t < count; ++t) {
        Vector3 a, b, c, h;
        if (!corner(t, 0, a) || !corner(t, 1, b) || !corner(t, 2, c))
            continue;
        if (!IntersectRayTriangle(a, b, c, origin, direction, h))
            continue;
        if (pinned >= 0 ? h.z + kPinPreference < nearest : h.z < nearest) {
            nearest = h.z;
            result = static_cast<int32_t>(t);
            hit = h;
        }
    }
    if (result >= 0 || pinned >= 0)
        return result;

    // 4. Corners near the ray.
    float nearestCorner = std::numeric_limits<float>::max();
    for (uint32_t t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k) {
            Vector3 q;
            float s = 0.0f;
            if (corner(t, k, q) && nearRay(q, s) && s < nearestCorner) {
                nearestCorner = s;
                result = static_cast<int32_t>(t);
                hit = cornerHit(k, s);
            }
        }
    if (result >= 0)
        return result;

    // 5. The nearest edge, without limit.
    float nearestEdge = std::numeric_limits<float>::max();
    for (uint32_t t = 0; t < count; ++t) {
        Vector3 q[3];
        if (!corner(t, 0, q[0]) || !corner(t, 1, q[1]) || !corner(t, 2, q[2]))
            continue;
        for (int e = 0; e < 3; ++e) {
            float s = 0.0f;
            float u = 0.0f;
            const float g = DistanceRayToSegment3D(origin, direction, q[e], q[(e + 1) % 3], s, u);
            if (g < nearestEdge) {
                nearestEdge = g;
                result = static_cast<int32_t>(t);
                hit = e == 0 ? Vector3 { u, 0, s } : e == 1 ? Vector3 { 1 - u, u, s } : Vector3 { 0, 1 - u, s };
            }
        }
    }
    return result;
}

// ---- 2D transforms ----

void Pattern::SetLocalMatrix(const Matrix3& matrix, const Matrix3& twinMatrix, bool propagate)
{
    const Matrix3 old = localMatrix;
    localMatrix = matrix;
    UpdateBoundingBox(true);
    CarryMeshesAlong(old);
    if (auto* other = dynamic_cast<Pattern*>(twin); propagate && other)
        other->SetLocalMatrix(twinMatrix, localMatrix, false);
}

void Pattern::Translate(const Vector2& displacement, bool /*propagate*/)
{
    const Matrix3 old = localMatrix;
    TranslateInWorld(displacement);
    UpdateBoundingBox(true);
    CarryMeshesAlong(old);
}

void Pattern::Rotate(float degrees, const Vector2& pivot, bool propagate)
{
    const Matrix3 old = localMatrix;
    auto* other = propagate ? dynamic_cast<Pattern*>(twin) : nullptr;
    const Vector2 twinPivot = other ? TwinPivot(*this, *other, pivot) : Vector2 {};
    RotateAboutPoint(degrees, pivot);
    UpdateBoundingBox(true);
    CarryMeshesAlong(old);
    if (other)
        other->Rotate(-degrees, twinPivot, false);
}

void Pattern::Scale(const Vector2& factors, const Vector2& pivot, bool update, bool keepPrintTextures, bool propagate)
{
    const Matrix3 old = localMatrix;
    auto* other = propagate ? dynamic_cast<Pattern*>(twin) : nullptr;
    const Vector2 twinPivot = other ? TwinPivot(*this, *other, pivot) : Vector2 {};
    ScaleAboutPoint(factors, pivot);
    UpdateGeometry(false);
    if (other)
        other->Scale(factors, twinPivot, update, keepPrintTextures, false);
    // Texture coordinates are refreshed only for textured fabrics, which this model does not hold yet.
    if (!keepPrintTextures)
        KeepPrintTexturesInPlace(old);
}

void Pattern::CarryMeshesAlong(const Matrix3& oldLocalMatrix)
{
    Matrix3 d;
    MultiplyMatrix3(localMatrix, InvertMatrix3(oldLocalMatrix), d);
    for (Vector2& p : Mesh2D::positions)
        p = TransformPoint2D(d, p);
    for (PrintTexture* print : printTextures)
        if (print)
            for (Vector2& p : print->Mesh2D::positions)
                p = TransformPoint2D(d, p);
    // The first buffer holds the 2D positions: the next draw uploads them again.
    if (VertexBuffers* set = GetVertexBuffers(); set && set->GetBuffer(0))
        set->GetBuffer(0)->needsUpload = true;
}

void Pattern::KeepPrintTexturesInPlace(const Matrix3& oldLocalMatrix)
{
    const Matrix3 inverseNew = InvertMatrix3(localMatrix);
    for (PrintTexture* print : printTextures) {
        if (!print)
            continue;
        Matrix3 step;
        MultiplyMatrix3(oldLocalMatrix, print->localMatrix, step);
        MultiplyMatrix3(inverseNew, step, print->localMatrix);
    }
    if (!printTextures.empty())
        UpdateBoundingBox(true);
}

// ---- Cloth-window vertex selection ----

void Pattern::SelectClothWindowVertices(const std::set<uint32_t>& vertices)
{
    for (uint32_t v : vertices)
        if (v >= pinVertexMarks.size() || pinVertexMarks[v] == 0)
            clothWindowSelection.insert(v);
}

void Pattern::DeselectClothWindowVertices(const std::set<uint32_t>& vertices)
{
    for (uint32_t v : vertices)
        clothWindowSelection.erase(v);
}

void Pattern::ToggleClothWindowVertex(uint32_t vertex)
{
    if (!clothWindowSelection.erase(vertex))
        clothWindowSelection.insert(vertex);
}

void Pattern::ToggleClothWindowVertices(const std::set<uint32_t>& vertices)
{
    for (uint32_t v : vertices)
        if (v >= pinVertexMarks.size() || pinVertexMarks[v] == 0)
            ToggleClothWindowVertex(v);
}

bool Pattern::IsVertexSelected(uint32_t vertex) const
{
    const unsigned tool = TheLibrary().current3DTool;
    if (tool >= kFirstClothWindowTool && tool <= kLastClothWindowTool)
        return clothWindowSelection.count(vertex) != 0;
    return AnyPartSelected();
}

void Pattern::CollectClothWindowVertices(std::set<std::pair<int32_t, uint32_t>>& out) const
{
    if (!clothController)
        return;
    const int index = clothController->IndexOfPattern(this);
    KT_ASSERT(index >= 0);
    // A piece the cloth does not list has no cloth vertices to hand out.
    if (index < 0)
        return;
    for (uint32_t v : clothWindowSelection)
        out.insert({ index, v });
}

void Pattern::ResetPickState()
{
    clothWindowSelection.clear();
    for (Pin* pin : pins)
        if (pin)
            pin->Deselect();
    ForEachLinePin(*this, [](Pin* pin) { pin->Deselect(); });
    pickedTriangle = -1;
    pickedTriangles.clear();
    pickedIndex = -1;
}

} // namespace Tessaly
