#pragma once
// Image files of any format FreeImage knows, as pixmaps for display (at most 4096 pixels a side).

#include <QPixmap>
#include <QString>

namespace Tessaly {

bool LoadImageAsPixmap(QPixmap& pixmap, const QString& path);

} // namespace Tessaly
