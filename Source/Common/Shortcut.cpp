#include "Common/Shortcut.h"

#include "Common/CommonHelpers.h"

namespace Tessaly {

QKeySequence MakeShortcut(const QString& text)
{
    if ((text == QLatin1String("Q") || text == QLatin1String("W") || text == QLatin1String("E")) && IsGizmoDivided())
        return QKeySequence();
    return QKeySequence(text);
}

} // namespace Tessaly
