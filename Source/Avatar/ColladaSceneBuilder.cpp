// Turns a read COLLADA document into the avatar layer's objects: a root "Collada Root" with one node
// or joint per document node, a render shape per geometry, a skin per skin controller with its joints
// bound, and materials. What it registers with the Library is taken back when nothing could be built.

#include "Avatar/ColladaSceneBuilder.h"

#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Common/ColladaLoader/ColladaLoader.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "Common/FilePath.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"

#include <algorithm>
#include <map>

namespace Tessaly {

namespace {

constexpr int kFrontAndBack = 0x0408; // GL_FRONT_AND_BACK

float* CopyFloats(const std::vector<float>& values)
{
    auto* copy = new float[std::max<size_t>(1, values.size())];
    std::copy(values.begin(), values.end(), copy);
    return copy;
}

// One shape per geometry: positions, normals and texture coordinates share the position index.
Shape* MakeShape(const ColladaGeometry& geometry, const Matrix4* bindShape)
{
    const uint32_t count = uint32_t(geometry.positions.size());
    std::vector<float> positions;
    positions.reserve(3 * size_t(count));
    for (Vector3 p : geometry.positions) {
        if (bindShape)
            p = TransformPoint4(*bindShape, p);
        positions.insert(positions.end(), { p.x, p.y, p.z });
    }
    auto* shape = new Shape;
    shape->Init();
    shape->sources.push_back(new Source(3, count, CopyFloats(positions)));
    shape->SetPositionSource(0);
    shape->sources.push_back(new Source(3, count, CopyFloats(std::vector<float>(3 * size_t(count), 0.0f))));
    shape->SetNormalSource(1);
    const bool withTex = geometry.texCoords.size() == geometry.positions.size() && count > 0;
    if (withTex) {
        std::vector<float> uv;
        for (const Vector2& t : geometry.texCoords)
            uv.insert(uv.end(), { t.x, t.y });
        shape->sources.push_back(new Source(2, count, CopyFloats(uv)));
    }
    for (const ColladaPrimitive& primitive : geometry.primitives) {
        auto* mesh = new IndexedMesh(shape, 4, uint32_t(primitive.corners.size()), primitive.corners.data(), withTex);
        mesh->SetRenderName(primitive.materialSymbol.toUtf8().constData());
        shape->meshes.push_back(mesh);
    }
    shape->UpdateNormals(true, true);
    return shape;
}

// The picture is looked for inside the document's folder only; null, and nothing listed, when it
// does not load.
Texture* MakeTexture(const ColladaTexture& read, ColladaLoader& loader)
{
    const QString path = ResolveFileInsideFolder(read.imagePath, loader.folder);
    auto* texture = new Texture;
    texture->Init();
    if (path.isEmpty() || !texture->LoadImage(path, loader.folder) || !texture->image) {
        loader.log << QStringLiteral("Error: texture creation\n");
        delete texture;
        return nullptr;
    }
    texture->kind = read.kind;
    texture->texCoordSetName = read.texCoordSet;
    texture->wrapS = read.wrapS;
    texture->wrapT = read.wrapT;
    texture->minFilter = read.minFilter;
    texture->magFilter = read.magFilter;
    if (read.hasBorder)
        std::copy(read.border, read.border + 4, texture->borderColor);
    TheLibrary().textureList.push_back(texture);
    loader.log << QStringLiteral("Texture Creation OK (%1)\n").arg(path);
    return texture;
}

void Attach(Material& material, Texture* texture)
{
    texture->PlusRefer();
    material.textures.push_back(texture);
}

// A channel's colour, or its texture's tint once the texture loaded.
template <typename Apply>
void ApplyChannel(const ColladaChannel& channel, Material& material, ColladaLoader& loader, Apply apply)
{
    if (channel.hasTexture) {
        Texture* texture = MakeTexture(channel.texture, loader);
        if (!texture || channel.texture.kind == Texture::EmissionMap)
            return; // an emission texture is listed, not attached
        Attach(material, texture);
        apply(channel.tint);
    } else if (channel.hasColour) {
        apply(channel.colour);
    }
}

void ApplyTransparency(const ColladaTransparency& read, Material& material, ColladaLoader& loader)
{
    if (!read.present)
        return;
    if (read.hasTexture) {
        Texture* texture = MakeTexture(read.texture, loader);
        if (!texture)
            return;
        Attach(material, texture);
    }
    // Constant-colour blending is the material's transmission mode, the blend colour its colour.
    material.transparencyMode = read.blending ? 1 : 0;
    material.blendSource = read.blendSource;
    material.blendDestination = read.blendDestination;
    if (read.hasBlendColour)
        std::copy(read.blendColour, read.blendColour + 4, material.transparentColor);
    if (read.hasOpacity) {
        material.opacitySet = true;
        material.frontDiffuse[3] = read.opacity;
    }
}

// Null for a material whose effect is missing: its meshes keep their default material.
Material* MakeMaterial(const ColladaMaterial& read, ColladaLoader& loader)
{
    if (!read.valid)
        return nullptr;
    auto* material = new Material;
    material->name = read.name;
    ApplyChannel(read.emission, *material, loader, [&](const float* c) {
        std::copy(c, c + 4, material->frontEmission);
        std::copy(c, c + 4, material->backEmission);
    });
    ApplyChannel(read.ambient, *material, loader, [&](const float* c) {
        material->SetAmbientColor(kFrontAndBack, { c[0], c[1], c[2], c[3] });
    });
    ApplyChannel(read.diffuse, *material, loader, [&](const float* c) {
        std::copy(c, c + 3, material->frontDiffuse);
        std::copy(c, c + 3, material->backDiffuse);
    });
    ApplyChannel(read.specular, *material, loader, [&](const float* c) {
        std::copy(c, c + 4, material->frontSpecular);
        std::copy(c, c + 4, material->backSpecular);
    });
    if (read.hasShininess)
        material->frontShininess = material->backShininess = read.shininess;
    ApplyTransparency(read.transparency, *material, loader);
    material->DeriveAmbientMap();
    TheLibrary().materialList.push_back(material);
    return material;
}

struct Made
{
    std::vector<Material*> materials;
    std::vector<Shape*> shapes;
    std::vector<SkinController*> skins;
    std::vector<MatShape*> matShapes;
};

MatShape* MakeMatShape(Shape* shape, const ColladaInstance& instance, const std::vector<Material*>& materials,
                       const QString& nodeName)
{
    std::vector<Material*> bound;
    for (IndexedMesh* mesh : shape->meshes) {
        Material* material = nullptr;
        for (const ColladaMaterialBinding& binding : instance.materials) {
            if (binding.symbol == QString::fromUtf8(mesh->GetRenderName()) && binding.material >= 0
                && size_t(binding.material) < materials.size())
                material = materials[size_t(binding.material)];
        }
        bound.push_back(material);
    }
    auto* matShape = new MatShape(shape, &bound, nullptr);
    matShape->name = nodeName + QStringLiteral("_Shape");
    return matShape;
}

// Held by a node and listed in the Library, as the cloth's shapes are.
void Hold(Transformer3D* node, MatShape* shape)
{
    node->AddSceneObject(shape);
    shape->PlusRefer();
    TheLibrary().renderShapeList.push_back(shape);
}

void Hold(Transformer3D* node, SkinController* skin)
{
    node->AddController(skin);
    skin->PlusRefer();
}

} // namespace

AvatarRoot* BuildColladaScene(const ColladaScene& scene, ColladaLoader& loader)
{
    Library& library = TheLibrary();
    Made made;
    for (const ColladaMaterial& read : scene.materials)
        made.materials.push_back(MakeMaterial(read, loader));
    for (const ColladaGeometry& geometry : scene.geometries) {
        Shape* shape = MakeShape(geometry, nullptr);
        library.shapeList.push_back(shape);
        made.shapes.push_back(shape);
    }

    auto* root = new AvatarRoot(QStringLiteral("Collada Root"));
    std::vector<Transformer3D*> nodes(scene.nodes.size(), nullptr);
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const ColladaNode& read = scene.nodes[i];
        Transformer3D* node = read.isJoint ? new Joint(read.name) : new Transformer3D(read.name);
        if (node->name.isEmpty())
            node->name = QStringLiteral("noName_%1").arg(node->id);
        node->SetLocalMatrix(read.local);
        node->layers = read.transformSteps;
        nodes[i] = node;
    }
    // Parents come before their children in the read order.
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const int32_t parent = scene.nodes[i].parent;
        if (parent >= 0 && size_t(parent) < i)
            nodes[size_t(parent)]->AddChild(nodes[i]);
    }
    for (int32_t top : scene.topNodes)
        root->AddChild(nodes[size_t(top)]);

    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const ColladaNode& read = scene.nodes[i];
        for (const ColladaInstance& instance : read.instances) {
            if (instance.geometry >= 0) {
                MatShape* shape = MakeMatShape(made.shapes[size_t(instance.geometry)], instance, made.materials,
                                               read.name);
                Hold(nodes[i], shape);
                made.matShapes.push_back(shape);
                continue;
            }
            if (instance.skin < 0)
                continue;
            const ColladaSkin& readSkin = scene.skins[size_t(instance.skin)];
            const ColladaGeometry& geometry = scene.geometries[size_t(readSkin.geometry)];
            // Each instanced skin deforms a shape of its own, stored in bind pose.
            Shape* shape = MakeShape(geometry, &readSkin.bindShapeMatrix);
            library.shapeList.push_back(shape);
            made.shapes.push_back(shape);
            auto* skin = new SkinController;
            skin->name = readSkin.id;
            // A shape without triangles leaves the skin invalid: it is drawn undeformed.
            skin->SetSkinSource(shape);
            if (readSkin.valid && skin->valid) {
                const uint32_t n = uint32_t(readSkin.jointNames.size());
                skin->SetJointCount(n);
                skin->namesAreSids = readSkin.namesAreSids;
                for (uint32_t j = 0; j < n; ++j) {
                    skin->jointNames[j] = readSkin.jointNames[int(j)];
                    skin->inverseBindMatrices[j] = readSkin.inverseBindMatrices[j];
                }
                skin->jointWeights.resize(readSkin.influences.size());
                for (size_t v = 0; v < readSkin.influences.size(); ++v) {
                    SkinController::JointWeight& weight = skin->jointWeights[v];
                    weight.count = int32_t(readSkin.influences[v].size());
                    for (const ColladaInfluence& influence : readSkin.influences[v]) {
                        weight.joints.push_back(influence.joint);
                        weight.weights.push_back(influence.weight);
                    }
                }
                bool bound = !instance.skeletons.empty();
                for (int32_t skeleton : instance.skeletons)
                    skin->skeletonRoots.push_back(skeleton >= 0 ? nodes[size_t(skeleton)] : root);
                for (uint32_t j = 0; j < n; ++j) {
                    const int32_t joint = scene.FindJointNode(readSkin, int32_t(j), instance.skeletons);
                    // Joints must be joints: a skin over plain nodes stays in bind pose.
                    if (joint >= 0 && nodes[size_t(joint)]->type == 4)
                        skin->joints[j] = nodes[size_t(joint)];
                    else
                        bound = false;
                }
                skin->valid = bound;
            } else {
                skin->valid = false;
            }
            library.AddController(skin);
            made.skins.push_back(skin);
            MatShape* matShape = MakeMatShape(shape, instance, made.materials, read.name);
            Hold(nodes[i], skin);
            Hold(nodes[i], matShape);
            made.matShapes.push_back(matShape);
        }
    }

    // Up axis: the correction lives in the root alone.
    if (scene.upAxis == 2) {
        Matrix4 local;
        MultiplyMatrix4(root->localMatrix, AxisAngleToMatrix4({ 1.0f, 0.0f, 0.0f }, -1.5707964f), local);
        root->SetLocalMatrix(local);
    } else if (scene.upAxis == 0) {
        Matrix4 local;
        MultiplyMatrix4(root->localMatrix, AxisAngleToMatrix4({ 0.0f, 0.0f, 1.0f }, 1.5707964f), local);
        root->SetLocalMatrix(local);
    }
    root->UpdateWorldTransform();

    if (loader.makeSkins) {
        std::map<uint32_t, MatShape*> shapes;
        root->CollectMatShapes(shapes, false);
        for (const auto& [id, shape] : shapes) {
            if (!shape->shape || shape->shape->driver)
                continue;
            auto* skin = new SkinController;
            skin->BindSkinSource(shape);
            Hold(shape->sceneParent, skin);
            library.AddController(skin);
            made.skins.push_back(skin);
        }
    }
    for (SkinController* skin : made.skins)
        skin->UpdateSkin(true);
    return root;
}

void RegisterColladaSceneBuilder()
{
    ColladaLoader::SetSceneBuilder(BuildColladaScene);
}

} // namespace Tessaly
