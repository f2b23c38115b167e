#pragma once
// The geometry of the 3D exports taken from the scene's render shapes, and the OBJ and MTL text
// written from it. One record per exported shape: positions in scene space (placed by the shape's
// node unless a controller drives them), normals, texture coordinates and one face group per
// material mesh, all corners numbering positions, normals and texture coordinates alike.

#include "Common/ExportOptions.h"
#include "Common/Vector.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace Tessaly {

class MatShape;
class Material;

struct ExportFaceGroup
{
    Material* material = nullptr;
    // Three corners per triangle, indices into the shape's arrays.
    std::vector<uint32_t> corners;
};

struct ExportShape
{
    QString name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> texCoords;
    std::vector<ExportFaceGroup> groups;
    // A garment piece (a pattern's render shape) or a print overlay.
    bool pattern = false;
    bool printOverlay = false;
    bool skin = false;
};

// The shape as it stands now; every index that points past its arrays is dropped with its triangle.
ExportShape BuildExportShape(const MatShape& shape);
std::vector<ExportShape> BuildExportShapes(const std::vector<MatShape*>& shapes);

// The OBJ text: header, "mtllib", then each shape's lines (or, with a weld mode other than 0 or a
// single object, all "v" lines, then "vn", "vt" and the faces), every corner "v/vt/vn".
QByteArray ObjFileText(const QString& mtlFileName, const std::vector<ExportShape>& shapes,
                       const ExportOptions& options);
// Distinct materials of the shapes, in the order of first use.
std::vector<Material*> CollectShapeMaterials(const std::vector<ExportShape>& shapes);
// The MTL text; the pictures the maps name are added to textures.
QByteArray MtlFileText(const std::vector<Material*>& materials, std::set<QString>& textures,
                       const ExportOptions& options);

// coat.obj and frame index 9 give coat_0000010.obj.
QString ObjSequenceFramePath(const QString& path, int frameIndex);
// coat.mtl and colourway 2 give coat_2.mtl beside it.
QString MtlColorwayPath(const QString& mtlPath, int colorway);

} // namespace Tessaly
