#include "PatternEditor/CurvedPattern.h"

#include "Common/BinaryFile.h"

namespace Tessaly {

bool CurvedPattern::Save(FILE* file)
{
    if (!file || !Mesh3D::IsConsistent())
        return false;
    bool ok = WriteU32(file, Mesh3D::vertexCount) && WriteU32(file, Mesh3D::triangleCount);
    for (size_t i = 0; ok && i < indices.size(); ++i)
        ok = WriteU32(file, indices[i]);
    ok = ok && WriteFlag(file, mesh3DFlag) && WriteU32(file, static_cast<uint32_t>(auxValues.size()));
    for (size_t i = 0; ok && i < auxValues.size(); ++i)
        ok = WriteU32(file, auxValues[i]);
    return ok && Pattern::Save(file);
}

bool CurvedPattern::Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
                         std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
                         int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge)
{
    if (!file)
        return false;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    if (!ReadU32(file, vertexCount) || !ReadU32(file, triangleCount) || !CountFits(file, triangleCount, 12)
        || !CountFits(file, vertexCount, 12))
        return false;
    std::vector<uint32_t> corners(size_t(triangleCount) * 3);
    for (uint32_t& corner : corners)
        if (!ReadU32(file, corner) || corner >= vertexCount)
            return false;
    bool flag = true;
    uint32_t auxCount = 0;
    if (!ReadFlag(file, flag) || !ReadU32(file, auxCount) || !CountFits(file, auxCount, 4))
        return false;
    std::vector<uint32_t> values(auxCount);
    for (uint32_t& value : values)
        if (!ReadU32(file, value))
            return false;
    // The pattern record reads into the mesh set up here; a failure there puts the mesh back.
    const uint32_t keptVertexCount = Mesh3D::vertexCount;
    const uint32_t keptTriangleCount = Mesh3D::triangleCount;
    std::vector<uint32_t> keptIndices = indices;
    const bool keptFlag = mesh3DFlag;
    std::vector<uint32_t> keptValues = auxValues;
    std::vector<Vector3> keptPositions = Mesh3D::positions;
    Mesh3D::vertexCount = vertexCount;
    Mesh3D::triangleCount = triangleCount;
    indices = std::move(corners);
    mesh3DFlag = flag;
    auxValues = std::move(values);
    // The vertex positions follow in the pattern record.
    Mesh3D::positions.assign(vertexCount, Vector3 {});
    if (Pattern::Load(file, version, garmentPath, startIndex, passThrough, fabrics, fabricOffset, buttonStyleOffset,
                      buttonholeStyleOffset, redundantFabricAnswer, merge))
        return true;
    Mesh3D::vertexCount = keptVertexCount;
    Mesh3D::triangleCount = keptTriangleCount;
    indices = std::move(keptIndices);
    mesh3DFlag = keptFlag;
    auxValues = std::move(keptValues);
    Mesh3D::positions = std::move(keptPositions);
    return false;
}

} // namespace Tessaly
