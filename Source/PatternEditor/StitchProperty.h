#pragma once
// One row set of visible thread: its kind, the picture tiled along the line, stitch and gap
// lengths, drawn width, thread thickness, offset from the line, row count and distance, face, and
// the thread's material per colourway. Lengths are kept in millimetres; the page's accessors
// work in the Library's display unit.

#include "Ingredient/Element.h"
#include "PatternEditor/Material2D.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>

namespace Tessaly {

class Material;
class StitchNormalMapProperty;

class StitchProperty : public Material2DList
{
public:
    static constexpr int32_t kNoLineCount = 10000;

    StitchProperty();
    StitchProperty(const StitchProperty&) = delete;
    StitchProperty& operator=(const StitchProperty&) = delete;
    ~StitchProperty() override;
    // The current colourway's front material, or null.
    virtual Material* GetCurrentMaterial() const;

    void InitDefaults();
    // Every own field and the normal map, not the materials.
    void CopyFrom(const StitchProperty& source);
    // The materials (deep copies) and every own field.
    void Assign(const StitchProperty& source);
    void ApplyPreset(const StitchProperty& source);
    bool IsEqual(const StitchProperty& other) const;

    // ---- page accessors, in the display unit ----
    float GetStitchWidth() const;
    void SetStitchWidth(float value);
    float GetThreadThickness() const;
    void SetThreadThickness(float value);
    float GetStitchLength() const;
    void SetStitchLength(float value);
    float GetStitchSpace() const;
    void SetStitchSpace(float value);
    // Negative offsets read as 0; the signed form gives them as stored.
    float GetOffset() const;
    float GetSignedOffset() const;
    void SetOffset(float value);
    float GetDistance() const;
    void SetDistance(float value);
    int32_t GetOffsetPreset() const { return offsetPreset; }
    int32_t GetFace() const { return face; }
    void SetFace(int32_t value) { face = value; }
    // 0 rows when no count was chosen, else at least 1.
    int32_t GetLineCount() const;
    int32_t GetDistancePreset() const;
    void SetDistancePreset(int32_t index);
    void SetOffsetPreset(int32_t index);

    static QStringList GetFaceNames();

    // ---- normal map ----
    void SetNormalMapEnabled(bool enabled);
    bool HasNormalMap() const { return normalMapProperty != nullptr; }
    void CreateNormalMap();

    // ---- pictures ----
    // The picture the kind draws at this thread thickness; empty for kinds that draw nothing.
    QString ChooseStitchImage() const;
    void UpdateStitchImage();
    void ApplyStitchImageToColorways(const QString& image, float space, float length, float width);
    // The 200 x 50 preview of the rows in one material's colour; transparent without a picture.
    // unknownType tells a picture whose type cannot be told.
    QImage DrawPreviewImage(const Material* material, bool* unknownType = nullptr) const;
    void UpdatePreviewImages();
    void SpreadFirstColorway();
    void FillUntexturedColorways();

    // ---- records and presets ----
    bool WriteRecord(FILE* file) const;
    // False on a damaged record; the fields read so far stay, so callers read into a fresh object.
    bool ReadRecord(FILE* file, const QString& folder, unsigned version);
    // False with the user told why; the target is unchanged on failure.
    bool SavePreset(const QString& path);
    // False, with the user told and this stitch unchanged, when the file cannot be opened or
    // unpacked, holds no readable record, or a record is too new.
    bool LoadPreset(const QString& path);
    void CollectImageVariants(std::set<QString>& files) const;
    void CollectFiles(std::set<QString>& files) const;
    static QString BaseImageName(const QString& path);

    // The selection block: copied, compared and stored as a whole.
    int32_t selectionReserved = 1;
    int32_t offsetPreset = 0;
    int32_t threadType = 1;
    int32_t cottonCountYarn = 0;
    int32_t cottonCountPly = 0;
    int32_t tex = 0;
    int32_t spiPreset = 0;
    int32_t pickIntervalPreset = 0;
    int32_t lineCount = kNoLineCount;
    int32_t distancePreset = 6;
    int32_t threadThicknessPreset = 0;
    int32_t selectionTail[7] = {};
    QString imagePath;
    QString presetName;
    QString stitchKind;
    float offset = 5.0f;
    float stitchWidth = 0.3f;
    float stitchPeriod = 3.0f;
    float stitchLength = 3.0f;
    float stitchSpace = 0.0f;
    float threadThickness = 0.3f;
    uint8_t optionByteA = 0;
    int32_t face = 1;
    uint8_t optionByteB = 0;
    float distance = 7.9375f;
    bool isUsed = false;
    std::unique_ptr<StitchNormalMapProperty> normalMapProperty;

private:
    bool ReadOldPresetRecord(FILE* file, const QString& folder, unsigned version);
    void DeriveImagePath(const QString& folder, unsigned version);
    bool ReadCurrentMaterial(FILE* file, const QString& folder, unsigned version);
};

// A stitch entry of a multi-stitch set: also an element (kind 28, "Stitch_<id>").
class SewingStyleStitchProperty : public StitchProperty, public Element
{
public:
    SewingStyleStitchProperty() = default;
    ~SewingStyleStitchProperty() override = default;
    void InitElement();
};

// Whether the kind draws its picture stretched to one stitch (the plain kinds) or whole.
bool IsPlainStitchKind(const QString& kind);
bool IsEdgeStitchKind(const QString& kind);

} // namespace Tessaly
