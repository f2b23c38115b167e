#include "Exchange/FBXWriter.h"

#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/SaveFile.h"
#include "Ingredient/Material.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Tessaly {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FBXWriter", text);
}

void progress(const char* text, std::size_t i, std::size_t n)
{
    if (g_progressManager && n > 0)
        g_progressManager->SetProgressText(tr(text), int(std::min<std::size_t>(100, 100 * i / n)));
}

double unitScaleFactor(int lengthUnit)
{
    switch (lengthUnit) {
    case 0:
        return 100.0;
    case 1:
        return 30.48;
    case 2:
        return 2.54;
    case 4:
        return 0.1;
    default:
        return 1.0;
    }
}

void colourProperty(FbxRecord& list, const QByteArray& key, const float* rgb)
{
    list.Property(key, "Color", "", "A").Double(rgb[0]).Double(rgb[1]).Double(rgb[2]);
}

void numberProperty(FbxRecord& list, const QByteArray& key, double value)
{
    list.Property(key, "Number", "", "A").Double(value);
}

void intProperty(FbxRecord& list, const QByteArray& key, int value)
{
    list.Property(key, "int", "Integer", "").Int(value);
}

void connect(FbxRecord& connections, int64_t child, int64_t parent)
{
    connections.Child("C").String("OO").Long(child).Long(parent);
}

} // namespace

FBXWriter::FBXWriter(const QString& path, const ExportOptions& options, bool reuse)
    : exportScale(options.scale)
    , reuseScene(reuse)
    , outputPath(path)
    , m_options(options)
{
}

bool FBXWriter::Open(int lengthUnit)
{
    // Writing into a scene read from another FBX file needs the FBX SDK's scene; ours always
    // writes a new scene.
    if (reuseScene || outputPath.isEmpty() || !QFileInfo(QFileInfo(outputPath).path()).isDir()) {
        ok = false;
        return false;
    }
    FbxRecord header("FBXHeaderExtension");
    header.Child("FBXHeaderVersion").Int(1003);
    header.Child("FBXVersion").Int(7400);
    header.Child("Creator").String("Tessalyne");
    m_top.push_back(header);
    SetAxisAndUnit(lengthUnit);
    return ok;
}

void FBXWriter::SetAxisAndUnit(int lengthUnit)
{
    FbxRecord settings("GlobalSettings");
    settings.Child("Version").Int(1000);
    FbxRecord& list = settings.Child("Properties70");
    intProperty(list, "UpAxis", 1);
    intProperty(list, "UpAxisSign", 1);
    intProperty(list, "FrontAxis", 2);
    intProperty(list, "FrontAxisSign", 1);
    intProperty(list, "CoordAxis", 0);
    intProperty(list, "CoordAxisSign", 1);
    intProperty(list, "OriginalUpAxis", 1);
    intProperty(list, "OriginalUpAxisSign", 1);
    list.Property("UnitScaleFactor", "double", "Number", "").Double(unitScaleFactor(lengthUnit));
    list.Property("OriginalUnitScaleFactor", "double", "Number", "").Double(unitScaleFactor(lengthUnit));
    m_top.push_back(settings);
}

int64_t FBXWriter::MaterialId(const Material* material)
{
    const auto found = m_materialIds.find(material);
    if (found != m_materialIds.end())
        return found->second;
    const int64_t id = m_nextId++;
    m_materialIds[material] = id;
    static const float grey[3] = { 0.8f, 0.8f, 0.8f };
    static const float black[3] = { 0.0f, 0.0f, 0.0f };
    const QByteArray name = (material ? material->name.toUtf8() : QByteArray("Default")) + "_Material";
    FbxRecord& record = m_objects.Child("Material").Long(id).String(FbxObjectName(name, "Material")).String("");
    record.Child("Version").Int(102);
    record.Child("ShadingModel").String("phong");
    record.Child("MultiLayer").Int(0);
    FbxRecord& list = record.Child("Properties70");
    colourProperty(list, "AmbientColor", material ? material->frontAmbient : black);
    colourProperty(list, "DiffuseColor", material ? material->frontDiffuse : grey);
    colourProperty(list, "SpecularColor", material ? material->frontSpecular : black);
    colourProperty(list, "EmissiveColor", material ? material->frontEmission : black);
    numberProperty(list, "Shininess", material ? material->frontShininess : 5.0);
    numberProperty(list, "ShininessExponent", material ? material->frontShininess : 5.0);
    numberProperty(list, "Opacity", material ? material->frontDiffuse[3] : 1.0);
    numberProperty(list, "TransparencyFactor", material ? 1.0 - material->frontDiffuse[3] : 0.0);
    const QString texture = material && !material->textures.empty() ? material->GetTexturePath() : QString();
    if (!texture.isEmpty()) {
        const int64_t textureId = m_nextId++;
        FbxRecord& file = m_objects.Child("Texture")
                              .Long(textureId)
                              .String(FbxObjectName(name + "_Texture", "Texture"))
                              .String("");
        file.Child("Type").String("TextureVideoClip");
        file.Child("Version").Int(202);
        file.Child("TextureName").String(FbxObjectName(name + "_Texture", "Texture"));
        file.Child("FileName").String(texture.toUtf8());
        file.Child("RelativeFilename").String(QFileInfo(texture).fileName().toUtf8());
        m_connections.Child("C").String("OP").Long(textureId).Long(id).String("DiffuseColor");
    }
    return id;
}

void FBXWriter::AddMeshNode(const QByteArray& name, const std::vector<const ExportShape*>& shapes,
                            const QString& uvSetName)
{
    const bool mirror = m_options.MirrorsWinding();
    std::vector<double> vertices, normals, uvs;
    std::vector<int32_t> polygonIndices, uvIndices, materialIndices;
    std::vector<const Material*> materials;
    bool withUV = false;
    int32_t vertexBase = 0, uvBase = 0;
    for (const ExportShape* shape : shapes) {
        for (const Vector3& p : shape->positions) {
            const float in[3] = { p.x, p.y, p.z };
            float out[3];
            m_options.MapPosition(in, out);
            vertices.insert(vertices.end(), { out[0], out[1], out[2] });
        }
        withUV = withUV || !shape->texCoords.empty();
        for (const Vector2& t : shape->texCoords)
            uvs.insert(uvs.end(), { t.x, t.y });
        for (const ExportFaceGroup& group : shape->groups) {
            const auto found = std::find(materials.begin(), materials.end(), group.material);
            const int32_t materialIndex = int32_t(found - materials.begin());
            if (found == materials.end())
                materials.push_back(group.material);
            for (std::size_t t = 0; t + 2 < group.corners.size(); t += 3) {
                uint32_t c[3] = { group.corners[t], group.corners[t + 1], group.corners[t + 2] };
                if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
                    continue;
                if (mirror)
                    std::swap(c[0], c[2]);
                for (int k = 0; k < 3; ++k) {
                    const int32_t index = vertexBase + int32_t(c[k]);
                    polygonIndices.push_back(k == 2 ? ~index : index);
                    float n[3] = { 0.0f, 0.0f, 1.0f };
                    if (c[k] < shape->normals.size()) {
                        const float in[3] = { shape->normals[c[k]].x, shape->normals[c[k]].y,
                                              shape->normals[c[k]].z };
                        m_options.MapDirection(in, n);
                    }
                    normals.insert(normals.end(), { n[0], n[1], n[2] });
                    uvIndices.push_back(c[k] < shape->texCoords.size() ? uvBase + int32_t(c[k]) : 0);
                }
                materialIndices.push_back(materialIndex);
            }
        }
        vertexBase += int32_t(shape->positions.size());
        uvBase += int32_t(shape->texCoords.size());
    }
    if (uvs.empty())
        uvs = { 0.0, 0.0 };

    const int64_t geometryId = m_nextId++;
    const int64_t modelId = m_nextId++;
    FbxRecord& geometry = m_objects.Child("Geometry").Long(geometryId).String(FbxObjectName(name, "Geometry")).String(
        "Mesh");
    geometry.Child("Vertices").Doubles(vertices);
    geometry.Child("PolygonVertexIndex").Ints(polygonIndices);
    geometry.Child("GeometryVersion").Int(124);
    FbxRecord& normalElement = geometry.Child("LayerElementNormal").Int(0);
    normalElement.Child("Version").Int(101);
    normalElement.Child("Name").String("");
    normalElement.Child("MappingInformationType").String("ByPolygonVertex");
    normalElement.Child("ReferenceInformationType").String("Direct");
    normalElement.Child("Normals").Doubles(normals);
    if (withUV) {
        FbxRecord& uvElement = geometry.Child("LayerElementUV").Int(0);
        uvElement.Child("Version").Int(101);
        uvElement.Child("Name").String(uvSetName.toUtf8());
        uvElement.Child("MappingInformationType").String("ByPolygonVertex");
        uvElement.Child("ReferenceInformationType").String("IndexToDirect");
        uvElement.Child("UV").Doubles(uvs);
        uvElement.Child("UVIndex").Ints(uvIndices);
    }
    FbxRecord& materialElement = geometry.Child("LayerElementMaterial").Int(0);
    materialElement.Child("Version").Int(101);
    materialElement.Child("Name").String("");
    materialElement.Child("MappingInformationType").String("ByPolygon");
    materialElement.Child("ReferenceInformationType").String("IndexToDirect");
    materialElement.Child("Materials").Ints(materialIndices);
    FbxRecord& layer = geometry.Child("Layer").Int(0);
    layer.Child("Version").Int(100);
    const auto layerEntry = [&layer](const QByteArray& type) {
        FbxRecord& entry = layer.Child("LayerElement");
        entry.Child("Type").String(type);
        entry.Child("TypedIndex").Int(0);
    };
    layerEntry("LayerElementNormal");
    if (withUV)
        layerEntry("LayerElementUV");
    layerEntry("LayerElementMaterial");

    FbxRecord& model = m_objects.Child("Model").Long(modelId).String(FbxObjectName(name, "Model")).String("Mesh");
    model.Child("Version").Int(232);
    model.Child("Properties70");
    model.Child("Shading").Bool(true);
    model.Child("Culling").String("CullingOff");

    connect(m_connections, modelId, 0);
    connect(m_connections, geometryId, modelId);
    for (const Material* material : materials)
        connect(m_connections, MaterialId(material), modelId);
    nodeNames.append(QString::fromUtf8(name));
}

void FBXWriter::ExportObjects(const std::vector<ExportShape>& shapes)
{
    if (!ok)
        return;
    std::vector<const ExportShape*> cloth, skins;
    for (const ExportShape& shape : shapes) {
        if (shape.pattern || shape.printOverlay)
            cloth.push_back(&shape);
        else
            skins.push_back(&shape);
    }
    if (m_options.singleObject) {
        if (!cloth.empty()) {
            for (std::size_t i = 0; i < cloth.size(); ++i)
                progress("Export Cloth Vertex", i, cloth.size());
            AddMeshNode(QFileInfo(outputPath).completeBaseName().toUtf8(), cloth, cloth.front()->name + "_Material");
        }
    } else {
        for (std::size_t i = 0; i < cloth.size(); ++i) {
            progress("Export Mesh Vertex Point", i, cloth.size());
            AddMeshNode(cloth[i]->name.toUtf8(), { cloth[i] }, cloth[i]->name + "_Material");
        }
    }
    for (std::size_t i = 0; i < skins.size(); ++i) {
        progress("Export Avatar Skin", i, skins.size());
        AddMeshNode(skins[i]->name.toUtf8(), { skins[i] }, skins[i]->name + "_Material");
    }
}

bool FBXWriter::AddVertexCache(const QString& cachePath)
{
    if (!QFileInfo::exists(cachePath)) {
        ShowTypedMessageBox(tr("Vertex Cache Animation file does not exist."), 2);
        return false;
    }
    ShowTypedMessageBox(tr("The vertex cache could not be linked into the FBX file. The FBX file is written "
                           "without it."),
                        2);
    return false;
}

bool FBXWriter::Export()
{
    if (!ok)
        return false;
    std::vector<FbxRecord> top = m_top;
    top.push_back(m_objects);
    top.push_back(m_connections);
    if (!SaveFileContents(outputPath, FbxBinaryFile(top)))
        ok = false;
    return ok;
}

} // namespace Tessaly
