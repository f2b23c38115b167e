#pragma once
// The FBX export: the garment (its pieces merged into one node named after the file, or one node
// per piece) and the avatar skins, each a mesh node with its normals, a "<shape>_Material" UV set
// and Phong materials named "<material>_Material", written as binary FBX 7.4 in the Y-up,
// right-handed axis system with the unit of the length preference.

#include "Common/ExportOptions.h"
#include "Exchange/FbxRecords.h"
#include "Exchange/ObjExport.h"

#include <QString>

#include <map>
#include <vector>

namespace Tessaly {

class Material;

class FBXWriter
{
public:
    FBXWriter(const QString& outputPath, const ExportOptions& options, bool reuseScene);

    // Prepares the scene; false when the output cannot be written (ok false then).
    bool Open(int lengthUnit);
    // Length units: 0 metre, 1 foot, 2 inch, 3 centimetre, 4 millimetre; others keep centimetres.
    void SetAxisAndUnit(int lengthUnit);
    void ExportObjects(const std::vector<ExportShape>& shapes);
    // Links a vertex cache into the garment node. This writer cannot write cache links: a missing
    // file gets its message, an existing one is reported as not linked; false either way.
    bool AddVertexCache(const QString& cachePath);
    // Writes the file (temporary file renamed into place); clears ok on failure.
    bool Export();

    bool ok = true;
    float exportScale = 1.0f;
    bool reuseScene = false;
    QString outputPath;
    // Names of the nodes written, in order.
    QStringList nodeNames;

private:
    struct MeshNode;
    void AddMeshNode(const QByteArray& name, const std::vector<const ExportShape*>& shapes, const QString& uvSetName);
    int64_t MaterialId(const Material* material);

    ExportOptions m_options;
    std::vector<FbxRecord> m_top;
    FbxRecord m_objects { "Objects" };
    FbxRecord m_connections { "Connections" };
    std::map<const Material*, int64_t> m_materialIds;
    int64_t m_nextId = 1000000;
};

} // namespace Tessaly
