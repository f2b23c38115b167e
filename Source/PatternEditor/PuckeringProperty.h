#pragma once
// The puckered band beside a stitch entry (kind 45) or along a seam allowance (kind 48): which relief
// picture is tiled along it, how long a repeat is, how wide the band is and on which face it shows.

#include "Ingredient/Element.h"

#include <QString>

#include <cstdint>
#include <cstdio>

namespace Tessaly {

class FaceMaterial;
class Texture;

class PuckeringProperty : public Element
{
public:
    static constexpr int32_t kStitchEntryKind = 45;
    static constexpr int32_t kSeamAllowanceKind = 48;

    PuckeringProperty();
    PuckeringProperty(const PuckeringProperty& other);
    explicit PuckeringProperty(const QString& imagePath);
    PuckeringProperty& operator=(const PuckeringProperty&) = delete;
    ~PuckeringProperty() override;
    virtual void Reserved2() { }

    void Reset();
    void Release();
    // Takes a new face material holding the picture as its colour texture.
    void SetImage(const QString& path);
    void ReloadImage();
    // The shipped picture of the preset row for this kind; empty for row 0 or a row outside the table.
    QString GetPresetImagePath() const;
    void SetPresetIndex(int32_t index);
    void SetLineCount(int32_t count);
    void SetDistancePreset(float value);
    void CopyFrom(const PuckeringProperty& source);
    bool IsEqual(const PuckeringProperty& other) const;
    bool WriteRecord(FILE* file) const;
    // False on a damaged record; the fields read so far stay, so callers read into a fresh object.
    bool ReadRecord(FILE* file, const QString& folder, unsigned version);
    // The picture file the band shows, or empty.
    QString GetTextureFilePath() const;

    QString imagePath;
    int32_t lineCount = 0;
    float distancePreset = 0.0f;
    QString sourceImagePath;
    int32_t face = 1;
    int32_t side = 0;
    int32_t presetIndex = 1;
    int32_t reservedLevel = 5;
    int32_t lengthLevel = 5;
    int32_t widthLevel = 5;
    bool optionFlag = false;
    FaceMaterial* material = nullptr;
    Texture* texture = nullptr;
    float offset = 0.0f;

private:
    void CheckKind() const;
};

} // namespace Tessaly
