#include "Common/ColladaLoader/ColladaLoader.h"

#include "Common/ColladaLoader/ColladaEffects.h"

#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/VectorMath.h"

#include <dae.h>
#include <dae/daeErrorHandler.h>
#include <dae/daeUtils.h>
#include <dom/domCOLLADA.h>
#include <dom/domConstants.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Tessaly {

using namespace ColladaDOM141;

namespace {

ColladaLoader::SceneBuilder& Builder()
{
    static ColladaLoader::SceneBuilder builder;
    return builder;
}

// Bounds that keep a hostile document from taking the machine: instancing can multiply nodes.
constexpr size_t kMaxNodes = 200000;
constexpr int kMaxDepth = 256;
constexpr size_t kMaxInfluencesPerVertex = 64;

// The DOM reports parse problems through this; they are collected instead of printed.
class CollectingErrorHandler : public daeErrorHandler
{
public:
    void handleError(daeString message) override { messages << QString::fromUtf8(message).trimmed(); }
    void handleWarning(daeString) override { }
    QStringList messages;
};

class Reader
{
public:
    Reader(ColladaScene& scene, const ColladaLoader& loader)
        : scene(scene)
        , loader(loader)
    { }

    void ReadAll(domCOLLADA& document, domVisual_scene& visual);

    // Empty until a check fails; the text names what was wrong.
    QString failure;

private:
    float Length(double value) const { return float(value) * scene.unitScale * 1000.0f; }
    void Log(const QString& line) { scene.log << line; }
    Matrix4 RowMajorMatrix(const domListOfFloats& values, size_t first) const;

    void ReadMaterials(domCOLLADA& document);
    void ReadGeometries(domCOLLADA& document);
    void ReadGeometry(domGeometry& geometry);
    void ReadSkins(domCOLLADA& document);
    void ReadSkin(domController& controller, domSkin& skin);
    int32_t ReadNode(domNode& node, int32_t parent, int depth, std::set<const domNode*>& path);
    void ReadInstances(domNode& node, int32_t index);
    std::vector<ColladaMaterialBinding> ReadBindings(const domBind_materialRef& binding);

    ColladaScene& scene;
    const ColladaLoader& loader;
    std::map<const daeElement*, int32_t> materialIndex;
    std::map<const daeElement*, int32_t> geometryIndex;
    std::map<const daeElement*, int32_t> skinIndex;
    // The node made last for each node element.
    std::map<const daeElement*, int32_t> nodeIndex;
    std::vector<std::pair<domNode*, int32_t>> placed;
};

Matrix4 Reader::RowMajorMatrix(const domListOfFloats& values, size_t first) const
{
    Matrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[4 * c + r] = float(values[first + size_t(4 * r + c)]);
    m.m[12] = Length(values[first + 3]);
    m.m[13] = Length(values[first + 7]);
    m.m[14] = Length(values[first + 11]);
    return m;
}

void Reader::ReadMaterials(domCOLLADA& document)
{
    loader.ReportProgress(QStringLiteral("Loading Materials"), 40);
    for (size_t l = 0; l < document.getLibrary_materials_array().getCount(); ++l) {
        domLibrary_materials* library = document.getLibrary_materials_array()[l];
        const size_t n = library->getMaterial_array().getCount();
        for (size_t j = 0; j < n; ++j) {
            domMaterial* material = library->getMaterial_array()[j];
            materialIndex[material] = int32_t(scene.materials.size());
            scene.materials.push_back(ReadColladaMaterial(*material, scene.sketchUp, scene.log));
            loader.ReportProgress(QStringLiteral("Loading Materials"),
                                  std::min(100, int(40.0 + 10.0 * double(j) / double(n))));
        }
    }
}

namespace {

// The float array behind a source with the accessor's stride; false when it cannot hold count items.
bool SourceFloats(domSource* source, const domListOfFloats*& values, size_t& stride, size_t& count, size_t& offset)
{
    if (!source || !source->getFloat_array())
        return false;
    values = &source->getFloat_array()->getValue();
    stride = 1;
    offset = 0;
    count = values->getCount();
    if (source->getTechnique_common() && source->getTechnique_common()->getAccessor()) {
        const domAccessor* accessor = source->getTechnique_common()->getAccessor();
        stride = size_t(std::max<domUint>(1, accessor->getStride()));
        count = size_t(accessor->getCount());
        offset = size_t(accessor->getOffset());
    }
    if (stride > 16 || offset > values->getCount())
        return false;
    return count <= (values->getCount() - offset) / stride;
}

} // namespace

void Reader::ReadGeometries(domCOLLADA& document)
{
    loader.ReportProgress(QStringLiteral("Loading Shapes"), 50);
    for (size_t l = 0; l < document.getLibrary_geometries_array().getCount(); ++l) {
        domLibrary_geometries* library = document.getLibrary_geometries_array()[l];
        for (size_t g = 0; g < library->getGeometry_array().getCount() && failure.isEmpty(); ++g)
            ReadGeometry(*library->getGeometry_array()[g]);
    }
}

void Reader::ReadGeometry(domGeometry& element)
{
    ColladaGeometry geometry;
    geometry.id = QString::fromUtf8(element.getId() ? element.getId() : "");
    domMesh* mesh = element.getMesh();
    if (!mesh || !mesh->getVertices()) {
        Log(QStringLiteral("Geometry %1 holds no mesh").arg(geometry.id));
        return;
    }
    domSource* positionSource = nullptr;
    for (size_t i = 0; i < mesh->getVertices()->getInput_array().getCount(); ++i) {
        const domInputLocal* input = mesh->getVertices()->getInput_array()[i];
        if (input->getSemantic() && std::string(input->getSemantic()) == "POSITION")
            positionSource = daeSafeCast<domSource>(input->getSource().getElement());
    }
    const domListOfFloats* values = nullptr;
    size_t stride = 0;
    size_t count = 0;
    size_t offset = 0;
    if (!SourceFloats(positionSource, values, stride, count, offset) || stride < 3) {
        {
            failure = QStringLiteral("the positions of geometry %1 do not fit their array").arg(geometry.id);
            return;
        }
    }
    geometry.positions.resize(count);
    for (size_t v = 0; v < count; ++v) {
        const size_t at = offset + v * stride;
        geometry.positions[v] = { Length((*values)[at]), Length((*values)[at + 1]), Length((*values)[at + 2]) };
        if (!std::isfinite(geometry.positions[v].x) || !std::isfinite(geometry.positions[v].y)
            || !std::isfinite(geometry.positions[v].z))
            {
            failure = QStringLiteral("geometry %1 holds a position that is not a number").arg(geometry.id);
            return;
        }
    }

    // Every primitive list: its inputs, its index stride and its polygons as corner counts.
    auto readPrimitive = [&](const domInputLocalOffset_Array& inputs, const domListOfUInts& p,
                             const std::vector<size_t>& polygonSizes, const char* symbol) {
        size_t indexStride = 1;
        size_t vertexOffset = SIZE_MAX;
        size_t texOffset = SIZE_MAX;
        domSource* texSource = nullptr;
        for (size_t i = 0; i < inputs.getCount(); ++i) {
            const domInputLocalOffset* input = inputs[i];
            if (input->getOffset() > 64)
                {
            failure = QStringLiteral("geometry %1 has an input offset out of range").arg(geometry.id);
            return;
        }
            indexStride = std::max(indexStride, size_t(input->getOffset()) + 1);
            const std::string semantic = input->getSemantic() ? input->getSemantic() : "";
            if (semantic == "VERTEX")
                vertexOffset = size_t(input->getOffset());
            else if (semantic == "TEXCOORD" && !texSource) {
                texSource = daeSafeCast<domSource>(input->getSource().getElement());
                texOffset = size_t(input->getOffset());
            }
        }
        if (vertexOffset == SIZE_MAX)
            {
            failure = QStringLiteral("a primitive list of geometry %1 has no vertices").arg(geometry.id);
            return;
        }
        size_t corners = 0;
        for (size_t size : polygonSizes) {
            if (size > p.getCount())
                {
            failure = QStringLiteral("geometry %1 has more corners than indices").arg(geometry.id);
            return;
        }
            corners += size;
        }
        if (corners > p.getCount() / indexStride)
            {
            failure = QStringLiteral("geometry %1 has fewer indices than its count asks").arg(geometry.id);
            return;
        }
        const domListOfFloats* texValues = nullptr;
        size_t texStride = 0;
        size_t texCount = 0;
        size_t texFirst = 0;
        const bool withTex = texSource && SourceFloats(texSource, texValues, texStride, texCount, texFirst)
                             && texStride >= 2;
        if (withTex && geometry.texCoords.empty())
            geometry.texCoords.assign(geometry.positions.size(), Vector2 {});
        std::vector<bool> texSet(withTex ? geometry.positions.size() : 0, false);
        ColladaPrimitive primitive;
        primitive.materialSymbol = QString::fromUtf8(symbol ? symbol : "");
        size_t corner = 0;
        for (size_t size : polygonSizes) {
            std::vector<uint32_t> polygon;
            for (size_t k = 0; k < size; ++k, ++corner) {
                const domUint index = p[corner * indexStride + vertexOffset];
                if (index >= geometry.positions.size())
                    {
            failure = QStringLiteral("geometry %1 has a vertex index out of range").arg(geometry.id);
            return;
        }
                polygon.push_back(uint32_t(index));
                if (withTex) {
                    const domUint t = p[corner * indexStride + texOffset];
                    if (t >= texCount)
                        {
            failure = QStringLiteral("geometry %1 has a texture index out of range").arg(geometry.id);
            return;
        }
                    if (!texSet[index]) {
                        const size_t at = texFirst + size_t(t) * texStride;
                        geometry.texCoords[index] = { float((*texValues)[at]), float((*texValues)[at + 1]) };
                        texSet[index] = true;
                    }
                }
            }
            // Polygons become fans; fewer than three corners draw nothing.
            for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                primitive.corners.push_back(polygon[0]);
                primitive.corners.push_back(polygon[k]);
                primitive.corners.push_back(polygon[k + 1]);
            }
        }
        geometry.primitives.push_back(std::move(primitive));
    };

    for (size_t i = 0; i < mesh->getTriangles_array().getCount(); ++i) {
        domTriangles* triangles = mesh->getTriangles_array()[i];
        if (!triangles->getP())
            continue;
        const size_t n = size_t(triangles->getCount());
        if (n > triangles->getP()->getValue().getCount())
            {
            failure = QStringLiteral("geometry %1 counts more triangles than it holds").arg(geometry.id);
            return;
        }
        readPrimitive(triangles->getInput_array(), triangles->getP()->getValue(), std::vector<size_t>(n, 3),
                      triangles->getMaterial());
        if (!failure.isEmpty())
            return;
    }
    for (size_t i = 0; i < mesh->getPolylist_array().getCount(); ++i) {
        domPolylist* list = mesh->getPolylist_array()[i];
        if (!list->getP() || !list->getVcount())
            continue;
        const domListOfUInts& vcount = list->getVcount()->getValue();
        if (size_t(list->getCount()) > vcount.getCount())
            {
            failure = QStringLiteral("geometry %1 counts more polygons than it lists").arg(geometry.id);
            return;
        }
        std::vector<size_t> sizes;
        for (size_t k = 0; k < size_t(list->getCount()); ++k)
            sizes.push_back(size_t(std::min<domUint>(vcount[k], list->getP()->getValue().getCount() + 1)));
        readPrimitive(list->getInput_array(), list->getP()->getValue(), sizes, list->getMaterial());
        if (!failure.isEmpty())
            return;
    }
    for (size_t i = 0; i < mesh->getPolygons_array().getCount(); ++i) {
        domPolygons* polygons = mesh->getPolygons_array()[i];
        for (size_t k = 0; k < polygons->getP_array().getCount(); ++k) {
            const domListOfUInts& p = polygons->getP_array()[k]->getValue();
            size_t indexStride = 1;
            for (size_t j = 0; j < polygons->getInput_array().getCount(); ++j)
                indexStride = std::max(indexStride, size_t(std::min<domUint>(polygons->getInput_array()[j]->getOffset(), 64)) + 1);
            readPrimitive(polygons->getInput_array(), p, { p.getCount() / indexStride }, polygons->getMaterial());
            if (!failure.isEmpty())
                return;
        }
    }
    geometryIndex[&element] = int32_t(scene.geometries.size());
    scene.geometries.push_back(std::move(geometry));
}

void Reader::ReadSkins(domCOLLADA& document)
{
    loader.ReportProgress(QStringLiteral("Loading Controllers"), 60);
    for (size_t l = 0; l < document.getLibrary_controllers_array().getCount(); ++l) {
        domLibrary_controllers* library = document.getLibrary_controllers_array()[l];
        for (size_t c = 0; c < library->getController_array().getCount(); ++c) {
            domController* controller = library->getController_array()[c];
            if (!controller->getSkin()) {
                Log(QStringLiteral("Controller type not supported"));
                continue;
            }
            ReadSkin(*controller, *controller->getSkin());
        }
    }
}

void Reader::ReadSkin(domController& controller, domSkin& element)
{
    daeElement* target = element.getSource().getElement();
    const auto found = geometryIndex.find(target);
    if (!daeSafeCast<domGeometry>(target) || found == geometryIndex.end()) {
        Log(QStringLiteral(" Failed to load skin"));
        return;
    }
    ColladaSkin skin;
    skin.id = QString::fromUtf8(controller.getId() ? controller.getId() : "");
    skin.geometry = found->second;
    skinIndex[&controller] = int32_t(scene.skins.size());
    const size_t vertexCount = scene.geometries[size_t(skin.geometry)].positions.size();
    // Whatever fails below leaves the skin invalid: it is shown in bind pose.
    auto store = [&]() { scene.skins.push_back(std::move(skin)); };

    if (element.getBind_shape_matrix() && element.getBind_shape_matrix()->getValue().getCount() == 16)
        skin.bindShapeMatrix = RowMajorMatrix(element.getBind_shape_matrix()->getValue(), 0);

    domSource* jointSource = nullptr;
    domSource* bindSource = nullptr;
    domSource* weightSource = nullptr;
    if (element.getJoints()) {
        for (size_t i = 0; i < element.getJoints()->getInput_array().getCount(); ++i) {
            const domInputLocal* input = element.getJoints()->getInput_array()[i];
            const std::string semantic = input->getSemantic() ? input->getSemantic() : "";
            if (semantic == "JOINT")
                jointSource = daeSafeCast<domSource>(input->getSource().getElement());
            else if (semantic == "INV_BIND_MATRIX")
                bindSource = daeSafeCast<domSource>(input->getSource().getElement());
            else
                Log(QStringLiteral("Skin Controller Source not supported"));
        }
    }
    domSkin::domVertex_weights* weights = element.getVertex_weights();
    size_t weightOffset = 1;
    size_t jointOffset = 0;
    size_t pairStride = 2;
    if (weights) {
        size_t widest = 0;
        for (size_t i = 0; i < weights->getInput_array().getCount(); ++i) {
            const domInputLocalOffset* input = weights->getInput_array()[i];
            const std::string semantic = input->getSemantic() ? input->getSemantic() : "";
            widest = std::max<size_t>(widest, size_t(std::min<domUint>(input->getOffset(), 64)));
            if (semantic == "WEIGHT") {
                weightSource = daeSafeCast<domSource>(input->getSource().getElement());
                weightOffset = size_t(std::min<domUint>(input->getOffset(), 64));
            } else if (semantic == "JOINT") {
                jointOffset = size_t(std::min<domUint>(input->getOffset(), 64));
            }
        }
        pairStride = std::max<size_t>(2, widest + 1);
    }
    if (!jointSource || !bindSource || !weightSource) {
        Log(QStringLiteral("Source not found in Skin Controller"));
        return store();
    }
    if (jointSource->getName_array()) {
        skin.namesAreSids = true;
        const domListOfNames& names = jointSource->getName_array()->getValue();
        for (size_t i = 0; i < names.getCount(); ++i)
            skin.jointNames << QString::fromUtf8(names[i] ? names[i] : "");
    } else if (jointSource->getIDREF_array()) {
        skin.namesAreSids = false;
        const xsIDREFS& refs = jointSource->getIDREF_array()->getValue();
        for (size_t i = 0; i < refs.getCount(); ++i)
            skin.jointNames << QString::fromUtf8(refs[i].getID() ? refs[i].getID() : "");
    } else {
        Log(QStringLiteral("Joint Name Array not Found in Skin Controller"));
        return store();
    }
    const size_t n = size_t(skin.jointNames.size());
    if (n == 0) {
        Log(QStringLiteral("Error: Wrong Skin Controller Joint Count"));
        return store();
    }
    if (!bindSource->getFloat_array() || bindSource->getFloat_array()->getValue().getCount() / 16 != n) {
        Log(QStringLiteral("Wrong InverseBindMatrix Count in Skin Controller"));
        return store();
    }
    for (size_t k = 0; k < n; ++k)
        skin.inverseBindMatrices.push_back(RowMajorMatrix(bindSource->getFloat_array()->getValue(), 16 * k));
    if (size_t(weights->getCount()) != vertexCount) {
        Log(QStringLiteral("Inconsistent vertex count between Skin Controller and Shape"));
        return store();
    }
    if (!weights->getVcount() || !weights->getV() || !weightSource->getFloat_array()
        || weights->getVcount()->getValue().getCount() < vertexCount) {
        Log(QStringLiteral("Wrong JointWeight in Skin Controller"));
        return store();
    }
    const domListOfUInts& vcount = weights->getVcount()->getValue();
    const domListOfInts& v = weights->getV()->getValue();
    const domListOfFloats& weightValues = weightSource->getFloat_array()->getValue();
    skin.influences.resize(vertexCount);
    size_t read = 0;
    bool clamped = false;
    for (size_t i = 0; i < vertexCount; ++i) {
        const size_t m = size_t(vcount[i]);
        if (m > kMaxInfluencesPerVertex || m > (v.getCount() - std::min(read, v.getCount())) / pairStride) {
            Log(QStringLiteral("Wrong JointWeight in Skin Controller"));
            skin.influences.clear();
            return store();
        }
        for (size_t k = 0; k < m; ++k, read += pairStride) {
            const domInt joint = v[read + jointOffset];
            const domInt weightIndex = v[read + weightOffset];
            if (weightIndex < 0 || size_t(weightIndex) >= weightValues.getCount()) {
                Log(QStringLiteral("Wrong JointWeight in Skin Controller"));
                skin.influences.clear();
                return store();
            }
            ColladaInfluence influence;
            influence.joint = uint32_t(joint);
            if (joint < 0 || size_t(joint) >= n) {
                if (!clamped)
                    Log(QStringLiteral("Out of bound in JointIndex in Skin Controller"));
                clamped = true;
                influence.joint = uint32_t(n - 1);
            }
            influence.weight = float(weightValues[size_t(weightIndex)]);
            skin.influences[i].push_back(influence);
        }
    }
    skin.valid = true;
    store();
}

int32_t Reader::ReadNode(domNode& node, int32_t parent, int depth, std::set<const domNode*>& path)
{
    if (depth > kMaxDepth || scene.nodes.size() >= kMaxNodes)
        {
            failure = QStringLiteral("the scene's nodes are nested too deep or too many");
            return -1;
        }
    if (path.count(&node)) {
        Log(QStringLiteral(" Failed to locate instance node"));
        return -1;
    }
    path.insert(&node);
    const int32_t index = int32_t(scene.nodes.size());
    scene.nodes.emplace_back();
    {
        ColladaNode& made = scene.nodes.back();
        made.parent = parent;
        made.isJoint = node.getType() == NODETYPE_JOINT;
        made.id = QString::fromUtf8(node.getId() ? node.getId() : "");
        made.sid = QString::fromUtf8(node.getSid() ? node.getSid() : "");
        made.name = node.getName() ? QString::fromUtf8(node.getName()) : (!made.id.isEmpty() ? made.id : made.sid);
    }
    nodeIndex[&node] = index;
    placed.emplace_back(&node, index);
    daeElementRefArray contents = node.getContents();
    for (size_t i = 0; i < contents.getCount(); ++i) {
        daeElement* child = contents[i];
        Matrix4 step;
        bool isStep = false;
        if (auto* translate = daeSafeCast<domTranslate>(child)) {
            if (translate->getValue().getCount() == 3) {
                step.m[12] = Length(translate->getValue()[0]);
                step.m[13] = Length(translate->getValue()[1]);
                step.m[14] = Length(translate->getValue()[2]);
                isStep = true;
            } else {
                Log(QStringLiteral("Data is wrong size for translate"));
            }
        } else if (auto* rotate = daeSafeCast<domRotate>(child)) {
            if (rotate->getValue().getCount() == 4) {
                const auto& r = rotate->getValue();
                step = AxisAngleToMatrix4({ float(r[0]), float(r[1]), float(r[2]) },
                                          float(r[3]) * 3.1415927f / 180.0f);
                isStep = true;
            } else {
                Log(QStringLiteral("Data is wrong size for rotate"));
            }
        } else if (auto* scale = daeSafeCast<domScale>(child)) {
            if (scale->getValue().getCount() == 3) {
                for (int a = 0; a < 3; ++a)
                    step(a, a) = float(scale->getValue()[size_t(a)]);
                isStep = true;
            } else {
                Log(QStringLiteral("Data is wrong size for scale"));
            }
        } else if (auto* matrix = daeSafeCast<domMatrix>(child)) {
            if (matrix->getValue().getCount() == 16) {
                step = RowMajorMatrix(matrix->getValue(), 0);
                isStep = true;
            }
        } else if (daeSafeCast<domSkew>(child)) {
            Log(QStringLiteral("Skew matrix not supported yet"));
        } else if (auto* childNode = daeSafeCast<domNode>(child)) {
            const int32_t made = ReadNode(*childNode, index, depth + 1, path);
            if (!failure.isEmpty())
                return -1;
            if (made >= 0)
                scene.nodes[size_t(index)].children.push_back(made);
        } else if (auto* instance = daeSafeCast<domInstance_node>(child)) {
            auto* target = daeSafeCast<domNode>(instance->getUrl().getElement());
            const int32_t made = target ? ReadNode(*target, index, depth + 1, path) : -1;
            if (!failure.isEmpty())
                return -1;
            if (made >= 0)
                scene.nodes[size_t(index)].children.push_back(made);
            else if (!target)
                Log(QStringLiteral(" Failed to locate instance node"));
        }
        if (isStep) {
            ColladaNode& made = scene.nodes[size_t(index)];
            bool finite = true;
            for (float value : step.m)
                finite = finite && std::isfinite(value);
            if (!finite)
                {
            failure = QStringLiteral("node %1 has a transform that is not a number").arg(made.name);
            return -1;
        }
            made.transformSteps.push_back(step);
            Matrix4 local;
            MultiplyMatrix4(made.local, step, local);
            made.local = local;
        }
    }
    path.erase(&node);
    return index;
}

std::vector<ColladaMaterialBinding> Reader::ReadBindings(const domBind_materialRef& binding)
{
    std::vector<ColladaMaterialBinding> out;
    if (!binding)
        return out;
    if (!binding->getTechnique_common()) {
        Log(QStringLiteral("No COMMON technique for bind_material\n"));
        return out;
    }
    const auto& instances = binding->getTechnique_common()->getInstance_material_array();
    for (size_t i = 0; i < instances.getCount(); ++i) {
        daeElement* target = instances[i]->getTarget().getElement();
        const auto found = materialIndex.find(target);
        if (found == materialIndex.end()) {
            Log(QStringLiteral(" Failed to locate material\n "));
            continue;
        }
        out.push_back({ QString::fromUtf8(instances[i]->getSymbol() ? instances[i]->getSymbol() : ""), found->second });
    }
    return out;
}

void Reader::ReadInstances(domNode& node, int32_t index)
{
    for (size_t i = 0; i < node.getInstance_geometry_array().getCount(); ++i) {
        domInstance_geometry* instance = node.getInstance_geometry_array()[i];
        const auto found = geometryIndex.find(instance->getUrl().getElement());
        if (found == geometryIndex.end()) {
            Log(QStringLiteral(" Failed to locate geometry"));
            continue;
        }
        ColladaInstance made;
        made.geometry = found->second;
        made.materials = ReadBindings(instance->getBind_material());
        scene.nodes[size_t(index)].instances.push_back(made);
    }
    for (size_t i = 0; i < node.getInstance_controller_array().getCount(); ++i) {
        domInstance_controller* instance = node.getInstance_controller_array()[i];
        const auto found = skinIndex.find(instance->getUrl().getElement());
        if (found == skinIndex.end()) {
            Log(QStringLiteral(" Failed to locate domInstance"));
            continue;
        }
        ColladaInstance made;
        made.skin = found->second;
        made.materials = ReadBindings(instance->getBind_material());
        for (size_t s = 0; s < instance->getSkeleton_array().getCount(); ++s) {
            daeElement* skeleton = instance->getSkeleton_array()[s]->getValue().getElement();
            const auto node = nodeIndex.find(skeleton);
            if (node != nodeIndex.end())
                made.skeletons.push_back(node->second);
            else if (skeleton)
                made.skeletons.push_back(-1);
        }
        scene.nodes[size_t(index)].instances.push_back(made);
    }
}

void Reader::ReadAll(domCOLLADA& document, domVisual_scene& visual)
{
    ReadMaterials(document);
    ReadGeometries(document);
    if (!failure.isEmpty())
        return;
    loader.ReportProgress(QStringLiteral("Loading Transformers"), 55);
    std::set<const domNode*> path;
    for (size_t i = 0; i < visual.getNode_array().getCount(); ++i) {
        const int32_t made = ReadNode(*visual.getNode_array()[i], -1, 0, path);
        if (!failure.isEmpty())
            return;
        if (made >= 0)
            scene.topNodes.push_back(made);
    }
    ReadSkins(document);
    // Instances last: the skins exist then. A node read twice keeps its instances on the copy made last.
    std::set<const daeElement*> done;
    for (const auto& [element, index] : placed) {
        if (nodeIndex[element] == index && done.insert(element).second)
            ReadInstances(*element, index);
    }
}

} // namespace

int32_t ColladaScene::FindJointNode(const ColladaSkin& skin, int32_t joint, const std::vector<int32_t>& skeletons) const
{
    if (joint < 0 || joint >= skin.jointNames.size())
        return -1;
    const QString& wanted = skin.jointNames[joint];
    if (!skin.namesAreSids) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].id == wanted)
                return int32_t(i);
        }
        return -1;
    }
    int32_t found = -1;
    for (int32_t top : skeletons) {
        if (top < 0 || size_t(top) >= nodes.size())
            continue;
        std::vector<int32_t> stack { top };
        while (!stack.empty()) {
            const int32_t at = stack.back();
            stack.pop_back();
            if (nodes[size_t(at)].sid == wanted) {
                found = at;
                break;
            }
            for (auto it = nodes[size_t(at)].children.rbegin(); it != nodes[size_t(at)].children.rend(); ++it)
                stack.push_back(*it);
        }
    }
    return found;
}

ColladaLoader::ColladaLoader() = default;

ColladaLoader::~ColladaLoader() = default;

void ColladaLoader::SetSceneBuilder(SceneBuilder builder)
{
    Builder() = std::move(builder);
}

void ColladaLoader::ReportProgress(const QString& text, int percent) const
{
    if (progress) {
        progress(text, percent);
        return;
    }
    if (g_progressManager)
        g_progressManager->SetProgressText(QCoreApplication::translate("ColladaLoader", text.toUtf8().constData()),
                                           percent);
}

bool ColladaLoader::ReadDocument(const QString& path, const QByteArray* text, float scale, ColladaScene& scene,
                                 QString& error)
{
    scene = ColladaScene();
    CollectingErrorHandler errors;
    daeErrorHandler::setErrorHandler(&errors);
    struct RestoreHandler
    {
        ~RestoreHandler() { daeErrorHandler::setErrorHandler(nullptr); }
    } restore;
    DAE dae(nullptr, nullptr, "1.4.1");
    ReportProgress(QStringLiteral("Reading COLLADA File"), 2);
    daeElement* top = nullptr;
    if (text) {
        const QByteArray terminated = *text + '\0';
        top = dae.openFromMemory("memory:///document.dae", terminated.constData());
    } else {
        const std::string uri = cdom::nativePathToUri(QFileInfo(path).absoluteFilePath().toLocal8Bit().toStdString());
        top = dae.open(uri);
    }
    ReportProgress(QStringLiteral("Reading COLLADA File"), 20);
    auto* document = daeSafeCast<domCOLLADA>(top);
    if (!document) {
        error = QStringLiteral("the COLLADA reader could not read the document")
                + (errors.messages.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(errors.messages.first()));
        return false;
    }
    if (!document->getScene() || !document->getScene()->getInstance_visual_scene()) {
        error = QStringLiteral("the document has no scene");
        return false;
    }
    if (const domAssetRef asset = document->getAsset()) {
        for (size_t i = 0; i < asset->getContributor_array().getCount(); ++i) {
            const auto& tool = asset->getContributor_array()[i]->getAuthoring_tool();
            if (tool && tool->getValue() && std::string(tool->getValue()).rfind("Google SketchUp", 0) == 0)
                scene.sketchUp = true;
        }
        if (asset->getUnit() && asset->getUnit()->getMeter() != 0.0 && std::isfinite(asset->getUnit()->getMeter()))
            scene.unitScale = float(asset->getUnit()->getMeter());
        if (asset->getUp_axis())
            scene.upAxis = int32_t(asset->getUp_axis()->getValue());
    }
    scene.unitScale *= scale;
    if (!std::isfinite(scene.unitScale) || scene.unitScale <= 0.0f || scene.unitScale > 1e6f) {
        error = QStringLiteral("the document's unit is out of range");
        return false;
    }
    auto* visual = daeSafeCast<domVisual_scene>(document->getScene()->getInstance_visual_scene()->getUrl().getElement());
    if (!visual) {
        error = QStringLiteral("the visual scene cannot be found");
        return false;
    }
    Reader reader(scene, *this);
    reader.ReadAll(*document, *visual);
    if (!reader.failure.isEmpty()) {
        error = reader.failure;
        return false;
    }
    if (scene.topNodes.empty()) {
        error = QStringLiteral("the visual scene holds no node");
        return false;
    }
    return true;
}

bool ColladaLoader::Load(const QString& path, bool makeShapeSkins, float scale, bool)
{
    root = nullptr;
    log.clear();
    makeSkins = makeShapeSkins;
    folder = GetFolderOfFile(path);
    ColladaScene scene;
    QString error;
    bool done = ReadDocument(path, nullptr, scale, scene, error);
    if (done && Builder()) {
        ReportProgress(QStringLiteral("Constructing Scene Graph"), 70);
        root = Builder()(scene, *this);
        done = root != nullptr;
    } else {
        done = false;
    }
    // The reader's lines first, then what the builder logged.
    log = scene.log + log;
    if (!done) {
        if (!error.isEmpty())
            log << error;
        ShowTypedMessageBox(QCoreApplication::translate("ColladaLoader", "Failed to load the COLLADA file."), 2);
    }
    return done;
}

} // namespace Tessaly
