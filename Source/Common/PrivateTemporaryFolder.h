#pragma once

#include <QString>

namespace Tessaly {

// The per-user private temporary folder (mode 0700, owned by this user, not a symbolic link),
// created when missing. Empty when no such folder can be had.
QString PrivateTemporaryFolder();

} // namespace Tessaly
