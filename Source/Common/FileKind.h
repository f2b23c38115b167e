#pragma once
// The extension each kind of save or export operation requires.

#include <QString>

namespace Tessaly {

// The path with the kind's extension appended unless it already ends in it (or in an accepted
// alternative), compared without regard to case.
QString EnsureFileKindExtension(const QString& path, int fileKind);

// The file kind of a path by its extension (any case); -1 for none. A ".zip" is a Gerber archive
// (38) when it holds a ".tmp" entry, else an OBJ archive (12).
int GetFileTypeFromExtension(QString path);
// The file kind a file dialog's filter string names (compared whole, ignoring case); 41 for any
// other filter.
int GetFileTypeFromFilter(QString filter);
// The image patterns of the image filters.
extern const char* const g_imageFileFilter;

} // namespace Tessaly
