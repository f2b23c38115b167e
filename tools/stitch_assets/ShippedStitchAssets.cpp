#include "ShippedStitchAssets.h"

#include "Common/BinaryFile.h"
#include "Common/FilePath.h"
#include "Ingredient/Material.h"
#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/PuckeringProperty.h"
#include "PatternEditor/SeamAllowanceProperty.h"
#include "PatternEditor/StitchPresetArchive.h"
#include "PatternEditor/StitchProperty.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace Tessaly::ShippedStitchAssets {

namespace {

const QString kStitchFolder = QStringLiteral("Preset/Sewing/Topstitch_Image/");
const QString kMultiFolder = QStringLiteral("Preset/Sewing/Multi_Stitch/");
const QString kSeamAllowanceFolder = QStringLiteral("Preset/Sewing/Seam_Allowance_Puckering/");

// Thread pictures are drawn white on transparent: the thread colour tints them.
using Drawer = std::function<void(QPainter&, int width, int height, double pen)>;

void DrawDash(QPainter& p, int w, int h, double pen)
{
    p.setPen(QPen(QColor(245, 245, 245), pen * h, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(h * 0.3, h / 2.0), QPointF(w - h * 0.3, h / 2.0));
    p.setPen(QPen(QColor(190, 190, 190), pen * h * 0.3));
    p.drawLine(QPointF(h * 0.5, h / 2.0 + pen * h * 0.2), QPointF(w - h * 0.5, h / 2.0 + pen * h * 0.2));
}

void DrawZigzag(QPainter& p, int w, int h, double pen)
{
    QPainterPath path(QPointF(0, h * 0.85));
    path.lineTo(w / 2.0, h * 0.15);
    path.lineTo(w, h * 0.85);
    p.setPen(QPen(QColor(245, 245, 245), pen * h * 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void DrawOverlock(QPainter& p, int w, int h, double pen)
{
    p.setPen(QPen(QColor(245, 245, 245), pen * h * 0.35, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double x = (i + 0.5) * w / 3.0;
        p.drawLine(QPointF(x - w / 8.0, h * 0.1), QPointF(x + w / 8.0, h * 0.9));
    }
    p.drawLine(QPointF(0, h * 0.12), QPointF(w, h * 0.12));
}

void DrawButtonHole(QPainter& p, int w, int h, double pen)
{
    p.setPen(QPen(QColor(245, 245, 245), pen * h * 0.3, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 6; ++i) {
        const double x = (i + 0.5) * w / 6.0;
        p.drawLine(QPointF(x, h * 0.1), QPointF(x, h * 0.9));
    }
}

void DrawPick(QPainter& p, int w, int h, double pen)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 245));
    p.drawEllipse(QPointF(w / 2.0, h / 2.0), pen * h * 0.5, pen * h * 0.5);
}

bool SavePicture(const QString& assetFolder, const QString& relative, const QImage& image)
{
    const QString path = assetFolder + relative;
    if (!CreateFolder(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray format = relative.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG";
    return image.save(path, format.constData(), 92);
}

QImage Thread(int w, int h, const Drawer& draw, double pen)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, w, h, pen);
    return image;
}

// A relief picture as a normal map: waves across the band, their strength and length by kind.
QImage Relief(int w, int h, double waves, double strength, double ripple)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double phase = 2.0 * M_PI * waves * x / w + ripple * std::sin(2.0 * M_PI * y / h);
            const double fade = 1.0 - double(y) / h;
            const double nx = strength * fade * std::cos(phase);
            const double ny = strength * 0.3 * std::sin(2.0 * M_PI * y / h);
            const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
            image.setPixel(x, y, qRgb(int(127.5 * (nx + 1)), int(127.5 * (ny + 1)), int(127.5 * (nz + 1))));
        }
    return image;
}

QImage Badge(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 124, 132), 1.0));
    painter.setBrush(QColor(58, 61, 68));
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1.0, h - 1.0), 4, 4);
    return image;
}

struct ThreadKind
{
    const char* name;
    Drawer draw;
    bool variants;
};

const std::vector<ThreadKind>& ThreadKinds()
{
    static const std::vector<ThreadKind> kinds = {
        { "Basic", DrawDash, false },          { "Basic(Straight Stitch)", DrawDash, false },
        { "Basic_Offset_0", DrawDash, false }, { "Pick Stitch", DrawPick, false },
        { "Zigzag", DrawZigzag, true },        { "Overlock", DrawOverlock, true },
        { "ButtonHole", DrawButtonHole, true },
    };
    return kinds;
}

const char* const kVariantSuffixes[] = { "_verythin", "_thin", "_thick", "_verythick" };
const double kVariantPens[] = { 0.12, 0.2, 0.45, 0.6 };

struct ReliefPicture
{
    const char* path;
    double waves, strength, ripple;
};

const std::vector<ReliefPicture>& ReliefPictures()
{
    static const std::vector<ReliefPicture> pictures = {
        { "Preset/Sewing/Puckering_Image/inner_puckering/cotton_inner_puckering.jpg", 6, 0.45, 0.6 },
        { "Preset/Sewing/Puckering_Image/inner_puckering/jean_inner_puckering.jpg", 4, 0.6, 0.4 },
        { "Preset/Sewing/Puckering_Image/inner_puckering/leather_inner_puckering.jpg", 3, 0.5, 0.2 },
        { "Preset/Sewing/Puckering_Image/inner_puckering/wind_inner_puckering.jpg", 8, 0.55, 0.9 },
        { "Preset/Sewing/Puckering_Image/inner_puckering/polypdding_inner_puckering.jpg", 3, 0.7, 0.3 },
        { "Preset/Sewing/Puckering_Image/seam_puckering/cotton_seam_puckering.jpg", 7, 0.4, 0.7 },
        { "Preset/Sewing/Puckering_Image/seam_puckering/jean_seam_puckering.jpg", 5, 0.55, 0.5 },
        { "Preset/Sewing/Puckering_Image/seam_puckering/leather_seam_puckering.jpg", 3, 0.45, 0.25 },
        { "Preset/Sewing/Puckering_Image/seam_puckering/wind_seam_puckering.jpg", 9, 0.5, 1.0 },
        { "Preset/Sewing/Puckering_Image/seam_puckering/polypdding_seam_puckering.jpg", 4, 0.65, 0.35 },
        { "Preset/Sewing/Puckering_Image/seam_puckering/polypadding_seam_puckering.jpg", 4, 0.65, 0.35 },
        { "Preset/Sewing/Puckering_Image/seam_allowance/sijub01.jpg", 2, 0.35, 0.15 },
        { "Preset/Sewing/Puckering_Image/cotton_inner_puckering_0067787e_kiz.jpg", 6, 0.45, 0.6 },
    };
    return pictures;
}

void SetThreadColour(StitchProperty& stitch, float r, float g, float b)
{
    const float rgb[3] = { r, g, b };
    for (Material2D* entry : stitch.entries)
        if (entry && entry->faces[Material2D::Front])
            entry->faces[Material2D::Front]->SetBaseColor(rgb);
}

struct StitchValues
{
    const char* kind;
    float length, space, width, thickness, offset;
    int lines;
    float distance;
    float colour[3];
};

void Configure(StitchProperty& stitch, const StitchValues& values, const QString& name)
{
    stitch.stitchKind = QLatin1String(values.kind);
    stitch.presetName = name;
    stitch.imagePath = StitchAssetPath(kStitchFolder + QLatin1String(values.kind) + QStringLiteral(".png"));
    stitch.stitchLength = values.length;
    stitch.stitchSpace = values.space;
    stitch.stitchPeriod = values.length + values.space;
    stitch.stitchWidth = values.width;
    stitch.threadThickness = values.thickness;
    stitch.offset = values.offset;
    stitch.lineCount = values.lines;
    stitch.distance = values.distance;
    stitch.isUsed = true;
    SetThreadColour(stitch, values.colour[0], values.colour[1], values.colour[2]);
    stitch.UpdateStitchImage();
}

const StitchValues kBasic { "Basic", 3.0f, 1.0f, 0.4f, 0.4f, 1.5f, 1, 6.35f, { 0.12f, 0.16f, 0.32f } };
const StitchValues kTwin { "Basic", 3.5f, 1.0f, 0.5f, 0.5f, 1.5f, 2, 6.35f, { 0.78f, 0.55f, 0.16f } };
const StitchValues kZigzag { "Zigzag", 2.5f, 0.0f, 2.0f, 0.6f, 2.0f, 1, 7.9375f, { 0.85f, 0.85f, 0.82f } };
const StitchValues kOverlock { "Overlock", 1.5f, 0.0f, 4.0f, 0.4f, 0.0f, 1, 7.9375f, { 0.2f, 0.2f, 0.2f } };

void FillSet(MultiStitchProperty& set, const std::vector<StitchValues>& used)
{
    for (size_t i = 0; i < used.size() && i < set.stitches.size(); ++i)
        Configure(*set.stitches[i], used[i], QStringLiteral("Custom"));
    set.Rebuild();
}

} // namespace

QStringList PicturePaths()
{
    QStringList paths;
    for (const ThreadKind& kind : ThreadKinds()) {
        paths << kStitchFolder + QLatin1String(kind.name) + QStringLiteral(".png");
        if (kind.variants)
            for (const char* suffix : kVariantSuffixes)
                paths << kStitchFolder + QLatin1String(kind.name) + QLatin1String(suffix) + QStringLiteral(".png");
    }
    paths << kStitchFolder + QStringLiteral("None_0956821e_kiz.png");
    paths << QStringLiteral("Preset/DefaultImage/SST_base.png") << QStringLiteral("Preset/DefaultImage/SST_File_base.png");
    paths << QStringLiteral("Preset/Sewing/Stitch_NormalMap/Default_normal.png");
    for (const ReliefPicture& picture : ReliefPictures())
        paths << QLatin1String(picture.path);
    return paths;
}

bool DrawPictures(const QString& assetFolder)
{
    bool ok = true;
    for (const ThreadKind& kind : ThreadKinds()) {
        const bool edge = kind.variants;
        const int w = edge ? 48 : 96;
        const int h = edge ? 24 : 16;
        ok = SavePicture(assetFolder, kStitchFolder + QLatin1String(kind.name) + QStringLiteral(".png"),
                         Thread(w, h, kind.draw, edge ? 0.3 : 0.55))
            && ok;
        if (!edge)
            continue;
        for (size_t i = 0; i < 4; ++i)
            ok = SavePicture(assetFolder,
                             kStitchFolder + QLatin1String(kind.name) + QLatin1String(kVariantSuffixes[i])
                                 + QStringLiteral(".png"),
                             Thread(w, h, kind.draw, kVariantPens[i]))
                && ok;
    }
    // The picture of "no stitch": a fully transparent strip.
    QImage none(32, 8, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    ok = SavePicture(assetFolder, kStitchFolder + QStringLiteral("None_0956821e_kiz.png"), none) && ok;
    ok = SavePicture(assetFolder, QStringLiteral("Preset/DefaultImage/SST_base.png"), Badge(36, 36)) && ok;
    ok = SavePicture(assetFolder, QStringLiteral("Preset/DefaultImage/SST_File_base.png"), Badge(72, 36)) && ok;
    ok = SavePicture(assetFolder, QStringLiteral("Preset/Sewing/Stitch_NormalMap/Default_normal.png"),
                     Relief(64, 16, 4, 0.5, 0.0))
        && ok;
    for (const ReliefPicture& picture : ReliefPictures())
        ok = SavePicture(assetFolder, QLatin1String(picture.path),
                         Relief(128, 64, picture.waves, picture.strength, picture.ripple))
            && ok;
    return ok;
}

QStringList StitchPresetFiles()
{
    return { kStitchFolder + QStringLiteral("Basic.STP"), kStitchFolder + QStringLiteral("Zigzag.STP"),
             kStitchFolder + QStringLiteral("Overlock.STP") };
}

QStringList MultiStitchPresetFiles()
{
    return { kMultiFolder + QStringLiteral("Single_Needle.MSTP"), kMultiFolder + QStringLiteral("Twin_Needle.MSTP") };
}

QStringList StylePresetFiles()
{
    return { kMultiFolder + QStringLiteral("Jeans_Topstitch.sew"), kMultiFolder + QStringLiteral("Edge_Overlock.sew") };
}

QStringList SeamAllowancePresetFiles()
{
    return { kSeamAllowanceFolder + QStringLiteral("Cotton_Seam.SAP") };
}

std::unique_ptr<StitchProperty> MakeStitchPreset(const QString& file)
{
    const QString name = QFileInfo(file).completeBaseName();
    auto stitch = std::make_unique<StitchProperty>();
    if (name == QLatin1String("Zigzag"))
        Configure(*stitch, kZigzag, name);
    else if (name == QLatin1String("Overlock"))
        Configure(*stitch, kOverlock, name);
    else
        Configure(*stitch, kBasic, name);
    return stitch;
}

std::unique_ptr<MultiStitchProperty> MakeMultiStitchPreset(const QString& file)
{
    auto set = std::make_unique<MultiStitchProperty>();
    set->name = QFileInfo(file).completeBaseName();
    if (set->name == QLatin1String("Twin_Needle"))
        FillSet(*set, { kTwin });
    else
        FillSet(*set, { kBasic });
    return set;
}

std::unique_ptr<TopStitchStyleProperty> MakeStylePreset(const QString& file)
{
    auto style = std::make_unique<TopStitchStyleProperty>();
    style->name = QFileInfo(file).completeBaseName();
    if (style->name == QLatin1String("Edge_Overlock"))
        FillSet(*style->multiStitchProperty, { kOverlock });
    else
        FillSet(*style->multiStitchProperty, { kTwin, kBasic });
    style->Rebuild();
    return style;
}

std::unique_ptr<SeamAllowanceProperty> MakeSeamAllowancePreset(const QString& file)
{
    auto preset = std::make_unique<SeamAllowanceProperty>();
    preset->presetName = QFileInfo(file).completeBaseName();
    preset->puckeringSetting = 2;
    preset->puckeringProperty->SetPresetIndex(2);
    return preset;
}

bool SaveSeamAllowancePreset(const SeamAllowanceProperty& preset, const QString& path)
{
    const QString recordName = ChangeFileExtension(QFileInfo(path).fileName(), QStringLiteral("sap.tmp"));
    std::set<QString> members;
    if (!preset.puckeringProperty->imagePath.isEmpty())
        members.insert(preset.puckeringProperty->imagePath);
    return SavePresetArchive(
               path, kSeamAllowancePresetKind, recordName,
               [&preset](FILE* file) { return WriteI32(file, kStitchPresetVersion) && preset.WriteRecord(file); },
               members, QPixmap())
        == PresetSaveResult::Saved;
}

} // namespace Tessaly::ShippedStitchAssets
