#pragma once
// Wavefront OBJ meshes, read from a file or from an OBJ inside a zip archive, for avatar bodies,
// scene props, trims and curved patterns. All reading happens in the constructor; callers test
// loaded and then read the public results.

#include "Common/Vector.h"
#include "Exchange/MtlLoader.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace Tessaly {

// Which meshes a button's cloth simulates: the groups " SIM_MESH" and " SIM_BIND".
enum ObjSimRole : int
{
    ObjSimMesh = 0,
    ObjSimBind = 1,
    ObjSimNone = 2,
};

class ObjMesh
{
public:
    ObjMesh() = default;
    // n triangles from 3n corner indices, used for positions and normals alike.
    ObjMesh(uint32_t triangleCount, const int* cornerIndices);
    ObjMesh(const ObjMesh&) = default;
    ObjMesh& operator=(const ObjMesh&) = default;
    virtual ~ObjMesh() = default;

    // Fans every face into triangles, dropping points, lines and triangles with a repeated
    // position; false, and nothing changed, for a mesh without positions.
    bool Triangulate();
    uint32_t TriangleCount() const;

    QString materialName;
    int materialIndex = -1;
    std::vector<int> faceSizes;
    std::vector<int> positionIndices;
    std::vector<int> normalIndices;
    std::vector<int> texCoordIndices;
    int simulationRole = ObjSimNone;
};

// A triangle mesh in memory, wrapped so that code written for OBJ files takes it too.
struct ObjTriangleMesh
{
    uint32_t vertexCount = 0;
    const float* positions = nullptr; // 3 per vertex
    const float* normals = nullptr; // 3 per vertex
    uint32_t triangleCount = 0;
    const int* indices = nullptr; // 3 per triangle
};

class ObjLoader
{
public:
    // xSource, ySource, zSource pick the file coordinate (0 x, 1 y, 2 z) for each program axis;
    // the mirrors negate a program axis afterwards. With guessUnit the scale is replaced by a
    // factor chosen from the model's size. simulationGroups reads the " SIM_MESH"/" SIM_BIND"
    // groups and reports no progress.
    ObjLoader(const QString& path, float scale, bool readMaterials, bool guessUnit, int xSource, int ySource,
              int zSource, bool mirrorX, bool mirrorY, bool mirrorZ, bool simulationGroups);
    explicit ObjLoader(const ObjTriangleMesh& mesh);
    virtual ~ObjLoader();
    ObjLoader(const ObjLoader&) = delete;
    ObjLoader& operator=(const ObjLoader&) = delete;

    // Reads OBJ text already in memory; the MTL libraries it names are looked for in folder.
    bool LoadText(const char* begin, const char* end, const QString& folder);

    bool TriangulateAll();
    // Faces of all meshes, or of the simulated ones (role 0) only.
    uint32_t CountFaces(bool simulationMeshesOnly) const;
    // Triangles the faces fan into, over all meshes or the simulated ones only.
    uint32_t CountTriangles(bool simulationMeshesOnly) const;
    // Every index outside its array becomes 0.
    void ClampIndices();
    const ObjMesh& Mesh(std::size_t index) const { return meshes.at(index); }

    // The folder the OBJ was read from (for a zip, the private folder it was unpacked into, which
    // lives as long as this loader): map and library names resolve inside it.
    QString folder;

    bool loaded = false;
    MtlLoader materialLibrary;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> texCoords;
    std::vector<ObjMesh> meshes;

private:
    void Configure(float scale, bool readMaterials, bool guessUnit, int xSource, int ySource, int zSource,
                   bool mirrorX, bool mirrorY, bool mirrorZ, bool simulationGroups);
    bool OpenPath(const QString& path, QString& objPath);
    Vector3 MapAxes(float x, float y, float z) const;
    void Report(int percent) const;

    float m_scale = 1.0f;
    bool m_readMaterials = true;
    bool m_guessUnit = false;
    int m_source[3] = { 0, 1, 2 };
    bool m_mirror[3] = { false, false, false };
    bool m_simulationGroups = false;
    // The private folder a zip archive was unpacked into; removed with the loader.
    std::unique_ptr<QTemporaryDir> m_unpacked;
};

// The factor that brings a model whose largest extent is extent to millimetres, or 1.
float GuessObjUnitFactor(float extent);

} // namespace Tessaly
