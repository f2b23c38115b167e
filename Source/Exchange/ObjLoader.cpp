#include "Exchange/ObjLoader.h"

#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/PrivateTemporaryFolder.h"
#include "Common/ZipContainer.h"
#include "Exchange/ObjText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Tessaly {

namespace {

using ObjText::Cursor;

enum class ObjKeyword
{
    Other,
    Comment,
    V,
    VN,
    VT,
    F,
    G,
    Mtllib,
    Usemtl,
    LineEnd,
};

QString tr(const char* text)
{
    return QCoreApplication::translate("ObjLoader", text);
}

// Looks only as far as the deciding character; what follows the keyword stays unread.
ObjKeyword ReadObjKeyword(Cursor& in)
{
    in.SkipSpace();
    while (!in.AtEnd()) {
        const char c = in.Peek();
        ++in.at;
        switch (c) {
        case '#':
            return ObjKeyword::Comment;
        case 'v':
            if (in.Take('n'))
                return ObjKeyword::VN;
            if (in.Take('t'))
                return ObjKeyword::VT;
            if (!in.AtEnd())
                ++in.at;
            return ObjKeyword::V;
        case 'f':
            return ObjKeyword::F;
        case 'g':
            return ObjKeyword::G;
        case 'm':
            return in.TakeWord("tllib") ? ObjKeyword::Mtllib : ObjKeyword::Other;
        case 'u':
            return in.TakeWord("semtl") ? ObjKeyword::Usemtl : ObjKeyword::Other;
        case '\r':
        case '\n':
            return ObjKeyword::LineEnd;
        default:
            if (c >= 'A' && c <= 'z')
                return ObjKeyword::Other;
            break;
        }
    }
    return ObjKeyword::Other;
}

// A "%d" read inside a face corner; any value outside int becomes one that clamping drops.
bool ParseInt(const char*& p, const char* end, long long& value)
{
    const char* q = p;
    if (q < end && *q == '+')
        ++q;
    if (q < end && *q == '+')
        return false;
    const auto result = std::from_chars(q, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<long long>::max();
        p = result.ptr;
        return true;
    }
    if (result.ec != std::errc())
        return false;
    p = result.ptr;
    return true;
}

// One face corner tried against "%d/%d/%d", "%d//%d", "%d/%d" and "%d" in this order; the first
// whose values all convert wins. Sets which of texture coordinate and normal the corner has.
bool ParseCorner(const char* begin, const char* end, long long (&v)[3], bool& hasTex, bool& hasNormal)
{
    const char* p = begin;
    if (!ParseInt(p, end, v[0]))
        return false;
    const char* afterFirst = p;
    // "%d/%d/%d"
    {
        const char* q = afterFirst;
        if (q < end && *q == '/' && (++q, ParseInt(q, end, v[1])) && q < end && *q == '/'
            && (++q, ParseInt(q, end, v[2]))) {
            hasTex = hasNormal = true;
            return true;
        }
    }
    // "%d//%d"
    {
        const char* q = afterFirst;
        if (q + 1 < end && q[0] == '/' && q[1] == '/' && (q += 2, ParseInt(q, end, v[2]))) {
            hasTex = false;
            hasNormal = true;
            return true;
        }
    }
    // "%d/%d"
    {
        const char* q = afterFirst;
        if (q < end && *q == '/' && (++q, ParseInt(q, end, v[1]))) {
            hasTex = true;
            hasNormal = false;
            return true;
        }
    }
    hasTex = hasNormal = false;
    return true;
}

int ToIndex(long long value, std::size_t readSoFar)
{
    const long long index = value >= 0 ? value - 1 : value + static_cast<long long>(readSoFar);
    if (index < std::numeric_limits<int>::min() || index > std::numeric_limits<int>::max())
        return -1;
    return int(index);
}

// Zip archives start with a local file header.
bool LooksLikeZip(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("PK\x03\x04", 4);
}

} // namespace

float GuessObjUnitFactor(float extent)
{
    const double e = extent;
    if (e < 0.0)
        return 1.0f;
    if (e <= 1.0)
        return 2438.4f;
    if (e <= 2.0)
        return 1000.0f;
    if (e <= 6.5616)
        return 304.8f;
    if (e <= 78.7401)
        return 25.4f;
    if (e <= 200.0)
        return 10.0f;
    return 1.0f;
}

// ---- ObjMesh ----

ObjMesh::ObjMesh(uint32_t triangleCount, const int* cornerIndices)
{
    faceSizes.assign(triangleCount, 3);
    if (cornerIndices)
        positionIndices.assign(cornerIndices, cornerIndices + std::size_t(triangleCount) * 3);
    normalIndices = positionIndices;
}

bool ObjMesh::Triangulate()
{
    if (positionIndices.empty())
        return false;
    const bool withTex = !texCoordIndices.empty();
    const bool withNormals = !normalIndices.empty();
    std::vector<int> newSizes, newPositions, newTex, newNormals;
    std::size_t offset = 0;
    for (const int size : faceSizes) {
        if (size < 0 || offset + std::size_t(size) > positionIndices.size())
            break;
        for (int k = 0; k + 2 < size; ++k) {
            const std::size_t corners[3] = { offset, offset + std::size_t(k) + 1, offset + std::size_t(k) + 2 };
            const int a = positionIndices[corners[0]], b = positionIndices[corners[1]], c = positionIndices[corners[2]];
            if (a == b || b == c || a == c)
                continue;
            for (const std::size_t corner : corners) {
                newPositions.push_back(positionIndices[corner]);
                if (withTex)
                    newTex.push_back(corner < texCoordIndices.size() ? texCoordIndices[corner] : 0);
                if (withNormals)
                    newNormals.push_back(corner < normalIndices.size() ? normalIndices[corner] : 0);
            }
            newSizes.push_back(3);
        }
        offset += std::size_t(size);
    }
    faceSizes = std::move(newSizes);
    positionIndices = std::move(newPositions);
    texCoordIndices = std::move(newTex);
    normalIndices = std::move(newNormals);
    KT_ASSERT(positionIndices.size() == faceSizes.size() * 3);
    return true;
}

uint32_t ObjMesh::TriangleCount() const
{
    uint64_t count = 0;
    for (const int size : faceSizes)
        if (size >= 3)
            count += uint64_t(size - 2);
    return uint32_t(std::min<uint64_t>(count, std::numeric_limits<uint32_t>::max()));
}

// ---- ObjLoader ----

ObjLoader::ObjLoader(const QString& path, float scale, bool readMaterials, bool guessUnit, int xSource, int ySource,
                     int zSource, bool mirrorX, bool mirrorY, bool mirrorZ, bool simulationGroups)
{
    Configure(scale, readMaterials, guessUnit, xSource, ySource, zSource, mirrorX, mirrorY, mirrorZ, simulationGroups);
    QString objPath;
    if (path.isEmpty() || !OpenPath(path, objPath) || objPath.isEmpty())
        return;
    QFile file(objPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    Report(1);
    const qint64 size = file.size();
    folder = GetFolderOfFile(objPath);
    if (size == 0) {
        LoadText(nullptr, nullptr, folder);
        return;
    }
    // Mapped rather than read: avatars run to hundreds of megabytes.
    const uchar* data = file.map(0, size);
    if (!data) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return;
        LoadText(bytes.constData(), bytes.constData() + bytes.size(), folder);
        return;
    }
    const char* begin = reinterpret_cast<const char*>(data);
    LoadText(begin, begin + size, folder);
    file.unmap(const_cast<uchar*>(data));
}

ObjLoader::ObjLoader(const ObjTriangleMesh& mesh)
{
    KT_ASSERT(mesh.vertexCount >= 1 && mesh.triangleCount >= 1);
    if (mesh.vertexCount == 0 || mesh.triangleCount == 0 || !mesh.positions || !mesh.indices)
        return;
    positions.resize(mesh.vertexCount);
    normals.resize(mesh.normals ? mesh.vertexCount : 0);
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        positions[i] = Vector3 { mesh.positions[3 * i], mesh.positions[3 * i + 1], mesh.positions[3 * i + 2] };
        if (mesh.normals)
            normals[i] = Vector3 { mesh.normals[3 * i], mesh.normals[3 * i + 1], mesh.normals[3 * i + 2] };
    }
    meshes.emplace_back(mesh.triangleCount, mesh.indices);
    if (!mesh.normals)
        meshes.back().normalIndices.clear();
    ClampIndices();
    loaded = true;
}

ObjLoader::~ObjLoader() = default;

void ObjLoader::Configure(float scale, bool readMaterials, bool guessUnit, int xSource, int ySource, int zSource,
                          bool mirrorX, bool mirrorY, bool mirrorZ, bool simulationGroups)
{
    m_scale = scale;
    m_readMaterials = readMaterials;
    m_guessUnit = guessUnit;
    // A selector outside 0..2 keeps its own axis.
    const int sources[3] = { xSource, ySource, zSource };
    for (int i = 0; i < 3; ++i)
        m_source[i] = sources[i] >= 0 && sources[i] <= 2 ? sources[i] : i;
    m_mirror[0] = mirrorX;
    m_mirror[1] = mirrorY;
    m_mirror[2] = mirrorZ;
    m_simulationGroups = simulationGroups;
}

bool ObjLoader::OpenPath(const QString& path, QString& objPath)
{
    objPath = path;
    if (!LooksLikeZip(path))
        return true;
    objPath.clear();
    // A fresh private folder of our own: members never land beside the archive or in a folder
    // another file could already be waiting in.
    const QString root = PrivateTemporaryFolder();
    if (root.isEmpty())
        return false;
    auto unpacked = std::make_unique<QTemporaryDir>(root + QStringLiteral("/obj-XXXXXX"));
    if (!unpacked->isValid())
        return false;
    QStringList extracted;
    QString log;
    if (!UnzipFilesInto(path, unpacked->path(), extracted, log)) {
        ShowTypedMessageBox(tr("Failed to load the OBJ file. The archive could not be unpacked."), 2);
        return false;
    }
    for (const QString& member : extracted)
        if (GetFileExtension(member).compare(QLatin1String("obj"), Qt::CaseInsensitive) == 0)
            objPath = member;
    m_unpacked = std::move(unpacked);
    return true;
}

Vector3 ObjLoader::MapAxes(float x, float y, float z) const
{
    const float in[3] = { x, y, z };
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = m_mirror[i] ? -in[m_source[i]] : in[m_source[i]];
    return Vector3 { out[0], out[1], out[2] };
}

void ObjLoader::Report(int percent) const
{
    if (!m_simulationGroups && g_progressManager)
        g_progressManager->SetProgressText(tr("Loading OBJ"), percent);
}

bool ObjLoader::LoadText(const char* begin, const char* end, const QString& textFolder)
{
    loaded = false;
    Cursor in { begin, end };
    const std::size_t size = std::size_t(end - begin);
    QString currentMaterial;
    int currentRole = ObjSimNone;
    bool meshOpen = false;
    uint64_t statement = 0;

    while (true) {
        in.SkipSpace();
        if (in.AtEnd())
            break;
        if (statement++ % 200 == 0 && size > 0)
            Report(int(80.0 * double(in.Offset(begin)) / double(size)));
        const ObjKeyword keyword = ReadObjKeyword(in);
        switch (keyword) {
        case ObjKeyword::V:
        case ObjKeyword::VN: {
            float v[3] = { 1.0f, 0.0f, 0.0f };
            for (float& value : v)
                if (!in.ReadFloat(value))
                    break;
            if (keyword == ObjKeyword::V) {
                if (!m_guessUnit)
                    for (float& value : v)
                        value *= m_scale;
                positions.push_back(MapAxes(v[0], v[1], v[2]));
            } else {
                normals.push_back(MapAxes(v[0], v[1], v[2]));
            }
            break;
        }
        case ObjKeyword::VT: {
            float v[2] = { 1.0f, 0.0f };
            for (float& value : v)
                if (!in.ReadFloat(value))
                    break;
            texCoords.push_back(Vector2 { v[0], v[1] });
            break;
        }
        case ObjKeyword::F: {
            if (!meshOpen) {
                ObjMesh mesh;
                mesh.materialName = currentMaterial;
                if (m_simulationGroups)
                    mesh.simulationRole = currentRole;
                meshes.push_back(std::move(mesh));
                meshOpen = true;
            }
            ObjMesh& mesh = meshes.back();
            int corners = 0;
            while (true) {
                while (!in.AtEnd() && ObjText::IsBlank(in.Peek()))
                    ++in.at;
                if (in.AtEnd() || ObjText::IsLineEnd(in.Peek()))
                    break;
                const char* tokenBegin = in.at;
                while (!in.AtEnd() && !ObjText::IsSpace(in.Peek()))
                    ++in.at;
                long long v[3] = { 0, 0, 0 };
                bool hasTex = false, hasNormal = false;
                if (!ParseCorner(tokenBegin, in.at, v, hasTex, hasNormal)) {
                    // A word that is no corner ends the face; the rest of the line goes with it.
                    while (!in.AtEnd() && !ObjText::IsLineEnd(in.Peek()))
                        ++in.at;
                    break;
                }
                mesh.positionIndices.push_back(ToIndex(v[0], positions.size()));
                if (hasTex)
                    mesh.texCoordIndices.push_back(ToIndex(v[1], texCoords.size()));
                if (hasNormal)
                    mesh.normalIndices.push_back(ToIndex(v[2], normals.size()));
                ++corners;
            }
            mesh.faceSizes.push_back(corners);
            in.SkipLine();
            break;
        }
        case ObjKeyword::G:
            if (m_simulationGroups) {
                // The word begins with the blank after "g" and, when more follows, ends with the
                // blank after the name: " SIM_MESH" alone on the line is the only match.
                const char* tokenBegin = in.at;
                bool seenWord = false;
                while (!in.AtEnd() && !ObjText::IsLineEnd(in.Peek())) {
                    const char c = in.Peek();
                    ++in.at;
                    if (ObjText::IsBlank(c) && seenWord)
                        break;
                    if (!ObjText::IsBlank(c))
                        seenWord = true;
                }
                const QByteArray token = QByteArray(tokenBegin, qsizetype(in.at - tokenBegin)).toUpper();
                currentRole = token == " SIM_MESH" ? ObjSimMesh : (token == " SIM_BIND" ? ObjSimBind : ObjSimNone);
            }
            in.SkipLine();
            meshOpen = false;
            break;
        case ObjKeyword::Usemtl:
            currentMaterial = in.ReadLineText();
            meshOpen = false;
            break;
        case ObjKeyword::Mtllib:
            if (m_readMaterials) {
                const QString name = in.ReadLineText();
                // Libraries are found inside the OBJ's own folder only.
                const QString library = ResolveFileInsideFolder(name, textFolder);
                if (library.isEmpty())
                    materialLibrary.loaded = false;
                else
                    materialLibrary.Load(library);
            } else {
                in.SkipLine();
            }
            break;
        case ObjKeyword::LineEnd:
            break;
        default:
            in.SkipLine();
            break;
        }
    }

    if (meshes.empty()) {
        ShowTypedMessageBox(tr("No Object data found. Please check the OBJ file."), 2);
        return false;
    }
    bool warnedTexCoords = false;
    for (ObjMesh& mesh : meshes) {
        if (mesh.positionIndices.empty()) {
            ShowTypedMessageBox(tr("Failed to load the OBJ file. No position data found."), 2);
            return false;
        }
        if (!mesh.texCoordIndices.empty() && mesh.texCoordIndices.size() != mesh.positionIndices.size()) {
            if (!warnedTexCoords)
                ShowTypedMessageBox(
                    tr("Mismatched position and TEXCOORD indexes. Some texture images may not load properly."), 2);
            warnedTexCoords = true;
            mesh.texCoordIndices.clear();
        }
        // Normals given for some corners only cannot be paired with the corners: dropped.
        if (!mesh.normalIndices.empty() && mesh.normalIndices.size() != mesh.positionIndices.size())
            mesh.normalIndices.clear();
    }
    if (materialLibrary.loaded)
        for (ObjMesh& mesh : meshes) {
            mesh.materialIndex = -1;
            for (std::size_t i = 0; i < materialLibrary.materials.size(); ++i)
                if (materialLibrary.materials[i].name == mesh.materialName) {
                    mesh.materialIndex = int(i);
                    break;
                }
        }
    loaded = true;
    Report(80);

    const bool evenAxes = (m_source[0] == 0 && m_source[1] == 1 && m_source[2] == 2)
                          || (m_source[0] != 0 && m_source[1] != 1 && m_source[2] != 2);
    const bool reflect = !evenAxes != (m_mirror[0] != (m_mirror[1] != m_mirror[2]));
    if (reflect)
        for (ObjMesh& mesh : meshes) {
            std::size_t offset = 0;
            for (const int faceSize : mesh.faceSizes) {
                const std::size_t count = std::size_t(std::max(faceSize, 0));
                std::reverse(mesh.positionIndices.begin() + qsizetype(offset),
                             mesh.positionIndices.begin() + qsizetype(offset + count));
                if (!mesh.texCoordIndices.empty())
                    std::reverse(mesh.texCoordIndices.begin() + qsizetype(offset),
                                 mesh.texCoordIndices.begin() + qsizetype(offset + count));
                if (!mesh.normalIndices.empty())
                    std::reverse(mesh.normalIndices.begin() + qsizetype(offset),
                                 mesh.normalIndices.begin() + qsizetype(offset + count));
                offset += count;
            }
        }

    if (m_guessUnit && !positions.empty()) {
        Vector3 low = positions.front(), high = positions.front();
        for (const Vector3& p : positions) {
            low.x = std::min(low.x, p.x);
            low.y = std::min(low.y, p.y);
            low.z = std::min(low.z, p.z);
            high.x = std::max(high.x, p.x);
            high.y = std::max(high.y, p.y);
            high.z = std::max(high.z, p.z);
        }
        const float extent = std::max({ high.x - low.x, high.y - low.y, high.z - low.z });
        const float factor = GuessObjUnitFactor(extent);
        if (factor != 1.0f)
            for (Vector3& p : positions) {
                p.x *= factor;
                p.y *= factor;
                p.z *= factor;
            }
    }
    ClampIndices();
    Report(85);
    return true;
}

bool ObjLoader::TriangulateAll()
{
    for (ObjMesh& mesh : meshes)
        if (!mesh.Triangulate())
            return false;
    return true;
}

uint32_t ObjLoader::CountFaces(bool simulationMeshesOnly) const
{
    uint64_t count = 0;
    for (const ObjMesh& mesh : meshes)
        if (!simulationMeshesOnly || mesh.simulationRole == ObjSimMesh)
            count += mesh.faceSizes.size();
    return uint32_t(std::min<uint64_t>(count, std::numeric_limits<uint32_t>::max()));
}

uint32_t ObjLoader::CountTriangles(bool simulationMeshesOnly) const
{
    uint64_t count = 0;
    for (const ObjMesh& mesh : meshes)
        if (!simulationMeshesOnly || mesh.simulationRole == ObjSimMesh)
            count += mesh.TriangleCount();
    return uint32_t(std::min<uint64_t>(count, std::numeric_limits<uint32_t>::max()));
}

void ObjLoader::ClampIndices()
{
    const auto clamp = [](std::vector<int>& indices, std::size_t size) {
        for (int& index : indices)
            if (static_cast<std::size_t>(static_cast<unsigned>(index)) >= size)
                index = 0;
    };
    for (ObjMesh& mesh : meshes) {
        clamp(mesh.positionIndices, positions.size());
        clamp(mesh.normalIndices, normals.size());
        clamp(mesh.texCoordIndices, texCoords.size());
    }
}

} // namespace Tessaly
