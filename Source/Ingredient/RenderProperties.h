#pragma once
// The settings of final-quality rendering by the external renderer: output size and unit,
// resolution, quality, sampling and lighting. Setters of renderer-facing values send the
// renderer its text command through the main window.

#include "Ingredient/SceneObject.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Tessaly {

class RenderProperties : public SceneObject
{
public:
    enum Unit : int32_t { kPixels = 0, kInches = 1, kMillimeters = 2, kCentimeters = 3 };

    RenderProperties();
    RenderProperties(const RenderProperties& other);
    // Copies every setting; the element part keeps its identity.
    RenderProperties& operator=(const RenderProperties& other);
    ~RenderProperties() override;

    // Swaps width and height in landscape, derives the pixel size and hands it to the main window.
    void ApplyProperties() override;

    // ---- choice lists of the property page ----
    static QStringList OrientationNames();
    static QStringList UnitNames();
    static QStringList RenderQualityNames();
    static QStringList AntialiasingSampleNames();
    static QStringList GIBounceNames();
    static QStringList RayCountNames();
    static QStringList IrradianceCacheNames();
    static QStringList SizePresetNames();

    // ---- getters and setters of the property page ----
    int32_t GetOrientation() const { return orientation; }
    void SetOrientation(int32_t value) { orientation = value; }
    float GetWidth() const { return width; }
    void SetWidth(float value) { width = value; }
    float GetHeight() const { return height; }
    void SetHeight(float value) { height = value; }
    int32_t GetUnit() const { return unit; }
    void SetUnit(int32_t value) { unit = value; }
    int32_t GetResolution() const { return resolution; }
    void SetResolution(int32_t value) { resolution = value; }
    int32_t GetRenderQuality() const { return renderQuality; }
    void SetRenderQuality(int32_t value) { renderQuality = value; }
    int32_t GetQuality() const { return quality; }
    void SetQuality(int32_t value);
    int32_t GetAntialiasingSamples() const { return antialiasingSamples; }
    void SetAntialiasingSamples(int32_t index);
    int32_t GetMaxGIBounce() const { return maxGIBounce; }
    void SetMaxGIBounce(int32_t index);
    int32_t GetMaxMCRays() const { return maxMCRays; }
    void SetMaxMCRays(int32_t index);
    int32_t GetMaxICRays() const { return maxICRays; }
    void SetMaxICRays(int32_t index);
    int32_t GetSecondaryIrradianceCache() const { return secondaryIrradianceCache; }
    void SetSecondaryIrradianceCache(int32_t value);
    int32_t GetGlobalIlluminationLimit() const { return globalIlluminationLimit; }
    void SetGlobalIlluminationLimit(int32_t value);
    float GetVignetteAmount() const { return vignetteAmount; }
    void SetVignetteAmount(float value);
    int32_t GetEnvironmentRadiance() const { return environmentRadiance; }
    void SetEnvironmentRadiance(int32_t value);
    int32_t GetEnvironmentRotation() const { return environmentRotation; }
    void SetEnvironmentRotation(int32_t value);
    bool GetGroundShown() const { return groundShown; }
    void SetGroundShown(bool value);
    int32_t GetSunLightRadiance() const { return sunLightRadiance; }
    void SetSunLightRadiance(int32_t value);
    int32_t GetGroundLightRadiance() const { return groundLightRadiance; }
    void SetGroundLightRadiance(int32_t value);
    // The size preset matching the preset name, -1 when none; choosing applies it.
    int32_t GetSizePresetIndex() const;
    void SetSizePresetIndex(int32_t index);
    // Hangs the environment texture under the sun light for a preview.
    void AttachEnvironmentToSun();

    // ---- preset files; a file that cannot be opened is ignored ----
    bool SavePresetFile(const QString& path) const;
    bool LoadPresetFile(const QString& path);
    bool SaveSizePresetFile(const QString& path) const;
    bool LoadSizePresetFile(const QString& path);

    // Converts the two sizes for a change of unit at a resolution; returns the factor's code.
    static float ConvertSizeForUnit(int32_t oldUnit, int32_t newUnit, int32_t resolution, float& first,
                                    float& second);
    // The text of one item command, with the channel's value line when a channel is given.
    static QString ItemCommand(const QString& item, const QString& channel, const QString& value);

    QString presetName = QStringLiteral("Custom");
    QStringList textListA;
    QStringList textListB;
    int32_t orientation = 0;
    float width = 680.0f;
    float height = 885.0f;
    int32_t unit = kPixels;
    int32_t resolution = 72;
    float pixelsPerUnit = 1.0f;
    double pixelWidth = -1.0;
    double pixelHeight = -1.0;
    int32_t renderQuality = 0;
    int32_t quality = 50;
    int32_t antialiasingSamples = 0;
    int32_t maxGIBounce = 0;
    int32_t maxMCRays = 0;
    int32_t maxICRays = 0;
    int32_t secondaryIrradianceCache = 0;
    int32_t globalIlluminationLimit = 1;
    float vignetteAmount = 0.0f;
    QString environmentItemName;
    QString globalLimitItemName;
    QString gradientItemName;
    int32_t environmentRadiance = 120;
    int32_t environmentRotation = 0;
    bool groundShown = true;
    int32_t sunLightRadiance = 20;
    int32_t groundLightRadiance = 10;

private:
    void SendCommand(const QString& command) const;
    bool LoadRecords(const QString& path, bool sizeOnly);
    bool SaveRecords(const QString& path, bool sizeOnly) const;
};

// Set while render settings are being applied; the preview ignores resume requests meanwhile.
extern bool g_applyingRenderProperties;

} // namespace Tessaly
