#include "Ingredient/Library.h"

#include "Common/AssetFolder.h"
#include "Common/KTMessage.h"
#include "Common/PixmapLoader.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/TextureColorChange.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace Tessaly {

void Library::StoreColorwayPrintTextures()
{
    std::vector<PrintTexture*> prints;
    for (Pattern* pattern : patternList) {
        if (!pattern)
            continue;
        for (PrintTexture* print : pattern->printTextures)
            if (print)
                prints.push_back(print);
    }
    for (size_t c = 0; c < colorwayList.size(); ++c) {
        std::vector<ColorwayInfo*>& column = colorwayList[c].printTextures;
        column.clear();
        for (PrintTexture* print : prints) {
            const Fabric* fabric = print->fabric;
            if (!fabric || fabric->entries.empty()) {
                column.push_back(nullptr);
                continue;
            }
            KT_ASSERT(c < fabric->entries.size());
            column.push_back(c < fabric->entries.size() ? fabric->entries[c] : nullptr);
        }
    }
}

Fabric* Library::FindEquivalentFabric(const Fabric* fabric, const std::vector<Fabric*>& fabrics) const
{
    if (!fabric)
        return nullptr;
    for (Fabric* candidate : fabrics)
        if (candidate && candidate->IsVisible() && candidate->IsEquivalent(*fabric))
            return candidate;
    return nullptr;
}

QString Library::MakeDefaultName(int kind) const
{
    if (kind != 34)
        return QString();
    if (visibleFabricList.empty())
        return QStringLiteral("Default_Fabric");
    const QString prefix = QStringLiteral("FABRIC");
    int largest = 0;
    for (const Fabric* fabric : visibleFabricList) {
        if (!fabric || !fabric->IsVisible())
            continue;
        const QString first = fabric->name.section(QLatin1Char('_'), 0, 0);
        const QString second = fabric->name.section(QLatin1Char('_'), 1, 1);
        bool isNumber = false;
        const int number = second.toInt(&isNumber, 10);
        if (first == prefix && isNumber)
            largest = std::max(largest, number);
    }
    return prefix + QLatin1Char('_') + QString::number(largest + 1);
}

void Library::AddFabric(Fabric* fabric, bool undoable)
{
    KT_ASSERT(fabric);
    if (!fabric)
        return;
    fabricList.push_back(fabric);
    visibleFabricList.push_back(fabric);
    fabric->UpdatePreview();
    if (mainFrame)
        mainFrame->RefreshColorwayPanel();
    // The undoable form belongs to the fabric panel's commands.
    KT_ASSERT(!undoable);
}

namespace {

// A shipped or given picture as a 32-bit image, or null.
QImage loadPicture(const QString& path)
{
    QPixmap pixmap;
    if (!QFileInfo(path).isFile() || !LoadImageAsPixmap(pixmap, path) || pixmap.isNull())
        return QImage();
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QPixmap* Library::MakeFabricThumbnail(const QString& texturePath, const float (&colour)[3], bool colourChange) const
{
    // Pixmaps need the GUI application; batch and fuzz runs save without a swatch.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QImage base = loadPicture(GetAssetFolder() + QStringLiteral("Preset/DefaultImage/fab_base.png"));
    const QImage cover = loadPicture(GetAssetFolder() + QStringLiteral("Preset/DefaultImage/fab_cover.png"));
    if (base.isNull() || cover.isNull() || cover.size() != base.size())
        return nullptr;
    QImage texture;
    if (!texturePath.isEmpty()) {
        texture = loadPicture(texturePath);
        if (texture.isNull())
            return nullptr;
        texture = texture.scaled(base.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
        if (colourChange) {
            std::vector<unsigned char> changed(size_t(texture.bytesPerLine()) * size_t(texture.height()));
            TextureColorChangeHelper helper(texture.constBits(), changed.data(), int(changed.size()), texture.width(),
                                            texture.height(), int(texture.bytesPerLine()), 32);
            if (helper.ChangeColor(0, 0))
                texture = QImage(changed.data(), texture.width(), texture.height(), texture.bytesPerLine(),
                                 QImage::Format_ARGB32)
                              .copy();
        }
    }
    const int tint[3] = { int(colour[0] * 255.0f), int(colour[1] * 255.0f), int(colour[2] * 255.0f) };
    QImage result(base.size(), base.format());
    for (int y = 0; y < base.height(); ++y) {
        for (int x = 0; x < base.width(); ++x) {
            const QRgb c = cover.pixel(x, y);
            if (qAlpha(c) != 0) {
                result.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), 255));
                continue;
            }
            const QRgb b = base.pixel(x, y);
            const QRgb t = texture.isNull() ? qRgba(255, 255, 255, 255) : texture.pixel(x, y);
            const int bs[3] = { qRed(b), qGreen(b), qBlue(b) };
            const int ts[3] = { qRed(t), qGreen(t), qBlue(t) };
            int out[3];
            for (int k = 0; k < 3; ++k)
                out[k] = std::clamp((ts[k] * bs[k] / 255) * tint[k] / 255, 0, 255);
            result.setPixel(x, y, qRgba(out[0], out[1], out[2], 255));
        }
    }
    return new QPixmap(QPixmap::fromImage(result));
}

} // namespace Tessaly
