#pragma once
// The materials of a Wavefront MTL library, as the OBJ reader hands them on: one program Material
// per "newmtl", with the map names as written.

#include "Ingredient/Material.h"

#include <QString>

#include <vector>

namespace Tessaly {

class MtlMaterial
{
public:
    MtlMaterial() = default;
    // A Material copy keeps the colours but not the name; the record keeps both.
    MtlMaterial(const MtlMaterial& other);
    MtlMaterial& operator=(const MtlMaterial& other);
    virtual ~MtlMaterial() = default;

    // The file a map name stands for, found inside the library's folder only (absolute names and
    // names climbing out are refused); empty when there is no such file.
    QString ResolveMap(const QString& mapName) const;

    QString name;
    Material material;
    QString ambientMap;
    QString diffuseMap;
    QString specularMap;
    QString opacityMap;
    // The folder of the MTL file, ending with "/".
    QString folder;
};

// MTL statements the scanner tells apart.
enum class MtlKeyword
{
    Other,
    Comment,
    Illum,
    Ka,
    Kd,
    Ks,
    Ns,
    Ni,
    Newmtl,
    MapKa,
    MapKd,
    MapKs,
    MapD,
    D,
    Tr,
    Tf,
};

class MtlLoader
{
public:
    MtlLoader() = default;
    virtual ~MtlLoader() = default;

    // Appends the materials of one MTL file. loaded is true only when the whole file read cleanly;
    // a malformed number ends the read, keeping what came before it.
    void Load(const QString& path);
    // Reads an MTL text already in memory; folder ends with "/".
    void LoadText(const char* begin, const char* end, const QString& folder);

    bool loaded = false;
    std::vector<MtlMaterial> materials;
};

} // namespace Tessaly
