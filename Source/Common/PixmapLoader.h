#pragma once
// Image files of any format FreeImage knows, as pixmaps for display (at most 4096 pixels a side).

#include <QPixmap>
#include <QString>

struct FIBITMAP;

namespace Tessaly {

bool LoadImageAsPixmap(QPixmap& pixmap, const QString& path);

// Shrinks a bitmap whose width or height exceeds 4096 pixels so that its longer side is 4096,
// keeping the aspect ratio, with the given FreeImage filter; the input is released and the scale
// (4096 / longer side, or 1) reported. Gives the input itself when it fits; null when rescaling
// fails, with the input left alone.
FIBITMAP* LimitImageSize(FIBITMAP* bitmap, float& scale, int filter);

} // namespace Tessaly
