#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <dae.h>
#include <dom/domCOLLADA.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(AssimpSmoke, ImportsAnObjTriangle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("triangle.obj");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n");
    file.close();

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.toStdString(), aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ASSERT_EQ(scene->mNumMeshes, 1u);
    EXPECT_EQ(scene->mMeshes[0]->mNumVertices, 3u);
    EXPECT_EQ(scene->mMeshes[0]->mNumFaces, 1u);
}

TEST(ColladaDomSmoke, ParsesAMinimalDocument)
{
    const char* document = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><created>2026-01-01T00:00:00</created><modified>2026-01-01T00:00:00</modified>
    <unit meter="0.01" name="centimeter"/><up_axis>Y_UP</up_axis></asset>
  <library_geometries>
    <geometry id="body"><mesh>
      <source id="body-positions"><float_array id="body-positions-array" count="9">0 0 0 1 0 0 0 1 0</float_array>
        <technique_common><accessor source="#body-positions-array" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <vertices id="body-vertices"><input semantic="POSITION" source="#body-positions"/></vertices>
      <triangles count="1"><input semantic="VERTEX" source="#body-vertices" offset="0"/><p>0 1 2</p></triangles>
    </mesh></geometry>
  </library_geometries>
</COLLADA>)";
    DAE dae(nullptr, nullptr, "1.4.1");
    daeElement* root = dae.openFromMemory("memory:///body.dae", document);
    ASSERT_NE(root, nullptr);
    auto* collada = daeSafeCast<ColladaDOM141::domCOLLADA>(root);
    ASSERT_NE(collada, nullptr);
    ASSERT_EQ(collada->getLibrary_geometries_array().getCount(), 1u);
    const auto unit = collada->getAsset()->getUnit();
    ASSERT_TRUE(unit);
    EXPECT_DOUBLE_EQ(unit->getMeter(), 0.01);
    daeElement* array = dae.getDatabase()->idLookup("body-positions-array", root->getDocument());
    ASSERT_NE(array, nullptr);
}
