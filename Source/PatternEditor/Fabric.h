#pragma once
// A fabric: per-colourway face materials and the physical property.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/Material2D.h"
#include "PatternEditor/PatternPhysicalProperty.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tessaly {

class Pattern;
class Shape2D;

class Fabric : public ColorwayInfoList, public Element
{
public:
    // The ".fab" version the writer puts; newer files are refused.
    static constexpr int32_t fabFileVersion = 11;

    // One face-material entry per colourway, default physical values, then InitDefaults.
    Fabric();
    // The whole fabric: element fields and name, flags, all physical values and the materials
    // (shared, not duplicated). The copy has its own id and no references.
    Fabric(const Fabric& other);
    Fabric& operator=(const Fabric& other);

    // Physical values and the rigid fusible preset, as bond and skive layers of shapes use them.
    // Without a loaded "Fusible_Rigid" preset the built-in rigid values apply.
    void SetFusibleRigid();
    // The name and the twelve simulated values, each through its setter, so a built simulation
    // takes them; kind, thickness and the retired value stay.
    void SetPhysicalProperty(PatternPhysicalProperty property);
    // Each stores its value and pushes it to the pieces a built simulation holds.
    void SetDensity(float value);
    void SetStretchWeft(float value);
    void SetStretchWarp(float value);
    void SetShear(float value);
    void SetBendingWeft(float value);
    void SetBendingWarp(float value);
    void SetBucklingRatioWeft(float value);
    void SetBucklingRatioWarp(float value);
    void SetInternalDamping(float value);
    void SetFriction(float value);
    void SetBucklingStiffnessWeft(float value);
    void SetBucklingStiffnessWarp(float value);
    // The editor's pieces cut from this fabric (and those naming its values for a region).
    void CollectSimulatedPatterns(std::vector<Pattern*>& out) const;
    void CollectPatternsAndShapes(std::vector<Pattern*>& patterns, std::vector<Shape2D*>& shapes) const;
    // Gives the pieces' render meshes the fabric's current face materials.
    void ApplyMaterialsToPatterns();
    void ApplyProperties() override { ApplyMaterialsToPatterns(); }
    // A separate back (1) or side (2) face: on copies the front material; off shows the front.
    FaceMaterial* SetSeparateFace(bool on, int face);
    void SetFaceMaterial(int face, FaceMaterial* material);

    // The fabric record of shape, line and print records and of ".fab" files: name, face flags,
    // the per-colourway face materials and the physical block.
    bool WriteToStream(FILE* file, const std::map<QString, QString>* storedNames = nullptr) const;
    // False, with the fabric unchanged, on a short or damaged record.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version);

    // ---- physical block ----
    // Name, kind, the twelve simulated values and the thickness.
    bool WritePhysicalBlock(FILE* file) const;
    // The block of a ".fab" record of that version; a non-empty file name renames it after the
    // file. False, with the values unchanged, on a short block.
    bool ReadPhysicalBlock(FILE* file, const QString& fileName, unsigned version);
    // The block of a garment or project stream of that version.
    bool ReadStreamPhysicalBlock(FILE* file, unsigned streamVersion);

    // ---- fabric files ----
    // Writes a ".zfab": a typed "FAB" file with a swatch, holding a zip of the ".fab" record and
    // the pictures of the textures. The old file stays when anything fails.
    bool SaveToFile(const QString& path);
    // Reads a ".fab" or ".zfab" file; with physicalOnly only the physical block is taken. A
    // damaged file is reported and changes nothing.
    bool LoadFromFile(const QString& path, const QString& unused, bool physicalOnly);
    bool LoadFromFile(const QString& path) override { return LoadFromFile(path, QString(), false); }
    // A ".fab" record of that version into this fabric; tinySizesMissing treats old texture
    // sizes below 1e-8 as missing. False on a damaged record, with the fabric unchanged.
    bool ReadFabBody(FILE* file, const QString& folder, const QString& fabName, unsigned version,
                     bool tinySizesMissing, int listArgument);
    bool separateBack = false;
    bool separateSide = false;

    // What the pattern model needs of a fabric: a named private fabric (prints, button styles) and
    // the physical values pushed into the simulation.
    Fabric(const QString& fabricName, int colorwayKind, bool printMark = false)
        : Fabric()
    {
        name = fabricName;
        colorwayFlag = uint8_t(colorwayKind);
        UpdateMaterialNames();
        if (printMark) {
            ownedByShape = true;
            if (FaceMaterial* front = GetColorwayFace(TheLibraryColorway(), 0))
                front->lockAspectRatio = true;
        }
    }

    PatternPhysicalProperty physicalProperty;

    // ---- materials and equivalence ----
    // Kind 34, cleared flags, the name "Fabric<id>" and the face material names; the physical
    // values and materials stay.
    void InitDefaults();
    // The front material is named <name>_FRONT_<id>, a separate back <name>_BACK_<id>, a separate
    // side <name>_SIDE_<id> (current colourway).
    void UpdateMaterialNames();
    // Flags, per-colourway materials (deep or shared textures), physical values and source path.
    void CopyFrom(const Fabric& source, bool deep);
    // The same fabric, or equal materials and physical values and then a default fabric or the
    // same source path.
    bool IsEquivalent(const Fabric& other) const;
    // The face material of the colourway, the front one when the face has none, null without.
    FaceMaterial* GetColorwayFace(unsigned colorway, int face) const;
    Material* GetMaterial(unsigned* face) override;
    void CollectImages(std::set<Image*>& images) const;
    // Refreshes what shows the fabric's look.
    void Rebuild();

    bool isDefaultFabric = false;
    QString sourcePath;
    bool ownedByShape = false;
    float rollWidth = 1117.6f;
    float rollLength = 10000.0f;
    int32_t rollWidthPreset = 1;

    // ---- texture placement ----
    // The rotation of the kind's texture of the face material of the current colourway (the front
    // material when the face has none); 0 without such a texture.
    float GetTextureAngle(unsigned face, int kind) const;
    // That texture's repeat size in millimetres; a missing material or texture is reported.
    void SetTextureScale(unsigned face, float scaleX, float scaleY, int kind);

private:
    static unsigned TheLibraryColorway();
    // Pushes the fabric's values to the pieces using it.
    void PushPhysicalToPatterns();
    // Takes name, flags, materials and physical values of a fabric read elsewhere.
    void TakeReadFabric(Fabric& read);
    bool ReadFabRecord(FILE* file, const QString& folder, const QString& fabName, unsigned version,
                       bool tinySizesMissing, bool physicalOnly);
};

class FabricLibrary : public ElementVector<Fabric*>
{
public:
    using ElementVector<Fabric*>::ElementVector;

    // The fabric's index in the list; -1 after an assertion report when it is absent.
    int IndexOfFabric(Fabric* fabric) const;
};

} // namespace Tessaly
