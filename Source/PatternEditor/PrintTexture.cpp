#include "PatternEditor/PrintTexture.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Common/BinaryFile.h"
#include "Common/ColorAndStyle.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/VectorMath.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Shape2DList.h"

#include <memory>

namespace Tessaly {

namespace {

constexpr unsigned kLastTriangleIndexCountVersion = 57;
constexpr unsigned kLastOwnMaterialVersion = 201;
constexpr unsigned kLastFabricIndexVersion = 210;
constexpr unsigned kFirstFaceVersion = 216;
constexpr unsigned kFirstStoredCoordinatesVersion = 227;
constexpr unsigned kFirstKindByteVersion = 243;
constexpr unsigned kFirstNamedVersion = 273;
constexpr uint64_t kTrianglePointSize = 32;

constexpr unsigned kFirstFoldedTextVersion = 43;
constexpr unsigned kFirstMeshTextVersion = 49;
// The shortest text number with its separator.
constexpr uint64_t kSmallestTextNumber = 2;

} // namespace

PrintTexture::PrintTexture(bool borrowsFabric)
    : FabricShape2D(true, false, false, borrowsFabric)
{
    Init();
}

PrintTexture::PrintTexture(Pattern* owner, float width, float height, const Vector2& centre, bool singleGrainLineEntry,
                           bool borrowsFabric)
    : FabricShape2D(true, singleGrainLineEntry, false, borrowsFabric)
{
    Init();
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    const std::vector<Vector2> corners { { centre.x - hw, centre.y - hh },
                                         { centre.x + hw, centre.y - hh },
                                         { centre.x + hw, centre.y + hh },
                                         { centre.x - hw, centre.y + hh } };
    CreateFromIndexedPoints(corners, std::vector<int32_t>(corners.size(), 0), owner, true, false, false);
    ownerPattern = owner;
    initTextureWidth = width;
    initTextureHeight = height;
    if (borrowsFabric)
        face = BothFaces;
    ApplyOutlineColour();
}

PrintTexture::PrintTexture(PrintTexture& source, const Vector2& position, Pattern* owner)
    : FabricShape2D(true, false, false, false)
{
    Init();
    Shape2D::CopyFrom(&source, false, position, {}, owner, false, true);
    ownerPattern = owner;
    initTextureWidth = source.initTextureWidth;
    initTextureHeight = source.initTextureHeight;
    face = source.face;
    CopyColorTextureSize(source);
    CopyPlacementFrom(source);
    if (fabric && source.fabric)
        fabric->CopyFrom(*source.fabric, true);
    UpdateTextureCoordinates(nullptr);
    ApplyOutlineColour();
}

PrintTexture::PrintTexture(PrintTexture& source, const Vector2& position, bool singleGrainLineEntry, bool borrowsFabric)
    : FabricShape2D(true, singleGrainLineEntry, false, borrowsFabric)
{
    Init();
    Shape2D::CopyFrom(&source, false, position, {}, nullptr, false, true);
    initTextureWidth = source.initTextureWidth;
    initTextureHeight = source.initTextureHeight;
    face = source.face;
    if (!borrowsFabric) {
        CopyColorTextureSize(source);
        CopyPlacementFrom(source);
        if (fabric && source.fabric) {
            fabric->CopyFrom(*source.fabric, true);
            fabric->Rebuild();
        }
        if (GetColorTexture())
            UpdateTextureCoordinates(nullptr);
        // The deep copy of the fabric brought fresh textures: their size follows the source again.
        CopyColorTextureSize(source);
    }
    ApplyOutlineColour();
}

void PrintTexture::Init()
{
    name = QStringLiteral("Graphic_%1").arg(id);
    type = 24;
    isDummy = true;
    Mesh2D::Clear();
    Mesh2D::vertexCount = 0;
    Mesh2D::triangleCount = 0;
    vertexRecords.clear();
    face = FrontFace;
    ApplyOutlineColour();
    initTextureWidth = 0.0f;
    initTextureHeight = 0.0f;
}

void PrintTexture::ApplyOutlineColour()
{
    for (int i = 0; i < 3; ++i)
        colour[i] = ColorAndStyle::PrintTextureColor[i];
}

Material* PrintTexture::GetPrintMaterial() const
{
    Material* material = fabric ? fabric->GetColorwayFace(TheLibrary().currentColorwayIndex, 0) : nullptr;
    KT_ASSERT(material);
    return material;
}

Texture* PrintTexture::GetColorTexture() const
{
    const Material* material = GetPrintMaterial();
    return material ? material->FindTexture(Texture::ColorTexture) : nullptr;
}

void PrintTexture::CopyColorTextureSize(const PrintTexture& source)
{
    const Texture* from = source.GetColorTexture();
    Texture* to = GetColorTexture();
    if (!to)
        return;
    to->scaleX = from ? from->scaleX : 1.0f;
    to->scaleY = from ? from->scaleY : 1.0f;
}

void PrintTexture::CopyPlacementFrom(PrintTexture& source)
{
    GrainLineInfo* mine = GetInfo(GetGrainColorway());
    const unsigned theirs = source.GetGrainColorway();
    if (!mine || theirs >= source.entries.size())
        return;
    mine->offsetX = source.entries[theirs].offsetX;
    mine->offsetY = source.entries[theirs].offsetY;
    SetGrainLineAngle(source.GetGrainLineAngle());
}

void PrintTexture::UpdateTextureCoordinates(void* /*parameter*/)
{
    const Matrix3 inverse = GetInverseWorldMatrix();
    std::vector<Vector2> coordinates(Mesh2D::vertexCount);
    for (uint32_t i = 0; i < Mesh2D::vertexCount && i < Mesh2D::positions.size(); ++i)
        coordinates[i] = TransformPoint2D(inverse, Mesh2D::positions[i]);
    textureCoordinates = std::move(coordinates);
}

void PrintTexture::SetName(const QString& text)
{
    name = text;
}

bool PrintTexture::WriteBinary(FILE* file)
{
    if (!file || !WriteLengthPrefixedString(file, name) || !WriteRecord(file) || !Shape2D::WriteBinary(file))
        return false;
    const Texture* texture = fabric ? GetColorTexture() : nullptr;
    if (!WriteF32(file, texture ? texture->scaleX : 1.0f) || !WriteF32(file, texture ? texture->scaleY : 1.0f))
        return false;
    if (!WriteI32(file, int32_t(Mesh2D::vertexCount)))
        return false;
    for (uint32_t i = 0; i < Mesh2D::vertexCount; ++i) {
        const Vector2 uv = i < textureCoordinates.size() ? textureCoordinates[i] : Vector2 {};
        if (!WriteF32(file, uv.x) || !WriteF32(file, uv.y))
            return false;
    }
    if (!WriteI32(file, int32_t(Mesh2D::triangleCount)))
        return false;
    for (size_t i = 0; i < 3 * size_t(Mesh2D::triangleCount); ++i)
        if (!WriteI32(file, i < triangles.size() ? int32_t(triangles[i]) : 0))
            return false;
    if (!WriteI32(file, int32_t(vertexRecords.size())))
        return false;
    for (const VertexRecord& record : vertexRecords)
        if (!WriteValues(file, record.values))
            return false;
    return WriteI32(file, face);
}

bool PrintTexture::ReadOwnMaterial(FILE* file, unsigned version, const QString& folder)
{
    Material* material = GetPrintMaterial();
    if (!material)
        return false;
    material->ReleaseTextures();
    material->InitDefaults();
    return material->ReadFromStream(file, folder, version);
}

bool PrintTexture::ReadBinary(FILE* file, unsigned version, Pattern* owner, const QString& folder,
                              int32_t shapeIndexBase, int32_t fabricIndexBase)
{
    if (!file)
        return false;
    if (version < kFirstBinaryVersion)
        return ReadTextRecord(file, version, owner, folder);
    if (version > kLastOwnMaterialVersion) {
        if (version >= kFirstNamedVersion && !ReadName(file, version))
            return false;
        int32_t fabricIndex = -1;
        const bool withIndex = version <= kLastFabricIndexVersion;
        if (!ReadRecord(file, int(version), folder, &fabricIndex, withIndex))
            return false;
        if (withIndex) {
            const FabricLibrary& fabrics = TheLibrary().fabricList;
            const int64_t at = int64_t(fabricIndex) + fabricIndexBase;
            Fabric* stored = at >= 0 && at < int64_t(fabrics.size()) ? fabrics[size_t(at)] : nullptr;
            KT_ASSERT(stored);
            if (stored && fabric && stored != fabric) {
                stored->ownedByShape = true;
                fabric->CopyFrom(*stored, true);
            }
        }
    }
    if (!Shape2D::ReadBinary(file, version, owner, folder, shapeIndexBase))
        return false;
    ownerPattern = owner;
    if (version <= kLastOwnMaterialVersion && !ReadOwnMaterial(file, version, folder))
        return false;

    float size[2];
    if (!ReadF32(file, size[0]) || !ReadF32(file, size[1]))
        return false;
    int32_t count = 0;
    if (!ReadValue(file, count) || count < 0 || !CountFits(file, uint64_t(count), 8))
        return false;
    std::vector<Vector2> coordinates(static_cast<size_t>(count));
    for (Vector2& uv : coordinates)
        if (!ReadF32(file, uv.x) || !ReadF32(file, uv.y))
            return false;
    int32_t triangleCount = 0;
    if (!ReadValue(file, triangleCount) || triangleCount < 0)
        return false;
    if (version <= kLastTriangleIndexCountVersion)
        triangleCount /= 3;
    if (!CountFits(file, 3 * uint64_t(triangleCount), 4))
        return false;
    // Records without the fabric-shape section hold no mesh positions: the stored count is the
    // mesh's, and the owner places the vertices once its own mesh is read (PlaceOnPatternMesh).
    const bool placedLater = version <= kLastOwnMaterialVersion;
    const uint32_t meshVertices = placedLater ? uint32_t(count) : Mesh2D::vertexCount;
    std::vector<uint32_t> indices(3 * size_t(triangleCount));
    for (uint32_t& index : indices) {
        int32_t value = 0;
        if (!ReadValue(file, value) || value < 0 || uint32_t(value) >= meshVertices)
            return false;
        index = uint32_t(value);
    }
    int32_t pointCount = 0;
    if (!ReadValue(file, pointCount) || pointCount < 0 || !CountFits(file, uint64_t(pointCount), kTrianglePointSize))
        return false;
    std::vector<VertexRecord> records(static_cast<size_t>(pointCount));
    for (VertexRecord& record : records)
        if (!ReadValues(file, record.values))
            return false;
    int32_t readFace = FrontFace;
    if (version >= kFirstFaceVersion && !ReadValue(file, readFace))
        return false;
    // Stored coordinates must cover the mesh they belong to.
    const bool takesCoordinates = version >= kFirstStoredCoordinatesVersion;
    if (takesCoordinates && uint32_t(count) != Mesh2D::vertexCount)
        return false;
    if (placedLater && pointCount != count)
        return false;

    Texture* texture = GetColorTexture();
    if (!sharesFabric && texture) {
        texture->scaleX = size[0];
        texture->scaleY = size[1];
    }
    triangles = std::move(indices);
    Mesh2D::triangleCount = uint32_t(triangleCount);
    vertexRecords = std::move(records);
    face = readFace;
    if (placedLater) {
        Mesh2D::vertexCount = uint32_t(count);
        Mesh2D::positions.assign(size_t(count), Vector2 {});
        textureCoordinates.clear();
    } else if (takesCoordinates) {
        textureCoordinates = std::move(coordinates);
    } else {
        UpdateTextureCoordinates(nullptr);
    }
    if (version <= kLastOwnMaterialVersion)
        ApplyOldTexturePlacement();
    FinishRead(version);
    return true;
}

// Old records kept the placement in the texture: its rotation and offset become the grain line's.
void PrintTexture::ApplyOldTexturePlacement()
{
    const Texture* texture = GetColorTexture();
    if (!texture)
        return;
    if (GrainLineInfo* info = GetInfo(GetGrainColorway())) {
        info->offsetX = texture->offsetX;
        info->offsetY = texture->offsetY;
    }
    SetGrainLineAngle(texture->rotation);
}

void PrintTexture::FinishRead(unsigned version)
{
    if (points.size() >= 3 && points[0] && points[1] && points[2]) {
        initTextureWidth = points[1]->position.x - points[0]->position.x;
        initTextureHeight = points[2]->position.y - points[1]->position.y;
    }
    Texture* texture = GetColorTexture();
    if (version <= kLastTriangleIndexCountVersion && texture) {
        texture->scaleX = initTextureWidth;
        texture->scaleY = initTextureHeight;
    }
    ApplyOutlineColour();
}

bool PrintTexture::ReadTextRecord(FILE* file, unsigned version, Pattern* owner, const QString& folder)
{
    int32_t hole = 0;
    int32_t folded = 1;
    if (!ReadTextLabelledInt(file, "IsHole:", hole))
        return false;
    if (version >= kFirstFoldedTextVersion && !ReadTextLabelledInt(file, "Folded:", folded))
        return false;

    int32_t vertexCount = 0;
    std::vector<uint32_t> indices;
    std::vector<VertexRecord> records;
    if (version >= kFirstMeshTextVersion) {
        if (!ReadOwnMaterial(file, version, folder))
            return false;
        // The stored size is not used: the outline gives it.
        float size[2];
        if (!ReadTextLabelledFloat(file, "InitTextureSize:", size[0]) || !ReadTextFloat(file, size[1]))
            return false;
        // The vertex positions were dropped on reading even then; the triangle points place them.
        if (!ReadTextLabelledInt(file, "VertexCount:", vertexCount) || vertexCount < 0
            || !CountFits(file, uint64_t(vertexCount), 2 * kSmallestTextNumber))
            return false;
        for (int32_t i = 0; i < 2 * vertexCount; ++i) {
            float dropped = 0.0f;
            if (!ReadTextFloat(file, dropped))
                return false;
        }
        int32_t indexCount = 0;
        if (!ReadTextLabelledInt(file, "IndexCount:", indexCount) || indexCount < 0
            || !CountFits(file, uint64_t(indexCount), kSmallestTextNumber))
            return false;
        indices.resize(size_t(indexCount));
        for (uint32_t& index : indices) {
            int32_t value = 0;
            if (!ReadTextInt(file, value) || value < 0 || value >= vertexCount)
                return false;
            index = uint32_t(value);
        }
        // Whole triangles only.
        indices.resize(indices.size() / 3 * 3);
        int32_t pointCount = 0;
        if (!ReadTextLabelledInt(file, "TrianglePointListSize:", pointCount) || pointCount < 0
            || !CountFits(file, uint64_t(pointCount), 7 * kSmallestTextNumber))
            return false;
        records.resize(size_t(pointCount));
        for (VertexRecord& record : records) {
            TrianglePoint point;
            if (!ReadTextInt(file, point.vertex) || !ReadTextInt(file, point.a) || !ReadTextInt(file, point.b)
                || !ReadTextInt(file, point.c) || !ReadTextFloat(file, point.weightA)
                || !ReadTextFloat(file, point.weightB) || !ReadTextFloat(file, point.weightC))
                return false;
            record = ToVertexRecord(point);
        }
        // Every vertex is placed from its own triangle point.
        if (pointCount != vertexCount)
            return false;
    }
    isDummy = true;
    if (!ReadTextBlock(file, version, owner, folder, hole != 0, folded != 0))
        return false;

    // Positions come once the owner's mesh is read (PlaceOnPatternMesh); until then they are zero.
    Mesh2D::vertexCount = uint32_t(vertexCount);
    Mesh2D::positions.assign(size_t(vertexCount), Vector2 {});
    Mesh2D::triangleCount = uint32_t(indices.size() / 3);
    triangles = std::move(indices);
    vertexRecords = std::move(records);
    textureCoordinates.clear();
    ApplyOldTexturePlacement();
    FinishRead(version);
    return true;
}

bool PrintTexture::PlaceOnPatternMesh(const std::vector<Vector2>& patternPositions)
{
    if (vertexRecords.size() != Mesh2D::vertexCount)
        return false;
    std::vector<Vector2> placed(Mesh2D::vertexCount);
    for (size_t i = 0; i < placed.size(); ++i) {
        const TrianglePoint point = ToTrianglePoint(vertexRecords[i]);
        const int32_t corners[3] = { point.a, point.b, point.c };
        const float weights[3] = { point.weightA, point.weightB, point.weightC };
        for (int k = 0; k < 3; ++k) {
            if (corners[k] < 0 || size_t(corners[k]) >= patternPositions.size())
                return false;
            placed[i] += weights[k] * patternPositions[size_t(corners[k])];
        }
    }
    Mesh2D::positions = std::move(placed);
    UpdateTextureCoordinates(nullptr);
    return true;
}

bool PrintTextureList::WriteBinary(FILE* file) const
{
    if (!file || !WriteI32(file, int32_t(size())))
        return false;
    for (PrintTexture* print : *this) {
        if (!print)
            return false;
        // ---- buttonhole entries ----
        if (auto* hole = dynamic_cast<ButtonHole*>(print)) {
            if (!WriteFlag(file, true) || !hole->Save(file))
                return false;
            continue;
        }
        if (!WriteFlag(file, false) || !print->WriteBinary(file))
            return false;
    }
    return true;
}

bool PrintTextureList::Read(FILE* file, unsigned version, Pattern* pattern, int32_t startIndex, const QString& folder,
                            bool /*passThrough*/, const std::vector<Fabric*>& /*fabrics*/, int32_t fabricIndexOffset,
                            int32_t buttonholeStyleIndexOffset, int32_t /*redundantFabricAnswer*/)
{
    if (!file)
        return false;
    const bool text = version < kFirstBinaryVersion;
    int32_t count = 0;
    if (!(text ? ReadCountLine(file, "PrintTextureCount:", count) : ReadValue(file, count)) || count < 0
        || !CountFits(file, uint64_t(count), 8))
        return false;
    std::vector<std::unique_ptr<PrintTexture>> read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t number = 0;
        if (text && !ReadCountLine(file, "PrintTexture[", number))
            return false;
        uint8_t kind = 0;
        if (version >= kFirstKindByteVersion && (!ReadValue(file, kind) || kind > 1))
            return false;
        // ---- buttonhole entries ----
        if (kind == 1) {
            auto hole = std::make_unique<ButtonHole>();
            if (!hole->Load(file, version, startIndex, buttonholeStyleIndexOffset, pattern, folder, startIndex,
                            fabricIndexOffset))
                return false;
            read.push_back(std::move(hole));
            continue;
        }
        auto print = std::make_unique<PrintTexture>();
        if (!print->ReadBinary(file, version, pattern, folder, startIndex, fabricIndexOffset))
            return false;
        if (print->fabric)
            print->fabric->ownedByShape = true;
        read.push_back(std::move(print));
    }
    for (auto& print : read)
        push_back(print.release());
    return true;
}

} // namespace Tessaly
