#pragma once
// Face materials and the per-colourway lists that fabrics (and prints through their fabrics) keep:
// one entry per colourway of the Library, each with a front and optional back and side material.

#include "Ingredient/Material.h"

#include <QString>

#include <cstdio>
#include <set>
#include <vector>

namespace Tessaly {

class Texture;

// A material for one face of a fabric in one colourway, always made with new: it is kept in the
// Library's material list, which deletes it once nothing refers to it.
class FaceMaterial : public Material
{
public:
    FaceMaterial();

    // From stream version 217 the lock byte (before 227 after the old texture transform), then
    // the material record.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version);
    // From fabric version 3 the lock byte (before 6 after the old transform), then the record.
    bool ReadFromFabricStream(FILE* file, const QString& folder, unsigned version, bool keepIntensities);

    bool lockAspectRatio = false;
};

// The front, back and side materials of one colourway; each non-null slot holds one reference.
// An empty back or side slot means the face shows the front material.
class Material2D
{
public:
    enum Face { Front = 0, Back = 1, Side = 2 };

    Material2D();
    Material2D(const Material2D&) = delete;
    Material2D& operator=(const Material2D&) = delete;
    virtual ~Material2D();

    // Each face slot follows the source's: deep copies duplicate the textures, shallow ones share them.
    void CopyFrom(const Material2D* source, bool deep);
    static bool IsEqual(const Material2D& a, const Material2D& b);
    // Releases the slots, then reads front and, when asked, back and side. False on a damaged
    // record; slots not read stay empty.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version, bool useFabricReader, bool readBack,
                        bool readSide, bool keepIntensities);
    void SetFace(int face, FaceMaterial* material);
    // The face's own material, or the front one when the slot is empty.
    FaceMaterial* GetFaceOrFront(int face) const;
    // The oldest line records: the front material reset and read as a stream record, and its
    // lock byte on its own.
    bool ReadFrontMaterial(FILE* file, const QString& folder, unsigned version);
    bool ReadFrontLock(FILE* file);

    FaceMaterial* faces[3] = { nullptr, nullptr, nullptr };

private:
    void ReleaseFace(int face);
};

// One front-face material set per colourway, for stitches. `entries` is the view in colourway
// order; `ownedEntries` every set the list made or read, which it deletes on Clear. Sets inserted
// from outside stay their maker's.
class Material2DList
{
public:
    Material2DList();
    Material2DList(const Material2DList&) = delete;
    Material2DList& operator=(const Material2DList&) = delete;
    virtual ~Material2DList();

    // One new set per Library colourway.
    void BuildEntries();
    void AddEntry();
    void Clear();
    // Null when the list is empty; an index at or beyond the count is reported and gives null.
    Material2D* GetMaterial2D(unsigned index) const;
    void InsertAt(unsigned index, Material2D* entry);
    void RemoveAt(unsigned index);
    // Deep copies of the source's sets, its first set past its end.
    void CopyColorwaysFrom(const Material2DList& source);
    static bool IsEqual(const Material2DList& a, const Material2DList& b);

    // Current colourway index, set count, then per set the front lock byte and material record.
    bool WriteToStream(FILE* file) const;
    // One set without header below version 249; count and index swap at 269. Fitted to the
    // Library's colourway count. False on a damaged record, with the list unchanged.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version);

    std::vector<Material2D*> entries;
    std::vector<Material2D*> ownedEntries;
};

class ColorwayInfo
{
public:
    ColorwayInfo();
    // Takes over a material set made elsewhere (reading).
    explicit ColorwayInfo(Material2D* owned);
    ColorwayInfo(const ColorwayInfo&) = delete;
    ColorwayInfo& operator=(const ColorwayInfo&) = delete;
    virtual ~ColorwayInfo();

    Material2D* material = nullptr;
};

// One ColorwayInfo per colourway. `entries` is the view in colourway order; `ownedEntries` every
// entry the list made, which it deletes on Clear, so removed colourways can be put back.
class ColorwayInfoList
{
public:
    explicit ColorwayInfoList(uint8_t flag = 0);
    ColorwayInfoList(const ColorwayInfoList&) = delete;
    ColorwayInfoList& operator=(const ColorwayInfoList&) = delete;
    virtual ~ColorwayInfoList();

    // One new entry per Library colourway.
    void BuildEntries();
    void Clear();
    // Null when the list is empty; an index at or beyond the count is reported and gives null.
    ColorwayInfo* GetColorwayInfo(unsigned index) const;
    void InsertAt(unsigned index, ColorwayInfo* entry);
    void RemoveAt(unsigned index);
    // The colour texture of the face of the current colourway (the front when the face has none).
    Texture* GetFaceColorTexture(int face) const;
    void CollectImages(std::set<Image*>& images) const;
    // Entry i takes the source's entry i, or its entry 0 past its end.
    void CopyFrom(const ColorwayInfoList& source, bool deep);
    static bool IsEqual(const ColorwayInfoList& a, const ColorwayInfoList& b);

    // Current colourway index, entry count, then per entry the present faces (lock byte and
    // material record). Which faces are present is the owner's to tell.
    bool WriteToStream(FILE* file) const;
    // As WriteToStream with the faces the owner's flags name; a face whose slot is empty is written
    // as the front material it shows, so the reader stays in step.
    bool WriteFaces(FILE* file, bool writeBack, bool writeSide,
                    const std::map<QString, QString>* storedNames = nullptr) const;
    // Stream form: one entry without header below version 249; count and index swap at 269. The
    // entries are fitted to the Library's colourway count. False on a damaged record, with the
    // list unchanged.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version, bool readBack, bool readSide);
    // The ".fab" form: one entry without header below fabric version 8; count and index swap at 10.
    bool ReadFromFabricStream(FILE* file, const QString& folder, unsigned version, bool readBack, bool readSide,
                              bool keepIntensities);
    // The oldest stream form: every existing entry's front material, then its lock byte.
    bool ReadFrontMaterials(FILE* file, const QString& folder, unsigned version);

    uint8_t colorwayFlag = 0;
    std::vector<ColorwayInfo*> entries;
    std::vector<ColorwayInfo*> ownedEntries;

private:
    bool ReadEntries(FILE* file, const QString& folder, unsigned version, bool fabricForm, bool readBack,
                     bool readSide, bool keepIntensities);
};

} // namespace Tessaly
