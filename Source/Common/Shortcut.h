#pragma once

#include <QKeySequence>
#include <QString>

namespace Tessaly {

// The key sequence of a user-defined shortcut text; Q, W and E stay free while the gizmo is divided,
// since the divided gizmo uses those keys.
QKeySequence MakeShortcut(const QString& text);

} // namespace Tessaly
