#include "Ingredient/Image.h"

#include <FreeImage.h>

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

constexpr int kMaximumSide = 4096;
// 96 dots per inch, the last fallback for a picture without resolution.
constexpr float kFallbackDotsPerMetre = 3779.3308f;

} // namespace

Image::~Image()
{
    if (textureName == 0)
        return;
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->functions()->glDeleteTextures(1, &textureName);
}

bool Image::Load(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    filePath = info.absoluteFilePath();
    width = picture.width();
    height = picture.height();
    loadScale = 1.0f;
    if (width > kMaximumSide || height > kMaximumSide) {
        loadScale = float(kMaximumSide) / float(std::max(width, height));
        width = std::max(1, int(float(width) * loadScale));
        height = std::max(1, int(float(height) * loadScale));
    }
    resolution = picture.dotsPerMeterX() > 0 ? uint32_t(picture.dotsPerMeterX()) : 0u;
    modifiedTime = info.lastModified().toMSecsSinceEpoch();
    isLoaded = true;
    return true;
}

float Image::GetWidthMM() const
{
    uint32_t dots = uint32_t(std::trunc(float(resolution) * loadScale));
    const float perMillimetre = (dots == 0 ? kFallbackDotsPerMetre : float(dots)) / 1000.0f;
    return float(width) / perMillimetre;
}

float Image::GetHeightMM() const
{
    uint32_t dots = uint32_t(std::trunc(float(resolution) * loadScale));
    const float perMillimetre = (dots == 0 ? kFallbackDotsPerMetre : float(dots)) / 1000.0f;
    return float(height) / perMillimetre;
}

int ImageLibrary::FindOrLoad(const QString& path, bool forceNew)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    const QString absolute = info.absoluteFilePath();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    if (!forceNew) {
        for (size_t i = 0; i < size(); ++i) {
            const Image* image = (*this)[i];
            if (image && image->isLoaded && image->modifiedTime == modified
                && image->filePath.compare(absolute, Qt::CaseInsensitive) == 0)
                return int(i);
        }
    }
    auto* image = new Image();
    if (!image->Load(absolute)) {
        delete image;
        return -1;
    }
    push_back(image);
    return int(size() - 1);
}

} // namespace Tessaly
