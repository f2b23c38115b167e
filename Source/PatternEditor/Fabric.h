#pragma once
// A fabric: per-colourway face materials and the physical property.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/Material2D.h"
#include "PatternEditor/PatternPhysicalProperty.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tessaly {

class Fabric : public ColorwayInfoList, public Element
{
public:
    // One face-material entry per colourway, default physical values, then InitDefaults.
    Fabric();
    // The whole fabric: element fields and name, flags, all physical values and the materials
    // (shared, not duplicated). The copy has its own id and no references.
    Fabric(const Fabric& other);
    Fabric& operator=(const Fabric& other);

    // Physical values and the rigid fusible preset, as bond and skive layers of shapes use them.
    // Without a loaded "Fusible_Rigid" preset the built-in rigid values apply.
    void SetFusibleRigid();

    // The fabric record of shape, line and print records: name, face flags, the per-colourway face
    // materials and the physical record.
    bool WriteToStream(FILE* file) const;
    // False, with the fabric unchanged, on a short or damaged record.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version);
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
};

class FabricLibrary : public ElementVector<Fabric*>
{
public:
    using ElementVector<Fabric*>::ElementVector;

    // The fabric's index in the list; -1 after an assertion report when it is absent.
    int IndexOfFabric(Fabric* fabric) const;
};

} // namespace Tessaly
