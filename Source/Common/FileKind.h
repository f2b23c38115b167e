#pragma once
// The extension each kind of save or export operation requires.

#include <QString>

namespace Tessaly {

// The path with the kind's extension appended unless it already ends in it (or in an accepted
// alternative), compared without regard to case.
QString EnsureFileKindExtension(const QString& path, int fileKind);

} // namespace Tessaly
