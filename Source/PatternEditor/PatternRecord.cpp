// The pattern record of garment files: one piece with its fabric-shape section, simulation values,
// outline, companions, 3D positions, arrangement, pins, regions and memos.

#include "Common/BinaryFile.h"
#include "Common/FilePath.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/VectorMath.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Tessaly {

namespace {

// Version gates of the binary record.
constexpr int kFirstNamedVersion = 51;
constexpr int kLastBoundaryPointVersion = 58;
constexpr int kFirstOldStringsVersion = 63;
constexpr int kFirstGidVersion = 64;
constexpr int kFirstPinVersion = 70;
constexpr int kFirstClothIndexlessVersion = 200;
constexpr int kFirstFabricSectionVersion = 202;
constexpr int kLastCountedMeshVersion = 204;
constexpr int kFirstStrengthenedVersion = 208;
constexpr int kFirstNotchlessVersion = 214;
constexpr int kLastPerVertexRecordVersion = 220;
constexpr int kLastOldStringsVersion = 221;
constexpr int kFirstCategoryVersion = 229;
constexpr int kFirstRegionVersion = 259;
constexpr int kLastOldCategoryStringVersion = 264;
constexpr int kFirstMemoVersion = 265;
constexpr int kLastThickerVisualVersion = 265;
constexpr int kLastRelativeTextureScaleVersion = 57;

constexpr int kFirstVisualThicknessTextVersion = 32;
constexpr int kFirstDrapedTextVersion = 37;
constexpr int kFirstArrangementTextVersion = 39;
constexpr int kFirstMatrixTextVersion = 40;
constexpr int kFirstDummyTextVersion = 46;
constexpr int kFirstPrintTextVersion = 47;
constexpr int kFirstNotchTextVersion = 48;
// The shortest text number with its separator.
constexpr uint64_t kSmallestTextNumber = 2;

constexpr float kNotchSnapDistance = 5.0f;

bool Skip(FILE* file, uint64_t bytes)
{
    if (!CountFits(file, bytes, 1))
        return false;
    return std::fseek(file, static_cast<long>(bytes), SEEK_CUR) == 0;
}

// A count read from the file that must leave room for count records of at least minimum bytes.
bool ReadCount(FILE* file, uint64_t minimum, uint32_t& count)
{
    int32_t value = 0;
    if (!ReadI32(file, value) || value < 0)
        return false;
    count = static_cast<uint32_t>(value);
    return CountFits(file, count, minimum);
}

bool SkipString(FILE* file)
{
    QString dropped;
    return ReadLengthPrefixedString(file, dropped);
}

// The material of a piece from before shared fabrics, read over the fabric's front material.
bool ReadOldMaterial(FILE* file, const QString& folder, int version, Material* material)
{
    if (!material)
        return false;
    material->ReleaseTextures();
    material->InitDefaults();
    return material->ReadFromStream(file, folder, unsigned(version));
}

// A count line whose entries of at least minimum text bytes each must fit in the file.
bool ReadTextCount(FILE* file, const char* label, uint64_t minimum, uint32_t& count)
{
    int32_t value = 0;
    if (!ReadTextLabelledInt(file, label, value) || value < 0 || !CountFits(file, uint64_t(value), minimum))
        return false;
    count = static_cast<uint32_t>(value);
    return true;
}

bool ReadTextFloats(FILE* file, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!ReadTextFloat(file, values[i]))
            return false;
    return true;
}

// The texture that carried a piece's grain placement before fabrics were shared: the colour texture
// of the front material of the fabric's current colourway.
Texture* OldPlacementTexture(const Pattern& piece)
{
    return piece.fabric ? piece.fabric->GetFaceColorTexture(Material2D::Front) : nullptr;
}

// Old files kept the grain placement in the texture: its rotation and offset become the piece's.
void ApplyOldTexturePlacement(Pattern& piece)
{
    const Texture* texture = OldPlacementTexture(piece);
    if (!texture)
        return;
    if (GrainLineInfo* info = piece.SetGrainLineAngle(texture->rotation)) {
        info->offsetX = texture->offsetX;
        info->offsetY = texture->offsetY;
    }
}

// Up to version 57 the texture's scale was a fraction of the initial texture size.
void ConvertRelativeTextureScale(Pattern& piece, const float (&initialSize)[2])
{
    Texture* texture = OldPlacementTexture(piece);
    if (!texture)
        return;
    const float x = initialSize[0] / texture->scaleX;
    const float y = initialSize[1] / texture->scaleY;
    // A zero size or scale gives no usable repeat: the texture keeps the one it has.
    if (!(std::isfinite(x) && std::isfinite(y) && x > 0.0f && y > 0.0f))
        return;
    texture->scaleX = x;
    texture->scaleY = y;
}

} // namespace

void Pattern::AttachNotchesAtPositions(const std::vector<Vector2>& positions, const LineList& lines)
{
    if (lines.empty())
        return;
    for (const Vector2& position : positions) {
        Line* best = nullptr;
        float bestDistance = kNotchSnapDistance;
        float bestParameter = 0.0f;
        for (Line* line : lines) {
            if (!line)
                continue;
            Vector2 nearest;
            float t = 0.0f;
            line->FindNearestPoint(position, nearest, t);
            const float distance = std::hypot(nearest.x - position.x, nearest.y - position.y);
            if (distance < bestDistance) {
                best = line;
                bestDistance = distance;
                bestParameter = t;
            }
        }
        if (best)
            best->notches.emplace_back(best, bestParameter);
    }
}

bool Pattern::Save(FILE* file)
{
    if (!file)
        return false;
    const uint32_t vertexCount = GetVertexCount();
    if (Mesh3D::positions.size() < vertexCount)
        return false;
    bool ok = FabricShape2D::WriteRecord(file) && PatternDynamicsProperties::WriteBinary(file)
        && WriteLengthPrefixedString(file, name) && WriteFlag(file, Draped) && WriteF32(file, MeshResolution)
        && WriteF32(file, VisualThickness) && WriteI32(file, tag.gid) && Shape2D::WriteBinary(file)
        && internalShapes.Write(file) && dummyShapes.WriteBinary(file)
        && printTextures.WriteBinary(file)
        // The initial texture size is only read from old files.
        && WriteF32(file, 0.0f) && WriteF32(file, 0.0f);
    for (uint32_t i = 0; ok && i < vertexCount; ++i) {
        const Vector3& p = Mesh3D::positions[i];
        ok = WriteF32(file, p.x) && WriteF32(file, p.y) && WriteF32(file, p.z);
    }
    ok = ok && arrangement.Write(file);
    for (int i = 0; ok && i < 16; ++i)
        ok = WriteF32(file, arrangementMatrix.m[i]);
    ok = ok && WriteI32(file, static_cast<int32_t>(pins.size()));
    for (size_t i = 0; ok && i < pins.size(); ++i)
        ok = pins[i] && pins[i]->WriteBinary(file);
    ok = ok && WriteFlag(file, strengthened) && WriteLengthPrefixedString(file, category) && WriteI32(file, quantity)
        && WriteI32(file, static_cast<int32_t>(partialPhysicalProperties.size()));
    for (size_t i = 0; ok && i < partialPhysicalProperties.size(); ++i) {
        const PartialPropertyRegion& region = partialPhysicalProperties[i];
        ok = region.first && region.first->WriteBinary(file)
            && WriteI32(file, static_cast<int32_t>(region.second.size()));
        for (size_t k = 0; ok && k < region.second.size(); ++k)
            ok = WriteI32(file, static_cast<int32_t>(region.second[k]));
    }
    return ok && memos.Write(file);
}

namespace {

// The arguments a piece hands on to the list readers of its record.
struct RecordContext
{
    QString folder;
    int32_t startIndex = 0;
    bool passThrough = false;
    std::vector<Fabric*>* fabrics = nullptr;
    int32_t fabricOffset = 0;
    int32_t buttonholeStyleOffset = 0;
    int32_t answer = 0;
};

// The print textures and buttonholes, each then a child of the piece with its fabric refreshed.
bool ReadPrintTextureSection(FILE* file, int version, Pattern& piece, const RecordContext& c)
{
    if (!piece.printTextures.Read(file, unsigned(version), &piece, c.startIndex, c.folder, c.passThrough, *c.fabrics,
                                  c.fabricOffset, c.buttonholeStyleOffset, c.answer))
        return false;
    for (PrintTexture* print : piece.printTextures)
        piece.AddChild(print);
    TheLibrary().StoreColorwayPrintTextures();
    for (PrintTexture* print : piece.printTextures)
        if (Fabric* fabric = print ? print->GetFabric() : nullptr)
            fabric->Rebuild();
    return true;
}

// Prints of records before the fabric-shape section stored no vertex positions: they lie on the
// piece's mesh, read after them.
bool PlacePrintsOnMesh(Pattern& piece)
{
    for (PrintTexture* print : piece.printTextures)
        if (print && !print->PlaceOnPatternMesh(piece.Mesh2D::positions))
            return false;
    return true;
}

// The steps after either form: the lists take ownership and the mesh bookkeeping is made.
void FinishLoad(Pattern& piece, int version, const float (&initialTextureSize)[2])
{
    if (version <= kLastRelativeTextureScaleVersion)
        ConvertRelativeTextureScale(piece, initialTextureSize);
    piece.ApplyDynamicsProperties(false);
    piece.RefreshListPairs();
    piece.allDummyShapes.assign(piece.dummyShapes.begin(), piece.dummyShapes.end());
    piece.allDummyShapes.owns = true;
    // The 3D positions come from the file.
    piece.placementPending = false;
    piece.ResetVertexWorkArrays(true);
    piece.BuildVertexTriangleLists();
}

// The text record of garments up to version 49.
bool LoadTextRecord(FILE* file, int v, Pattern& piece, const RecordContext& c)
{
    if (!piece.PatternDynamicsProperties::Read(file, v, piece.GetFabric()))
        return false;
    if (v >= kFirstDrapedTextVersion) {
        int32_t draped = 0;
        if (!ReadTextLabelledInt(file, "Draped:", draped)
            || !ReadTextLabelledFloat(file, "MeshResolution:", piece.MeshResolution))
            return false;
        piece.Draped = draped != 0;
    }
    if (v >= kFirstVisualThicknessTextVersion) {
        float stored = 0.0f;
        if (!ReadTextLabelledFloat(file, "VisualThickness:", stored))
            return false;
        piece.VisualThickness = stored - 0.5f;
    }
    unsigned face = 0;
    if (!ReadOldMaterial(file, c.folder, v, piece.GetFabric() ? piece.GetMaterial(&face) : nullptr))
        return false;
    if (!piece.ReadBinary(file, uint32_t(v), &piece, c.folder, 0)
        || !piece.internalShapes.Read(file, unsigned(v), &piece, c.folder))
        return false;
    if (v >= kFirstDummyTextVersion && !piece.dummyShapes.Read(file, unsigned(v), &piece, c.folder))
        return false;
    if (v >= kFirstPrintTextVersion && !ReadPrintTextureSection(file, v, piece, c))
        return false;

    if (v >= kFirstNotchTextVersion) {
        uint32_t count = 0;
        if (!ReadTextCount(file, "NotchPointCount:", 2 * kSmallestTextNumber, count))
            return false;
        // Stored in world coordinates.
        const Matrix3 inverse = piece.GetInverseWorldMatrix();
        std::vector<Vector2> positions;
        for (uint32_t i = 0; i < count; ++i) {
            Vector2 p;
            if (!ReadTextFloat(file, p.x) || !ReadTextFloat(file, p.y))
                return false;
            positions.push_back(TransformPoint2D(inverse, p));
        }
        if (!positions.empty())
            piece.AttachNotchesAtPositions(positions, piece.lines);
    }
    float initialTextureSize[2] = { 0.0f, 0.0f };
    std::string label;
    if (!ReadTextWord(file, label) || label != "InitTextureSize:" || !ReadTextFloats(file, initialTextureSize, 2))
        return false;
    int32_t dummy = 0;
    uint32_t count = 0;
    if (!ReadTextCount(file, "BoundaryPointCount:", 3 * kSmallestTextNumber, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        float parameter = 0.0f;
        if (!ReadTextInt(file, dummy) || !ReadTextInt(file, dummy) || !ReadTextFloat(file, parameter))
            return false;
    }

    uint32_t vertices = 0;
    if (!ReadTextCount(file, "VertexCount:", 10 * kSmallestTextNumber, vertices))
        return false;
    piece.clothVertexIndices.assign(vertices, -1);
    piece.Mesh2D::positions.assign(vertices, Vector2 {});
    piece.Mesh3D::positions.assign(vertices, Vector3 {});
    piece.Mesh2D::vertexCount = vertices;
    piece.Mesh3D::vertexCount = vertices;
    for (uint32_t i = 0; i < vertices; ++i) {
        float values[9];
        if (!ReadTextInt(file, piece.clothVertexIndices[i]) || !ReadTextFloats(file, values, 9))
            return false;
        piece.Mesh2D::positions[i] = { values[4], values[5] };
        piece.Mesh3D::positions[i] = { values[6], values[7], values[8] };
    }
    int32_t startTriangle = 0;
    uint32_t triangles = 0;
    if (!ReadTextLabelledInt(file, "StartTriangleIndex:", startTriangle)
        || !ReadTextCount(file, "TriangleCount:", 3 * kSmallestTextNumber, triangles))
        return false;
    piece.Mesh2D::triangleCount = triangles;
    piece.triangles.assign(size_t(triangles) * 3, 0);
    for (uint32_t& corner : piece.triangles) {
        int32_t index = 0;
        if (!ReadTextInt(file, index) || index < 0 || uint32_t(index) >= vertices)
            return false;
        corner = uint32_t(index);
    }
    if (!piece.Mesh2D::IsConsistent() || !piece.Mesh3D::IsConsistent())
        return false;
    if (!PlacePrintsOnMesh(piece))
        return false;
    if (v >= kFirstArrangementTextVersion && !piece.arrangement.Read(file, unsigned(v)))
        return false;
    if (v >= kFirstMatrixTextVersion && !ReadTextFloats(file, piece.arrangementMatrix.m, 16))
        return false;
    ApplyOldTexturePlacement(piece);
    piece.ComputeTextureCoordinates(false);
    FinishLoad(piece, v, initialTextureSize);
    return true;
}

} // namespace

bool Pattern::Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
                   std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t /*buttonStyleOffset*/,
                   int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool /*merge*/)
{
    if (!file)
        return false;
    RecordContext context;
    context.folder = GetFolderOfFile(garmentPath);
    context.startIndex = startIndex;
    context.passThrough = passThrough;
    context.fabrics = &fabrics;
    context.fabricOffset = fabricOffset;
    context.buttonholeStyleOffset = buttonholeStyleOffset;
    context.answer = redundantFabricAnswer;
    if (version < kFirstBinaryVersion)
        return LoadTextRecord(file, version, *this, context);
    const QString& folder = context.folder;
    const int v = version;

    if (v >= kFirstFabricSectionVersion) {
        int32_t index = -1;
        if (!ReadRecord(file, v, folder, &index, true))
            return false;
        const FabricLibrary& library = TheLibrary().fabricList;
        const size_t count = library.size();
        const bool offsetFits = fabricOffset >= 0 && count >= size_t(fabricOffset);
        KT_ASSERT(offsetFits);
        if (offsetFits && static_cast<uint32_t>(index) < count - size_t(fabricOffset)) {
            Fabric* stored = library[size_t(fabricOffset) + static_cast<uint32_t>(index)];
            KT_ASSERT(stored);
            if (stored)
                SetFabric(stored);
        }
    }

    float storedVisualThickness = 0.0f;
    if (!PatternDynamicsProperties::Read(file, v, GetFabric()))
        return false;
    if (v >= kFirstNamedVersion && !ReadName(file, unsigned(v)))
        return false;
    if (!ReadFlag(file, Draped) || !ReadF32(file, MeshResolution) || !ReadF32(file, storedVisualThickness))
        return false;
    VisualThickness = v <= kLastThickerVisualVersion ? storedVisualThickness - 0.5f : storedVisualThickness;
    if (v >= kFirstGidVersion) {
        int32_t gid = 0;
        if (!ReadI32(file, gid))
            return false;
        tag.gid = gid;
    }
    if (v < kFirstFabricSectionVersion) {
        unsigned face = 0;
        if (!ReadOldMaterial(file, folder, v, GetFabric() ? GetMaterial(&face) : nullptr))
            return false;
    }

    if (!ReadBinary(file, uint32_t(v), this, folder, 0) || !internalShapes.Read(file, unsigned(v), this, folder)
        || !dummyShapes.Read(file, unsigned(v), this, folder))
        return false;
    if (!ReadPrintTextureSection(file, v, *this, context))
        return false;

    if (v < kFirstNotchlessVersion) {
        uint32_t count = 0;
        if (!ReadCount(file, 8, count))
            return false;
        std::vector<Vector2> positions;
        for (uint32_t i = 0; i < count; ++i) {
            Vector2 p;
            if (!ReadF32(file, p.x) || !ReadF32(file, p.y))
                return false;
            // The points come in pairs; the first of each pair is the notch.
            if (i % 2 == 0 && i + 1 < count)
                positions.push_back(p);
        }
        if (!positions.empty())
            AttachNotchesAtPositions(positions, lines);
    }

    float initialTextureSize[2] = { 0.0f, 0.0f };
    if (!ReadF32(file, initialTextureSize[0]) || !ReadF32(file, initialTextureSize[1]))
        return false;
    if (v <= kLastBoundaryPointVersion) {
        uint32_t count = 0;
        if (!ReadCount(file, 12, count) || !Skip(file, uint64_t(count) * 12))
            return false;
    }

    // Vertex data.
    if (v <= kLastCountedMeshVersion) {
        uint32_t count = 0;
        if (!ReadU32(file, count))
            return false;
        if (v >= kFirstFabricSectionVersion) {
            // The mesh block of the fabric-shape section already holds the mesh.
            if (count != Mesh2D::vertexCount)
                return false;
        } else {
            Mesh2D::vertexCount = count;
        }
    }
    const uint32_t vertices2D = Mesh2D::vertexCount;
    if (v <= kLastPerVertexRecordVersion) {
        const uint64_t entryBytes = (v < kFirstClothIndexlessVersion ? 4 : 0)
            + (v < kFirstFabricSectionVersion ? 16 : 0)
            + (v >= kFirstFabricSectionVersion && v <= kLastCountedMeshVersion ? 16 : 0) + 12;
        if (!CountFits(file, vertices2D, entryBytes))
            return false;
    }
    const uint32_t vertexCount = v <= kLastPerVertexRecordVersion ? vertices2D : GetVertexCount();
    if (!CountFits(file, vertexCount, 12))
        return false;
    clothVertexIndices.assign(vertices2D, -1);
    Mesh3D::positions.assign(vertexCount, Vector3 {});
    Mesh3D::vertexCount = vertexCount;
    if (v < kFirstFabricSectionVersion)
        Mesh2D::positions.assign(vertices2D, Vector2 {});
    if (v <= kLastPerVertexRecordVersion) {
        for (uint32_t i = 0; i < vertices2D; ++i) {
            if (v < kFirstClothIndexlessVersion && !ReadI32(file, clothVertexIndices[i]))
                return false;
            if (v < kFirstFabricSectionVersion) {
                float dropped[2];
                if (!ReadF32(file, dropped[0]) || !ReadF32(file, dropped[1]) || !ReadF32(file, Mesh2D::positions[i].x)
                    || !ReadF32(file, Mesh2D::positions[i].y))
                    return false;
            } else if (v <= kLastCountedMeshVersion && !Skip(file, 16)) {
                return false;
            }
            Vector3& p = Mesh3D::positions[i];
            if (!ReadF32(file, p.x) || !ReadF32(file, p.y) || !ReadF32(file, p.z))
                return false;
        }
    } else {
        for (Vector3& p : Mesh3D::positions)
            if (!ReadF32(file, p.x) || !ReadF32(file, p.y) || !ReadF32(file, p.z))
                return false;
    }
    if (v >= kFirstClothIndexlessVersion)
        clothVertexIndices.clear();

    if (v <= kLastCountedMeshVersion) {
        int32_t startTriangle = 0;
        uint32_t count = 0;
        if (!ReadI32(file, startTriangle) || !ReadU32(file, count) || !CountFits(file, count, 12))
            return false;
        if (v < kFirstFabricSectionVersion) {
            Mesh2D::triangleCount = count;
            triangles.assign(size_t(count) * 3, 0);
            for (uint32_t& corner : triangles) {
                int32_t index = 0;
                if (!ReadI32(file, index) || index < 0 || uint32_t(index) >= vertices2D)
                    return false;
                corner = uint32_t(index);
            }
        } else if (!Skip(file, uint64_t(count) * 12)) {
            return false;
        }
    }
    if (!Mesh2D::IsConsistent() || !Mesh3D::IsConsistent())
        return false;
    if (v < kFirstFabricSectionVersion && !PlacePrintsOnMesh(*this))
        return false;

    if (!arrangement.Read(file, unsigned(v)))
        return false;
    for (float& value : arrangementMatrix.m)
        if (!ReadF32(file, value))
            return false;
    if (v >= kFirstOldStringsVersion && v <= kLastOldStringsVersion && !(SkipString(file) && SkipString(file)))
        return false;

    if (v >= kFirstPinVersion) {
        pins.clear();
        uint32_t count = 0;
        if (!ReadCount(file, 4, count))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            auto pin = std::make_unique<Pin>();
            pin->patternId = id;
            if (!pin->ReadBinary(file, unsigned(v), Pin::nextPinGroupId)) {
                // Those read so far are deleted with the piece.
                allPins.assign(pins.begin(), pins.end());
                allPins.owns = true;
                return false;
            }
            pins.push_back(pin.release());
        }
        allPins.assign(pins.begin(), pins.end());
        allPins.owns = true;
    }
    if (v >= kFirstStrengthenedVersion && !ReadFlag(file, strengthened))
        return false;
    if (v < kFirstFabricSectionVersion)
        ApplyOldTexturePlacement(*this);
    if (v >= kFirstCategoryVersion) {
        if (v <= kLastOldCategoryStringVersion && !SkipString(file))
            return false;
        if (!ReadLengthPrefixedString(file, category) || !ReadI32(file, quantity))
            return false;
    }
    if (v >= kFirstRegionVersion) {
        uint32_t count = 0;
        if (!ReadCount(file, 8, count))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            auto property = std::make_unique<PatternPhysicalProperty>();
            uint32_t triangleCount = 0;
            if (!property->Read(file, QString(), true) || !ReadCount(file, 4, triangleCount))
                return false;
            std::vector<uint32_t> indices(triangleCount);
            for (uint32_t& index : indices) {
                int32_t value = 0;
                if (!ReadI32(file, value) || value < 0 || uint32_t(value) >= Mesh2D::triangleCount)
                    return false;
                index = uint32_t(value);
            }
            AddPartialPropertyRegion({ property.get(), indices });
            ownedPartialProperties.push_back(std::move(property));
        }
    }
    if (v >= kFirstMemoVersion && !memos.Read(file, unsigned(v), this))
        return false;
    ComputeTextureCoordinates(false);
    FinishLoad(*this, v, initialTextureSize);
    return true;
}

} // namespace Tessaly
