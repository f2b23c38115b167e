#include "Ingredient/RenderProperties.h"

#include "Common/SaveFile.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <charconv>
#include <cstring>
#include <cmath>
#include <string>

namespace Tessaly {

bool g_applyingRenderProperties = false;

namespace {

const char* const kSeparator = "|^^|";
constexpr int kMaximumNameBytes = 255;
const int kRayCounts[4] = { 64, 256, 1024, 4096 };
const int kBounces[3] = { 2, 4, 6 };

// The shortest form with up to six significant digits, in the C locale.
QString ShortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

void AppendFixed(std::string& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

// A cursor over the text of a preset file.
struct Records
{
    const QByteArray& text;
    qsizetype at = 0;

    bool Literal(const char* literal)
    {
        const qsizetype n = qsizetype(std::strlen(literal));
        if (text.mid(at, n) != QByteArray(literal, n))
            return false;
        at += n;
        return true;
    }
    void SkipBlanks()
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    template<typename T> bool Number(T& out)
    {
        SkipBlanks();
        const char* begin = text.constData() + at;
        const char* end = text.constData() + text.size();
        if (begin != end && *begin == '+')
            ++begin;
        T value {};
        const auto result = std::from_chars(begin, end, value);
        if (result.ec != std::errc() || result.ptr == begin)
            return false;
        at = result.ptr - text.constData();
        out = value;
        return true;
    }
    // "label value|^^|"; the field changes only when the whole record matches.
    template<typename T> bool Record(const char* label, T& field)
    {
        const qsizetype start = at;
        T value {};
        if (Literal(label) && Number(value) && Literal(kSeparator)) {
            field = value;
            return true;
        }
        at = start;
        return false;
    }
};

} // namespace

RenderProperties::RenderProperties()
{
    name = QStringLiteral("Render Property");
}

RenderProperties::RenderProperties(const RenderProperties& other) = default;

RenderProperties& RenderProperties::operator=(const RenderProperties& other)
{
    if (&other == this)
        return *this;
    // The element part keeps its identity, references and place in the scene.
    const uint32_t references = referCount;
    Element::operator=(other);
    referCount = references;
    presetName = other.presetName;
    textListA = other.textListA;
    textListB = other.textListB;
    orientation = other.orientation;
    width = other.width;
    height = other.height;
    unit = other.unit;
    resolution = other.resolution;
    pixelsPerUnit = other.pixelsPerUnit;
    pixelWidth = other.pixelWidth;
    pixelHeight = other.pixelHeight;
    renderQuality = other.renderQuality;
    quality = other.quality;
    antialiasingSamples = other.antialiasingSamples;
    maxGIBounce = other.maxGIBounce;
    maxMCRays = other.maxMCRays;
    maxICRays = other.maxICRays;
    secondaryIrradianceCache = other.secondaryIrradianceCache;
    globalIlluminationLimit = other.globalIlluminationLimit;
    vignetteAmount = other.vignetteAmount;
    environmentItemName = other.environmentItemName;
    globalLimitItemName = other.globalLimitItemName;
    gradientItemName = other.gradientItemName;
    environmentRadiance = other.environmentRadiance;
    environmentRotation = other.environmentRotation;
    groundShown = other.groundShown;
    sunLightRadiance = other.sunLightRadiance;
    groundLightRadiance = other.groundLightRadiance;
    return *this;
}

RenderProperties::~RenderProperties() = default;

void RenderProperties::ApplyProperties()
{
    g_applyingRenderProperties = true;
    // Landscape exchanges the output's sides; the stored fields keep what the user typed, so a
    // saved and reloaded landscape preset keeps its size.
    const float across = orientation == 1 ? height : width;
    const float down = orientation == 1 ? width : height;
    if (unit == kPixels)
        pixelsPerUnit = 1.0f;
    else if (unit == kMillimeters)
        pixelsPerUnit = float(resolution) / 25.4f;
    else if (unit == kCentimeters)
        pixelsPerUnit = float(resolution) / 2.54f;
    else
        pixelsPerUnit = float(resolution);
    pixelWidth = double(pixelsPerUnit) * double(across);
    pixelHeight = double(pixelsPerUnit) * double(down);
    MainFrameBase* frame = g_mainFrame;
    if (frame)
        {
        const double size[2] = { pixelWidth, pixelHeight };
        frame->SetHQRenderSize(size);
    }
    g_applyingRenderProperties = false;
    if (frame)
        frame->ResumeHQPreview();
}

QStringList RenderProperties::OrientationNames()
{
    return { QStringLiteral("Portrait"), QStringLiteral("Landscape") };
}

QStringList RenderProperties::UnitNames()
{
    return { QStringLiteral("Pixels"), QStringLiteral("Inches"), QStringLiteral("Milimeters"),
             QStringLiteral("Centimeters") };
}

QStringList RenderProperties::RenderQualityNames()
{
    return { QStringLiteral("Draft Quality"), QStringLiteral("High Quality") };
}

QStringList RenderProperties::AntialiasingSampleNames()
{
    QStringList names;
    for (int i = 0; i <= 10; ++i)
        names << QString::number(1 << i);
    return names;
}

QStringList RenderProperties::GIBounceNames()
{
    return { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6") };
}

QStringList RenderProperties::RayCountNames()
{
    return { QStringLiteral("64(Faster)"), QStringLiteral("256(Default)"), QStringLiteral("1024(Higher Quality)"),
             QStringLiteral("4096(Maximum Quality)") };
}

QStringList RenderProperties::IrradianceCacheNames()
{
    return { QStringLiteral("Never"), QStringLiteral("Final and Extended Quality") };
}

QStringList RenderProperties::SizePresetNames()
{
    QStringList names;
    for (const RenderProperties& preset : TheLibrary().renderPresets)
        names << preset.presetName;
    return names;
}

int32_t RenderProperties::GetSizePresetIndex() const
{
    return TheLibrary().FindRenderPresetIndex(presetName);
}

void RenderProperties::SetSizePresetIndex(int32_t index)
{
    Library& library = TheLibrary();
    if (index >= 0 && size_t(index) < library.renderPresets.size())
        library.ApplyRenderPreset(index);
}

QString RenderProperties::ItemCommand(const QString& item, const QString& channel, const QString& value)
{
    QString command = QStringLiteral("select.subItem ") + item
        + QStringLiteral(" set ;render;environment;mediaClip;scene;camera;light;locator;textureLayer \n");
    if (!channel.isEmpty())
        command += QStringLiteral("item.channel ") + channel + value + QStringLiteral("\n");
    return command;
}

void RenderProperties::SendCommand(const QString& command) const
{
    MainFrameBase* frame = g_mainFrame;
    if (!frame)
        return;
    frame->SendHQRendererCommand(command);
    frame->ResumeHQPreview();
}

void RenderProperties::SetQuality(int32_t value)
{
    quality = value;
    SendCommand(QStringLiteral("pref.value preview.quality ") + ShortNumber(value * 0.01) + QStringLiteral("\n"));
}

void RenderProperties::SetAntialiasingSamples(int32_t index)
{
    antialiasingSamples = index;
    const int samples = index >= 0 && index <= 10 ? 1 << index : 1;
    SendCommand(QStringLiteral("pref.value preview.lowSamples ") + QString::number(samples) + QStringLiteral("\n"));
}

void RenderProperties::SetMaxGIBounce(int32_t index)
{
    maxGIBounce = index;
    const int bounces = index >= 0 && index < 3 ? kBounces[index] : 2;
    SendCommand(QStringLiteral("pref.value preview.giBounce ") + QString::number(bounces) + QStringLiteral("\n"));
}

void RenderProperties::SetMaxMCRays(int32_t index)
{
    maxMCRays = index;
    const int rays = index >= 0 && index < 4 ? kRayCounts[index] : 64;
    SendCommand(QStringLiteral("pref.value preview.mcRays ") + QString::number(rays) + QStringLiteral("\n"));
}

void RenderProperties::SetMaxICRays(int32_t index)
{
    maxICRays = index;
    const int rays = index >= 0 && index < 4 ? kRayCounts[index] : 64;
    SendCommand(QStringLiteral("pref.value preview.icRays ") + QString::number(rays) + QStringLiteral("\n"));
}

void RenderProperties::SetSecondaryIrradianceCache(int32_t value)
{
    secondaryIrradianceCache = value;
    SendCommand(QStringLiteral("pref.value preview.icCache2 ")
                + (value == 1 ? QStringLiteral("final-extended") : QStringLiteral("never")) + QStringLiteral("\n"));
}

void RenderProperties::SetEnvironmentRadiance(int32_t value)
{
    environmentRadiance = value;
    SendCommand(ItemCommand(environmentItemName, QStringLiteral("environment$radiance "), ShortNumber(value * 0.01)));
}

void RenderProperties::SetEnvironmentRotation(int32_t value)
{
    environmentRotation = value;
    SendCommand(ItemCommand(QStringLiteral("envTextureLocator"), QStringLiteral("txtrLocator(rotation)$rot.Y "),
                            QString::number(value)));
}

void RenderProperties::SetGlobalIlluminationLimit(int32_t value)
{
    globalIlluminationLimit = value;
    SendCommand(ItemCommand(globalLimitItemName, QStringLiteral("polyRender$globLimit "), QString::number(value)));
}

void RenderProperties::SetSunLightRadiance(int32_t value)
{
    sunLightRadiance = value;
    SendCommand(ItemCommand(QStringLiteral("DirectionalLight"), QStringLiteral("sunLight$radiance "),
                            ShortNumber(value * 0.01)));
}

void RenderProperties::SetGroundLightRadiance(int32_t value)
{
    groundLightRadiance = value;
    SendCommand(
        ItemCommand(QStringLiteral("GroundLight"), QStringLiteral("sunLight$radiance "), ShortNumber(value * 0.01)));
}

void RenderProperties::SetVignetteAmount(float value)
{
    vignetteAmount = value;
    SendCommand(ItemCommand(QStringLiteral("renderOutFinal"), QStringLiteral("renderOutput$vignAmt "),
                            ShortNumber(double(value) * 0.01)));
}

void RenderProperties::SetGroundShown(bool value)
{
    if (value == groundShown)
        return;
    groundShown = value;
    SendCommand(ItemCommand(QStringLiteral("ground"), QString(), QString())
                + QStringLiteral("layer.setVisibility ground\n"));
}

void RenderProperties::AttachEnvironmentToSun()
{
    SendCommand(ItemCommand(QStringLiteral("DirectionalLight"), QString(), QString())
                + QStringLiteral("item.parent DirectionalLight envTextureLocator 0 inPlace:1"));
}

bool RenderProperties::SaveRecords(const QString& path, bool sizeOnly) const
{
    std::string text = "Version: 2|^^|RP_Name: ";
    text += presetName.toLocal8Bit().toStdString();
    text += kSeparator;
    auto integer = [&text](const char* label, int value) {
        text += label;
        text += std::to_string(value);
        text += kSeparator;
    };
    auto real = [&text](const char* label, float value) {
        text += label;
        AppendFixed(text, double(value));
        text += kSeparator;
    };
    if (!sizeOnly)
        integer("Orientation: ", orientation);
    real("Width: ", width);
    real("Height: ", height);
    integer("Unit: ", unit);
    if (!sizeOnly) {
        integer("Resolution: ", resolution);
        integer("RenderQuality: ", renderQuality);
        integer("Quality: ", quality);
        integer("Antialiasingsamples: ", antialiasingSamples);
        integer("MaxGIBounce: ", maxGIBounce);
        integer("MaxMCRays: ", maxMCRays);
        integer("MaxICRays: ", maxICRays);
        integer("UseSecondaryIrradianceCache: ", secondaryIrradianceCache);
    }
    return SaveFileContents(path, QByteArray(text.data(), qsizetype(text.size())));
}

bool RenderProperties::LoadRecords(const QString& path, bool sizeOnly)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    Records in { text };
    in.SkipBlanks();
    int version = 0;
    if (!in.Literal("Version:") || !in.Number(version))
        return false;
    in.Literal(kSeparator);
    if (version > 1) {
        if (in.Literal("RP_Name: ")) {
            // The name ends at the first '|' or '^'.
            qsizetype end = in.at;
            while (end < text.size() && end - in.at < kMaximumNameBytes && text[end] != '|' && text[end] != '^')
                ++end;
            presetName = QString::fromLocal8Bit(text.mid(in.at, end - in.at));
            in.at = end;
            in.Literal(kSeparator);
        }
    } else {
        presetName = QFileInfo(path).fileName();
        presetName.chop(4);
    }
    if (!sizeOnly)
        in.Record("Orientation: ", orientation);
    in.Record("Width: ", width);
    in.Record("Height: ", height);
    in.Record("Unit: ", unit);
    if (!sizeOnly) {
        in.Record("Resolution: ", resolution);
        in.Record("RenderQuality: ", renderQuality);
        in.Record("Quality: ", quality);
        in.Record("Antialiasingsamples: ", antialiasingSamples);
        in.Record("MaxGIBounce: ", maxGIBounce);
        in.Record("MaxMCRays: ", maxMCRays);
        in.Record("MaxICRays: ", maxICRays);
        in.Record("UseSecondaryIrradianceCache: ", secondaryIrradianceCache);
    }
    ApplyProperties();
    return true;
}

bool RenderProperties::SavePresetFile(const QString& path) const
{
    return SaveRecords(path, false);
}

bool RenderProperties::LoadPresetFile(const QString& path)
{
    return LoadRecords(path, false);
}

bool RenderProperties::SaveSizePresetFile(const QString& path) const
{
    return SaveRecords(path, true);
}

bool RenderProperties::LoadSizePresetFile(const QString& path)
{
    return LoadRecords(path, true);
}

float RenderProperties::ConvertSizeForUnit(int32_t oldUnit, int32_t newUnit, int32_t resolution, float& first,
                                           float& second)
{
    if (resolution < 1)
        return 1.0f;
    if (first < 0.01f || second < 0.01f)
        return 0.01f;
    const float d = float(resolution);
    auto apply = [&](float factor, float code) {
        first *= factor;
        second *= factor;
        return code;
    };
    switch (oldUnit * 4 + newUnit) {
    case kPixels * 4 + kInches: return apply(1.0f / d, 0.01f);
    case kPixels * 4 + kMillimeters: return apply(25.4f / d, 25.4f);
    case kPixels * 4 + kCentimeters: return apply(2.54f / d, 2.54f);
    case kInches * 4 + kPixels: return apply(d, 0.01f);
    case kInches * 4 + kMillimeters: return apply(25.4f, 25.4f);
    case kInches * 4 + kCentimeters: return apply(2.54f, 2.54f);
    case kMillimeters * 4 + kPixels: return apply(d / 25.4f, 25.4f);
    case kMillimeters * 4 + kInches: return apply(1.0f / 25.4f, 25.4f);
    case kMillimeters * 4 + kCentimeters: return apply(0.1f, 10.0f);
    case kCentimeters * 4 + kPixels: return apply(d / 2.54f, 2.54f);
    case kCentimeters * 4 + kInches: return apply(1.0f / 2.54f, 2.54f);
    case kCentimeters * 4 + kMillimeters: return apply(10.0f, 10.0f);
    default: return 0.01f;
    }
}

} // namespace Tessaly
