// The COLLADA reader: documents in memory through the COLLADA DOM into plain scene data, every count
// and index checked; a document that reads is also checked for indices that stay in range.
#include "FuzzSupport.h"

#include "Common/ColladaLoader/ColladaDocuments.h"
#include "Common/ColladaLoader/ColladaLoader.h"

#include <cstdlib>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    using namespace Tessaly::Test;
    Fuzz::WriteSeed(folder, "nodes",
                    ColladaDocument({}, "<node id=\"n\"><rotate>0 0 1 90</rotate><translate>10 0 0</translate>"
                                        "<node id=\"m\"><matrix>1 0 0 0.5 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node></node>",
                                    "0.01", "Z_UP")
                        .toStdString());
    Fuzz::WriteSeed(folder, "skin",
                    ColladaDocument(TriangleGeometry() + TriangleSkin(IdentityMatrices(3), 48, "2 1 1", "0 0 5 1 1 0 2 1"),
                                    SkinnedJoints())
                        .toStdString());
    Fuzz::WriteSeed(folder, "materials",
                    ColladaDocument("<library_materials><material id=\"a\"/><material id=\"b\"/></library_materials>"
                                        + TriangleGeometry(),
                                    "<node id=\"n\"><instance_geometry url=\"#tri\"/></node>")
                        .toStdString());
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    ColladaLoader loader;
    loader.progress = [](const QString&, int) { };
    ColladaScene scene;
    QString error;
    if (!loader.ReadDocument(QString(), &text, 1.0f, scene, error))
        return;
    // What the builder relies on.
    for (const ColladaGeometry& geometry : scene.geometries) {
        for (const ColladaPrimitive& primitive : geometry.primitives) {
            for (uint32_t corner : primitive.corners) {
                if (corner >= geometry.positions.size())
                    std::abort();
            }
        }
    }
    for (const ColladaSkin& skin : scene.skins) {
        if (skin.geometry < 0 || size_t(skin.geometry) >= scene.geometries.size())
            std::abort();
        if (!skin.valid)
            continue;
        if (skin.inverseBindMatrices.size() != size_t(skin.jointNames.size())
            || skin.influences.size() != scene.geometries[size_t(skin.geometry)].positions.size())
            std::abort();
        for (const auto& influences : skin.influences) {
            for (const ColladaInfluence& influence : influences) {
                if (influence.joint >= skin.inverseBindMatrices.size())
                    std::abort();
            }
        }
    }
    for (const ColladaNode& node : scene.nodes) {
        for (const ColladaInstance& instance : node.instances) {
            if (instance.geometry >= int32_t(scene.geometries.size()) || instance.skin >= int32_t(scene.skins.size()))
                std::abort();
        }
    }
}
