#include "Ingredient/Image.h"

#include <FreeImage.h>

namespace Tessaly {

FIBITMAP* LimitImageSize(FIBITMAP* bitmap, float& scale, int filter)
{
    constexpr int limit = 4096;
    scale = 1.0f;
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    if (width <= limit && height <= limit)
        return bitmap;
    const float ratio = float(height) / float(width);
    int newWidth = limit;
    int newHeight = limit;
    float newScale = 1.0f;
    if (width < height) {
        newScale = float(limit) / float(height);
        newWidth = int(float(limit) / ratio);
    } else {
        newScale = float(limit) / float(width);
        newHeight = int(ratio * float(limit));
    }
    FIBITMAP* rescaled
        = FreeImage_Rescale(bitmap, std::max(newWidth, 1), std::max(newHeight, 1), FREE_IMAGE_FILTER(filter));
    if (!rescaled)
        return nullptr;
    FreeImage_Unload(bitmap);
    scale = newScale;
    return rescaled;
}

} // namespace Tessaly
