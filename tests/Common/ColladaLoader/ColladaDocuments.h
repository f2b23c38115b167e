#pragma once
// Small COLLADA documents for the loader's tests and fuzz seeds.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Tessaly::Test {

// A document around the given library and visual-scene text, with the unit and up axis.
inline QByteArray ColladaDocument(const QString& libraries, const QString& nodes, const QString& unit = "1",
                                  const QString& upAxis = "Y_UP")
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><created>2026-01-01T00:00:00</created><modified>2026-01-01T00:00:00</modified>
    <unit meter="%1" name="unit"/><up_axis>%2</up_axis></asset>
  %3
  <library_visual_scenes><visual_scene id="scene">%4</visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>)")
        .arg(unit, upAxis, libraries, nodes)
        .toUtf8();
}

// A triangle geometry "tri" of three points.
inline QString TriangleGeometry(const QString& indices = "0 1 2")
{
    return QStringLiteral(R"(<library_geometries><geometry id="tri"><mesh>
      <source id="tri-pos"><float_array id="tri-pos-array" count="9">0 0 0 1 0 0 0 1 0</float_array>
        <technique_common><accessor source="#tri-pos-array" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <vertices id="tri-v"><input semantic="POSITION" source="#tri-pos"/></vertices>
      <triangles count="1"><input semantic="VERTEX" source="#tri-v" offset="0"/><p>%1</p></triangles>
    </mesh></geometry></library_geometries>)")
        .arg(indices);
}

// A skin "skin" of "tri" over joints a, b, c with the given inverse-bind values and v pairs.
inline QString TriangleSkin(const QString& bindValues, int bindCount, const QString& vcount, const QString& v)
{
    return QStringLiteral(R"(<library_controllers><controller id="skin"><skin source="#tri">
      <source id="skin-joints"><Name_array id="skin-joints-array" count="3">a b c</Name_array></source>
      <source id="skin-binds"><float_array id="skin-binds-array" count="%2">%1</float_array></source>
      <source id="skin-weights"><float_array id="skin-weights-array" count="2">0.2 0.8</float_array></source>
      <joints><input semantic="JOINT" source="#skin-joints"/><input semantic="INV_BIND_MATRIX" source="#skin-binds"/></joints>
      <vertex_weights count="3"><input semantic="JOINT" source="#skin-joints" offset="0"/>
        <input semantic="WEIGHT" source="#skin-weights" offset="1"/><vcount>%3</vcount><v>%4</v></vertex_weights>
    </skin></controller></library_controllers>)")
        .arg(bindValues)
        .arg(bindCount)
        .arg(vcount, v);
}

// A material "m" named "Skin" on an effect "fx" whose common profile holds the given technique
// body and newparams; before goes ahead of the common profile, images into an image library.
inline QString EffectMaterial(const QString& technique, const QString& params = {}, const QString& before = {},
                              const QString& images = {})
{
    return QStringLiteral(R"(<library_images>%4</library_images>
      <library_effects><effect id="fx">%3<profile_COMMON>%2<technique sid="t">%1</technique></profile_COMMON></effect>
      </library_effects>
      <library_materials><material id="m" name="Skin"><instance_effect url="#fx"/></material></library_materials>)")
        .arg(technique, params, before, images);
}

// A sampler "s" over a surface "surf" on the image "img".
inline QString SamplerParams(const QString& samplerSettings = {})
{
    return QStringLiteral(R"(<newparam sid="surf"><surface type="2D"><init_from>img</init_from></surface></newparam>
      <newparam sid="s"><sampler2D><source>surf</source>%1</sampler2D></newparam>)")
        .arg(samplerSettings);
}

inline QString IdentityMatrices(int count, const QString& translation = "0")
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("1 0 0 %1 0 1 0 0 0 0 1 0 0 0 0 1").arg(translation);
    return values.join(QLatin1Char(' '));
}

inline QString SkinnedJoints()
{
    return QStringLiteral(R"(<node id="a" sid="a" type="JOINT"><node id="b" sid="b" type="JOINT"/>
      <node id="c" sid="c" type="JOINT"/></node>
      <node id="body"><instance_controller url="#skin"><skeleton>#a</skeleton></instance_controller></node>)");
}

} // namespace Tessaly::Test
