#include "PatternEditor/FabricShape2D.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Shape.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace Tessaly {

namespace {

// Record versions of the fabric-shape section.
constexpr int kLastVersionWithoutSection = 201;
constexpr int kFirstPerColorwayGrainVersion = 269;
constexpr int kFirstVersionWithoutTextureScale = 210;
constexpr int kFirstPrivateFabricBodyVersion = 211;

} // namespace

FabricShape2D::FabricShape2D()
{
    GrainLineInfoList::Reset(TheLibrary().GetColorwayCount());
    AssignLibraryFabric();
    TheLibrary().StoreColorwayGrainLines();
}

FabricShape2D::FabricShape2D(bool ownsPrint, bool ownsButton, bool auxiliary, bool shares)
    : ownsPrintFabric(ownsPrint)
    , ownsButtonFabric(ownsButton)
    , isAuxiliaryShape(auxiliary)
    , sharesFabric(shares)
{
    GrainLineInfoList::Reset(TheLibrary().GetColorwayCount());
    if (ownsPrintFabric) {
        if (!sharesFabric)
            fabric = new Fabric(QStringLiteral("PT_FABRIC"), ownsButtonFabric ? 1 : 0, true);
    } else if (ownsButtonFabric) {
        fabric = new Fabric(QStringLiteral("BTN_FABRIC"), 1);
    } else if (!isAuxiliaryShape) {
        AssignLibraryFabric();
    }
    TheLibrary().StoreColorwayGrainLines();
}

FabricShape2D::~FabricShape2D()
{
    if (matShape && matShape->fabricShape == this)
        matShape->fabricShape = nullptr;
    if (HasPrivateFabric()) {
        if (!sharesFabric)
            delete fabric;
    } else if (!isAuxiliaryShape) {
        KT_ASSERT(fabric);
        if (fabric)
            fabric->MinusRefer();
    }
    fabric = nullptr;
}

void FabricShape2D::AssignLibraryFabric()
{
    Library& library = TheLibrary();
    if (!library.fabricList.empty() && library.currentFabric)
        SetFabric(library.currentFabric);
}

Material* FabricShape2D::GetMaterial(unsigned* face)
{
    return fabric ? fabric->GetMaterial(face) : nullptr;
}

MatMesh* FabricShape2D::GetMatMesh(unsigned* face)
{
    return matShape ? matShape->GetMatMesh(face) : nullptr;
}

uint32_t FabricShape2D::GetVertexCount() const
{
    return Mesh3D::HasData() ? Mesh3D::vertexCount : Mesh2D::vertexCount;
}

uint32_t FabricShape2D::GetTriangleCount() const
{
    return Mesh3D::HasData() ? Mesh3D::triangleCount : Mesh2D::triangleCount;
}

Fabric* FabricShape2D::GetFabric() const
{
    KT_ASSERT(fabric);
    return fabric;
}

const uint32_t* FabricShape2D::GetData() const
{
    if (Mesh3D::HasData())
        return Mesh3D::GetData();
    return triangles.empty() ? nullptr : triangles.data();
}

void FabricShape2D::SetFabric(Fabric* newFabric)
{
    KT_ASSERT(newFabric);
    if (!newFabric)
        return;
    if (HasPrivateFabric()) {
        fabric = newFabric;
    } else {
        if (fabric)
            fabric->MinusRefer();
        fabric = newFabric;
        if (auto* pattern = dynamic_cast<Pattern*>(this))
            pattern->ApplyFabricPhysicalProperties();
        fabric->PlusRefer();
    }
    if (MainFrameBase* frame = TheLibrary().mainFrame)
        frame->RefreshColorwayPanel();
}

unsigned FabricShape2D::GetGrainColorway() const
{
    return ownsButtonFabric ? 0u : TheLibrary().currentColorwayIndex;
}

float FabricShape2D::GetGrainLineAngle() const
{
    const unsigned colorway = GetGrainColorway();
    KT_ASSERT(colorway < entries.size());
    if (colorway >= entries.size())
        return 0.0f;
    return NormalizeGrainLineAngle(entries[colorway].angle);
}

GrainLineInfo* FabricShape2D::SetGrainLineAngle(float angle)
{
    GrainLineInfo* info = GetInfo(GetGrainColorway());
    if (info)
        info->angle = NormalizeGrainLineAngle(angle);
    return info;
}

void FabricShape2D::RotateGrainLine(float degrees, float centreX, float centreY)
{
    GrainLineInfo* info = GetInfo(TheLibrary().currentColorwayIndex);
    if (!info)
        return;
    const Vector2 world = TransformPoint2D(GetWorldMatrix(), { info->offsetX, info->offsetY });
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const Vector2 d { world.x - centreX, world.y - centreY };
    const Vector2 turned { centreX + d.x * c - d.y * s, centreY + d.x * s + d.y * c };
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), turned);
    info->offsetX = local.x;
    info->offsetY = local.y;
}

Matrix3 FabricShape2D::GetInverseRigidWorldMatrix() const
{
    const Matrix3 world = GetWorldMatrix();
    const float phi = GetWorldRotation() * kDegreesToRadians;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    const float tx = world.m[6];
    const float ty = world.m[7];
    Matrix3 inverse;
    inverse.m[0] = c;
    inverse.m[1] = -s;
    inverse.m[3] = s;
    inverse.m[4] = c;
    inverse.m[6] = -(c * tx + s * ty);
    inverse.m[7] = s * tx - c * ty;
    return inverse;
}

void FabricShape2D::GetGrainLineMatrix(Matrix3& out) const
{
    out = Matrix3();
    const unsigned colorway = GetGrainColorway();
    KT_ASSERT(colorway < entries.size());
    if (colorway >= entries.size())
        return;
    const GrainLineInfo& info = entries[colorway];
    float a = info.angle;
    if (a < 0.0f)
        a += 360.0f;
    a = (a - std::trunc(a / 360.0f) * 360.0f) * kDegreesToRadians;
    out.m[0] = std::cos(a);
    out.m[1] = std::sin(a);
    out.m[3] = -std::sin(a);
    out.m[4] = std::cos(a);
    const Vector2 world = TransformPoint2D(GetWorldMatrix(), { info.offsetX, info.offsetY });
    const Vector2 placed = TransformPoint2D(GetInverseRigidWorldMatrix(), world);
    out.m[6] = placed.x;
    out.m[7] = placed.y;
}

void FabricShape2D::CollectSelectedSiblings(std::vector<FabricShape2D*>& out) const
{
    out.clear();
    if (!parent)
        return;
    for (Transformer* child : parent->children)
        if (auto* shape = dynamic_cast<FabricShape2D*>(child); shape && shape->IsSelected())
            out.push_back(shape);
}

bool FabricShape2D::WriteRecord(FILE* file) const
{
    if (!file)
        return false;
    if (!HasPrivateFabric()) {
        const FabricLibrary& fabrics = TheLibrary().fabricList;
        const auto found = std::find(fabrics.begin(), fabrics.end(), fabric);
        const int32_t index = found == fabrics.end() ? -1 : static_cast<int32_t>(found - fabrics.begin());
        if (!WriteI32(file, index))
            return false;
    }
    if (!GrainLineInfoList::Write(file) || !Mesh2D::Write(file))
        return false;
    if (HasPrivateFabric() && !sharesFabric)
        return fabric && fabric->WriteToStream(file);
    return true;
}

bool FabricShape2D::ReadRecord(FILE* file, int version, const QString& folder, int32_t* fabricIndex,
                               bool readFabricIndex)
{
    // Older records carry no fabric-shape section.
    if (!file || version <= kLastVersionWithoutSection)
        return false;
    const bool readsPrivateFabric = version >= kFirstPrivateFabricBodyVersion && HasPrivateFabric() && !sharesFabric;
    if (readsPrivateFabric && !fabric)
        return false;
    const long start = std::ftell(file);
    const auto fail = [&] {
        if (start >= 0)
            std::fseek(file, start, SEEK_SET);
        return false;
    };
    uint32_t index = 0;
    if (readFabricIndex && !ReadU32(file, index))
        return fail();

    const unsigned colorways = TheLibrary().GetColorwayCount();
    GrainLineInfoList grain;
    if (version >= kFirstPerColorwayGrainVersion) {
        if (!grain.Read(file, colorways))
            return fail();
    } else {
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
        if (!ReadF32(file, x) || !ReadF32(file, y) || !ReadF32(file, angle))
            return fail();
        if (std::isnan(x) || std::isnan(y))
            x = y = 0.0f;
        grain.entries.assign(colorways, GrainLineInfo());
        for (GrainLineInfo& info : grain.entries) {
            info.offsetX = x;
            info.offsetY = y;
            info.angle = angle;
        }
        if (version < kFirstVersionWithoutTextureScale) {
            float scale[2];
            if (!ReadF32(file, scale[0]) || !ReadF32(file, scale[1]))
                return fail();
            // The colour-texture scale of the front material, when there is one.
            Material* front = fabric ? fabric->GetColorwayFace(TheLibrary().currentColorwayIndex, 0) : nullptr;
            KT_ASSERT(front);
            if (Texture* texture = front ? front->FindTexture(Texture::ColorTexture) : nullptr) {
                texture->scaleX = scale[0];
                texture->scaleY = scale[1];
            }
        }
    }
    if (!Mesh2D::Read(file, version))
        return fail();
    if (readsPrivateFabric && !fabric->ReadFromStream(file, folder, unsigned(version)))
        return fail();
    entries = std::move(grain.entries);
    if (readFabricIndex && fabricIndex)
        *fabricIndex = static_cast<int32_t>(index);
    return true;
}

void FabricShape2D::CopyFromSource(FabricShape2D& source, bool mirror, const Vector2& offset,
                                   const Vector2& mirrorCentre, bool copyMeshes, bool offsetAlongNormals,
                                   float normalDistance)
{
    if (source.fabric)
        SetFabric(source.fabric);
    if (entries.size() >= TheLibrary().GetColorwayCount() && !source.entries.empty())
        GrainLineInfoList::CopyFrom(source, TheLibrary().GetColorwayCount());
    if (copyMeshes)
        Mesh2D::CopyFrom(source, offset, mirrorCentre, mirror);
    ComputeTextureCoordinates(false);

    const uint32_t count = GetVertexCount();
    if (!copyMeshes || count == 0 || source.Mesh3D::positions.empty())
        return;
    const std::vector<Vector3>& from = source.Mesh3D::positions;
    std::vector<Vector3> normals;
    if (offsetAlongNormals)
        source.ComputeVertexNormals3D(normals);
    std::vector<Vector3> lifted(count);
    for (uint32_t i = 0; i < count && i < from.size(); ++i) {
        const Vector3& p = from[i];
        if (offsetAlongNormals)
            lifted[i] = i < normals.size() ? p + normalDistance * normals[i] : p;
        else if (mirror)
            lifted[i] = { 2.0f * mirrorCentre.x - p.x + offset.x, p.y + offset.y, p.z };
        else
            lifted[i] = { p.x + offset.x, p.y + offset.y, p.z };
    }
    Mesh3D::positions = std::move(lifted);
    Mesh3D::vertexCount = count;
}

void FabricShape2D::ComputeVertexNormals3D(std::vector<Vector3>& normals) const
{
    const uint32_t count = GetVertexCount();
    normals.assign(count, Vector3 {});
    const uint32_t* corners = GetData();
    const std::vector<Vector3>& p = Mesh3D::positions;
    if (!corners)
        return;
    for (uint32_t t = 0; t < GetTriangleCount(); ++t) {
        const uint32_t a = corners[3 * t];
        const uint32_t b = corners[3 * t + 1];
        const uint32_t c = corners[3 * t + 2];
        if (a >= count || b >= count || c >= count || std::max({ a, b, c }) >= p.size())
            continue;
        const Vector3 n = Cross(p[b] - p[a], p[c] - p[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        Normalize3(n);
}

void FabricShape2D::CopyMeshes(const FabricShape2D& source)
{
    Mesh2D::Clear();
    Mesh2D::Reset();
    Mesh2D::CopyFrom(source, {}, {}, false);
    Mesh3D::CopyFrom(source);
}

Vector3 FabricShape2D::GetMeshPoint3D(uint32_t triangle, float w0, float w1, float w2) const
{
    Vector3 corners[3];
    if (!GetTriangleCorners3D(triangle, corners))
        return {};
    return w0 * corners[0] + w1 * corners[1] + w2 * corners[2];
}

bool FabricShape2D::MirrorMesh(const Vector2& centre, const Vector2& offset)
{
    for (Vector3& p : Mesh3D::positions)
        p = { 2.0f * centre.x - p.x + offset.x, p.y + offset.y, p.z };
    for (uint32_t t = 0; t < Mesh2D::triangleCount && 3 * size_t(t) + 2 < triangles.size(); ++t)
        std::swap(triangles[3 * t + 1], triangles[3 * t + 2]);
    for (Vector2& p : Mesh2D::positions)
        p = { 2.0f * centre.x - p.x + offset.x, p.y + offset.y };
    return ComputeTextureCoordinates(false);
}

bool FabricShape2D::ComputeTextureCoordinates(bool /*keepImageTextures*/)
{
    // Image textures are not modelled yet, so there is none to keep.
    KT_ASSERT(fabric);
    if (Mesh2D::vertexCount == 0 || Mesh2D::triangleCount == 0 || Mesh2D::positions.size() != Mesh2D::vertexCount)
        return false;
    const Matrix3 m = GetInverseRigidWorldMatrix();
    std::vector<Vector2> uv(Mesh2D::vertexCount);
    for (uint32_t i = 0; i < Mesh2D::vertexCount; ++i)
        uv[i] = TransformPoint2D(m, Mesh2D::positions[i]);
    textureCoordinates = std::move(uv);
    return true;
}

bool FabricShape2D::EmbeddedCorner(uint32_t vertex, Vector3& position3D, Vector2& position2D) const
{
    Pattern* pattern = const_cast<FabricShape2D*>(this)->GetPattern();
    KT_ASSERT(pattern);
    if (!pattern || vertex >= vertexRecords.size())
        return false;
    // The print mesh's triangle point: its own vertex, the pattern triangle a, b, c, then the weights.
    const PrintTexture::TrianglePoint point = PrintTexture::ToTrianglePoint(vertexRecords[vertex]);
    const float w1 = point.weightB;
    const float w2 = point.weightC;
    const std::vector<Vector3>& p3 = pattern->Mesh3D::positions;
    const std::vector<Vector2>& p2 = pattern->Mesh2D::positions;
    const int32_t v[3] = { point.a, point.b, point.c };
    for (int32_t i : v)
        if (i < 0 || size_t(i) >= p3.size() || size_t(i) >= p2.size())
            return false;
    const float w0 = 1.0f - w1 - w2;
    position3D = w0 * p3[v[0]] + w1 * p3[v[1]] + w2 * p3[v[2]];
    position2D = w0 * p2[v[0]] + w1 * p2[v[1]] + w2 * p2[v[2]];
    return true;
}

bool FabricShape2D::GetTriangleCorners3D(uint32_t triangle, Vector3 corners[3]) const
{
    if (triangle >= Mesh2D::triangleCount && triangle >= GetTriangleCount())
        return false;
    if (!Mesh3D::positions.empty()) {
        const uint32_t* data = GetData();
        if (!data || triangle >= GetTriangleCount())
            return false;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = data[3 * triangle + k];
            if (v >= Mesh3D::positions.size())
                return false;
            corners[k] = Mesh3D::positions[v];
        }
        return true;
    }
    if (3 * size_t(triangle) + 2 >= triangles.size())
        return false;
    KT_ASSERT(vertexRecords.size() == Mesh2D::vertexCount);
    for (int k = 0; k < 3; ++k) {
        Vector2 unused;
        if (!EmbeddedCorner(triangles[3 * triangle + k], corners[k], unused))
            return false;
    }
    return true;
}

bool FabricShape2D::GetTextureAxesOnTriangle(Vector3& uAxis, Vector3& vAxis, bool useGrainLine, float textureEditAngle,
                                             uint32_t triangle) const
{
    const float theta
        = (GetWorldRotation() + (useGrainLine ? GetGrainLineAngle() : textureEditAngle)) * kDegreesToRadians;
    if (3 * size_t(triangle) + 2 >= triangles.size())
        return false;
    Vector2 a[3];
    Vector3 p[3];
    if (!Mesh3D::positions.empty()) {
        if (!GetTriangleCorners3D(triangle, p))
            return false;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = triangles[3 * triangle + k];
            if (v >= Mesh2D::positions.size())
                return false;
            a[k] = Mesh2D::positions[v];
        }
    } else {
        KT_ASSERT(vertexRecords.size() == Mesh2D::vertexCount);
        for (int k = 0; k < 3; ++k)
            if (!EmbeddedCorner(triangles[3 * triangle + k], p[k], a[k]))
                return false;
    }
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const Vector2 e1 = a[1] - a[0];
    const Vector2 e2 = a[2] - a[0];
    const float du1 = c * e1.x + s * e1.y;
    const float dv1 = c * e1.y - s * e1.x;
    const float du2 = c * e2.x + s * e2.y;
    const float dv2 = c * e2.y - s * e2.x;
    const float det = du1 * dv2 - du2 * dv1;
    if (det == 0.0f)
        return false;
    const float r = 1.0f / det;
    if (std::fabs(r) <= 1e-5f || !std::isfinite(r))
        return false;
    Vector3 edge1 = p[1] - p[0];
    Vector3 edge2 = p[2] - p[0];
    Normalize3(edge1);
    Normalize3(edge2);
    uAxis = r * (dv2 * edge1 - dv1 * edge2);
    vAxis = r * (du1 * edge2 - du2 * edge1);
    return true;
}

int32_t FabricShape2D::PickTriangle(const Vector3& origin, const Vector3& direction, Vector3& hit)
{
    KT_ASSERT(GetPattern());
    int32_t best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (uint32_t t = 0; t < Mesh2D::triangleCount; ++t) {
        Vector3 corners[3];
        if (!GetTriangleCorners3D(t, corners))
            continue;
        Vector3 h;
        if (IntersectRayTriangle(corners[0], corners[1], corners[2], origin, direction, h) && h.z < bestDistance) {
            bestDistance = h.z;
            best = static_cast<int32_t>(t);
            hit = h;
        }
    }
    return best;
}

int32_t FabricShape2D::PickTriangleOrEdge(const Vector3& origin, const Vector3& direction, Vector3& hit,
                                          float tolerancePerDepth, float cameraDepth) const
{
    const uint32_t count = GetTriangleCount();
    int32_t best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    std::vector<std::array<Vector3, 3>> corners(count);
    std::vector<bool> usable(count, false);
    for (uint32_t t = 0; t < count; ++t) {
        usable[t] = GetTriangleCorners3D(t, corners[t].data());
        Vector3 h;
        if (usable[t] && IntersectRayTriangle(corners[t][0], corners[t][1], corners[t][2], origin, direction, h)
            && h.z < bestDistance) {
            bestDistance = h.z;
            best = static_cast<int32_t>(t);
            hit = h;
        }
    }
    if (best >= 0)
        return best;
    float nearest = std::numeric_limits<float>::max();
    static constexpr int kEdges[3][2] = { { 0, 1 }, { 1, 2 }, { 0, 2 } };
    for (uint32_t t = 0; t < count; ++t) {
        if (!usable[t])
            continue;
        for (int e = 0; e < 3; ++e) {
            const Vector3& q0 = corners[t][kEdges[e][0]];
            const Vector3& q1 = corners[t][kEdges[e][1]];
            float s = 0.0f;
            float p = 0.0f;
            const float g = DistanceRayToSegment3D(origin, direction, q0, q1, s, p);
            if (!(s > 0.0f) || !(s < nearest))
                continue;
            const float z = q0.z + p * (q1.z - q0.z);
            if (!(g < std::fabs(tolerancePerDepth * (cameraDepth - z))))
                continue;
            nearest = s;
            best = static_cast<int32_t>(t);
            hit = e == 0 ? Vector3 { p, 0.0f, s } : e == 1 ? Vector3 { 1.0f - p, p, s } : Vector3 { 0.0f, p, s };
        }
    }
    return best;
}

} // namespace Tessaly

namespace Tessaly {

Vector3 FabricShape2D::GetTriangleNormal3D(uint32_t triangle) const
{
    Vector3 corners[3];
    Vector3 normal;
    if (GetTriangleCorners3D(triangle, corners))
        normal = Cross(corners[1] - corners[0], corners[2] - corners[0]);
    Normalize3(normal);
    return normal;
}

} // namespace Tessaly
