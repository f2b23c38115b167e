#pragma once
// What a file is, from its suffix alone: whether the program opens it, whether it is an image or
// carries a thumbnail in its typed header, whether the library browser offers a menu for it, and
// which icon stands for it.

#include <QString>

class QMimeData;
class QPixmap;

namespace Tessaly {

// Every test compares the whole suffix (no dot) ignoring letter case.
bool IsSupportedFileExtension(const QString& suffix);
bool IsTypedFileExtension(const QString& suffix);
bool IsThumbnailImageExtension(const QString& suffix);
bool IsImageFileExtension(const QString& suffix);
bool HasFileContextMenu(const QString& suffix);
bool IsConvertibleCadExtension(const QString& suffix);

// The kinds with an icon of their own, in icon-table order; every other suffix takes the entry
// after the last.
inline constexpr int kFileKindIconCount = 31;
const char* FileKindIconSuffix(int index);
// "library_img_file_<suffix>.png" for a kind of the icon table (compared case-sensitively), else
// "library_img_file_other.png".
QString GetFileKindIconName(const QString& suffix);

// The image file scaled so that its longer side is 70 pixels; null when the file is missing or
// cannot be read whole. The caller owns it.
QPixmap* LoadImageThumbnail(const QString& path);

// The file a drop into the views carries: the path in the HTML text of a drag that started in one
// of our own widgets, else the first local file among the URLs; empty for anything else. Text from
// other programs is never taken as a path.
QString LibraryDropPath(const QMimeData* data, bool fromOwnWidget);

} // namespace Tessaly
