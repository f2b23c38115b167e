#pragma once
// The normal map laid under one stitch's rows: its picture, strength and band width, tied to the
// stitch that owns it.

#include "Ingredient/Element.h"

#include <QString>

#include <cstdint>
#include <cstdio>

namespace Tessaly {

class FaceMaterial;
class StitchProperty;
class Texture;

class StitchNormalMapProperty : public Element
{
public:
    static constexpr int32_t kKind = 46;

    StitchNormalMapProperty();
    StitchNormalMapProperty(const StitchNormalMapProperty& other);
    // The picture is named relative to the shipped assets.
    StitchNormalMapProperty(StitchProperty* owner, const QString& imageName);
    StitchNormalMapProperty& operator=(const StitchNormalMapProperty&) = delete;
    ~StitchNormalMapProperty() override;
    virtual void Reserved2() { }

    void SetImage(const QString& path);
    void CopyFrom(const StitchNormalMapProperty& source);
    bool IsEqual(const StitchNormalMapProperty& other) const;
    bool WriteRecord(FILE* file) const;
    // Reads nothing below version 268. False on a damaged record.
    bool ReadRecord(FILE* file, const QString& folder, unsigned version);

    int32_t GetIntensity() const { return intensity; }
    void SetIntensity(int32_t value) { intensity = value; }
    void SetWidth(float value) { width = value; }
    Texture* GetTexture() const;
    void SetTexture(Texture* value);
    // The owning stitch's values; reported without an owner.
    float GetStitchPeriod() const;
    int32_t GetOwnerFace() const;
    float GetOwnerOffset() const;
    float GetOwnerDistance() const;

    StitchProperty* owner = nullptr;
    QString imagePath;
    int32_t intensity = 5;
    float width = 5.0f;
    FaceMaterial* material = nullptr;
    Texture* texture = nullptr;
};

} // namespace Tessaly
