#pragma once
// Image files of any format FreeImage knows, as pixmaps for display (at most 4096 pixels a side).

#include <QPixmap>
#include <QString>

class QImage;
struct FIBITMAP;

namespace Tessaly {

bool LoadImageAsPixmap(QPixmap& pixmap, const QString& path);

// Shrinks a bitmap whose width or height exceeds 4096 pixels so that its longer side is 4096,
// keeping the aspect ratio, with the given FreeImage filter; the input is released and the scale
// (4096 / longer side, or 1) reported. Gives the input itself when it fits; null when rescaling
// fails, with the input left alone.
FIBITMAP* LimitImageSize(FIBITMAP* bitmap, float& scale, int filter);

// The picture as 32-bit ARGB, top row first, at most 4096 pixels a side. unknownType tells a file
// whose type the image reader cannot tell; false for that and for any failed load, silently.
bool LoadImageArgb(const QString& path, QImage& out, bool* unknownType = nullptr);

} // namespace Tessaly
