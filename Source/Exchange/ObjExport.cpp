#include "Exchange/ObjExport.h"

#include "Common/FilePath.h"
#include "Ingredient/Material.h"
#include "Ingredient/Transformer.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tessaly {

namespace {

// "%f" whatever the locale.
void appendFloat(QByteArray& out, float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), double(value), std::chars_format::fixed, 6);
    out.append(buffer, qsizetype(result.ptr - buffer));
}

void appendLine(QByteArray& out, const char* key, const float* values, int count)
{
    out += key;
    for (int i = 0; i < count; ++i) {
        out += ' ';
        appendFloat(out, values[i]);
    }
    out += '\n';
}

Vector3 transformed(const Matrix4& m, const float* p)
{
    return { m(0, 0) * p[0] + m(0, 1) * p[1] + m(0, 2) * p[2] + m(0, 3),
             m(1, 0) * p[0] + m(1, 1) * p[1] + m(1, 2) * p[2] + m(1, 3),
             m(2, 0) * p[0] + m(2, 1) * p[1] + m(2, 2) * p[2] + m(2, 3) };
}

Vector3 rotated(const Matrix4& m, const float* n)
{
    return { m(0, 0) * n[0] + m(0, 1) * n[1] + m(0, 2) * n[2], m(1, 0) * n[0] + m(1, 1) * n[1] + m(1, 2) * n[2],
             m(2, 0) * n[0] + m(2, 1) * n[1] + m(2, 2) * n[2] };
}

struct Bases
{
    uint32_t v = 0, vn = 0, vt = 0;
};

void writePositions(QByteArray& out, const ExportShape& shape, const ExportOptions& options)
{
    for (const Vector3& p : shape.positions) {
        const float in[3] = { p.x, p.y, p.z };
        float mapped[3];
        options.MapPosition(in, mapped);
        appendLine(out, "v", mapped, 3);
    }
}

void writeNormals(QByteArray& out, const ExportShape& shape, const ExportOptions& options)
{
    for (const Vector3& n : shape.normals) {
        float in[3] = { n.x, n.y, n.z };
        const float length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
        if (length < 0.00001f) {
            in[0] = 1.0f;
            in[1] = in[2] = 0.0f;
        } else {
            for (float& value : in)
                value /= length;
        }
        float mapped[3];
        options.MapDirection(in, mapped);
        appendLine(out, "vn", mapped, 3);
    }
}

void writeTexCoords(QByteArray& out, const ExportShape& shape)
{
    for (const Vector2& t : shape.texCoords) {
        const float values[2] = { t.x, t.y };
        appendLine(out, "vt", values, 2);
    }
}

void writeFaces(QByteArray& out, const ExportShape& shape, const Bases& bases, const ExportOptions& options)
{
    const bool mirror = options.MirrorsWinding();
    const bool withTex = !shape.texCoords.empty();
    const bool withNormals = !shape.normals.empty();
    for (std::size_t g = 0; g < shape.groups.size(); ++g) {
        const ExportFaceGroup& group = shape.groups[g];
        if (!options.singleObject && !shape.printOverlay)
            out += "g " + shape.name.toLocal8Bit() + QByteArray::number(qulonglong(g)) + '\n';
        out += "s " + QByteArray::number(qulonglong(g + 1)) + '\n';
        out += "usemtl " + (group.material ? group.material->name.toLocal8Bit() : QByteArray("default")) + '\n';
        for (std::size_t t = 0; t + 2 < group.corners.size(); t += 3) {
            uint32_t c[3] = { group.corners[t], group.corners[t + 1], group.corners[t + 2] };
            if (options.dropDegenerateFaces && (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]))
                continue;
            if (mirror)
                std::swap(c[0], c[2]);
            out += 'f';
            for (const uint32_t corner : c) {
                out += ' ' + QByteArray::number(bases.v + corner + 1);
                if (withTex)
                    out += '/' + QByteArray::number(bases.vt + corner + 1);
                else if (withNormals)
                    out += '/';
                if (withNormals)
                    out += '/' + QByteArray::number(bases.vn + corner + 1);
            }
            out += '\n';
        }
    }
}

} // namespace

ExportShape BuildExportShape(const MatShape& matShape)
{
    ExportShape out;
    out.name = matShape.name;
    const Shape* shape = matShape.shape;
    if (!shape)
        return out;
    out.pattern = shape->GetPattern() != nullptr;
    out.skin = !out.pattern && shape->driver != nullptr;
    // Shapes a controller drives are in scene space already; the others are placed by their node.
    Matrix4 place;
    if (!shape->driver && matShape.sceneParent)
        place = matShape.sceneParent->worldMatrix;
    const uint32_t vertexCount = shape->GetCurrentVertexCount();
    const float* vertices = shape->GetCurrentVertices();
    if (!vertices)
        return out;
    out.positions.reserve(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        out.positions.push_back(transformed(place, vertices + 3 * std::size_t(i)));
    const float* normals = shape->GetNormals();
    if (normals && shape->GetNormalCount() >= vertexCount) {
        out.normals.reserve(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i)
            out.normals.push_back(rotated(place, normals + 3 * std::size_t(i)));
    }
    if (shape->GetTexCoordSourceCount() > 0 && shape->GetTexCoords(0) && shape->GetTexCoordCount(0) >= vertexCount) {
        const float* uv = shape->GetTexCoords(0);
        out.texCoords.reserve(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i)
            out.texCoords.push_back(Vector2 { uv[2 * std::size_t(i)], uv[2 * std::size_t(i) + 1] });
    }
    for (const MatMesh* mesh : matShape.meshes) {
        if (!mesh || !mesh->renderSource || mesh->renderSource->primitiveKind != 4)
            continue;
        if (mesh->meshKind == 2)
            out.printOverlay = true;
        ExportFaceGroup group;
        group.material = mesh->material;
        const std::vector<uint32_t>& indices = mesh->renderSource->positionIndices;
        const std::size_t count = std::min<std::size_t>(indices.size(), mesh->renderSource->indexCount) / 3 * 3;
        group.corners.reserve(count);
        for (std::size_t t = 0; t < count; t += 3)
            if (indices[t] < vertexCount && indices[t + 1] < vertexCount && indices[t + 2] < vertexCount)
                group.corners.insert(group.corners.end(), indices.begin() + qsizetype(t),
                                     indices.begin() + qsizetype(t + 3));
        out.groups.push_back(std::move(group));
    }
    return out;
}

std::vector<ExportShape> BuildExportShapes(const std::vector<MatShape*>& shapes)
{
    std::vector<ExportShape> out;
    // One record per entry, empty for a missing shape, so callers can pair them up.
    for (const MatShape* shape : shapes)
        out.push_back(shape ? BuildExportShape(*shape) : ExportShape());
    return out;
}

QByteArray ObjFileText(const QString& mtlFileName, const std::vector<ExportShape>& shapes,
                       const ExportOptions& options)
{
    QByteArray out;
    out += "# OBJ Exporter v1.2 by Tessalyne at Kizline Inc.\n";
    out += "mtllib " + mtlFileName.toLocal8Bit() + '\n';
    std::vector<Bases> bases(shapes.size());
    Bases running;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        bases[i] = running;
        running.v += uint32_t(shapes[i].positions.size());
        running.vn += uint32_t(shapes[i].normals.size());
        running.vt += uint32_t(shapes[i].texCoords.size());
    }
    const bool separated = options.weldMode != WeldNone || options.singleObject;
    if (separated) {
        for (const ExportShape& shape : shapes)
            writePositions(out, shape, options);
        for (const ExportShape& shape : shapes)
            writeNormals(out, shape, options);
        for (const ExportShape& shape : shapes)
            writeTexCoords(out, shape);
        for (std::size_t i = 0; i < shapes.size(); ++i)
            writeFaces(out, shapes[i], bases[i], options);
    } else {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            writePositions(out, shapes[i], options);
            writeNormals(out, shapes[i], options);
            writeTexCoords(out, shapes[i]);
            writeFaces(out, shapes[i], bases[i], options);
        }
    }
    return out;
}

std::vector<Material*> CollectShapeMaterials(const std::vector<ExportShape>& shapes)
{
    std::vector<Material*> out;
    std::set<Material*> seen;
    for (const ExportShape& shape : shapes)
        for (const ExportFaceGroup& group : shape.groups)
            if (group.material && seen.insert(group.material).second)
                out.push_back(group.material);
    return out;
}

QByteArray MtlFileText(const std::vector<Material*>& materials, std::set<QString>& textures,
                       const ExportOptions& options)
{
    QByteArray out = "# MTL Exporter v1.0 by Tessalyne at Kizline Inc.\n";
    MtlExportOptions mtl;
    mtl.omitAmbient = options.modoOnly;
    mtl.combinedDiffuse = options.combinedDiffuse;
    mtl.exportNormalMap = options.bumpMaps;
    mtl.fileNamesOnly = options.compress;
    mtl.specularFromTextures = options.mergedSpecularMap;
    mtl.alphaFromTextures = options.mergedOpacityMap;
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory)
        return out;
    for (const Material* material : materials)
        if (material)
            material->WriteMtl(memory, textures, mtl);
    std::fclose(memory);
    out.append(buffer, qsizetype(size));
    std::free(buffer);
    return out;
}

QString ObjSequenceFramePath(const QString& path, int frameIndex)
{
    const QString suffix = QStringLiteral("_") + QStringLiteral("%1").arg(frameIndex + 1, 7, 10, QLatin1Char('0'));
    if (path.size() < 4)
        return path + suffix;
    return path.left(path.size() - 4) + suffix + path.right(4);
}

QString MtlColorwayPath(const QString& mtlPath, int colorway)
{
    const QFileInfo info(mtlPath);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return info.path() + QLatin1Char('/') + (dot < 0 ? name : name.left(dot)) + QLatin1Char('_')
           + QString::number(colorway) + QStringLiteral(".mtl");
}

} // namespace Tessaly
