#pragma once
// The garment file writers of the main frame: the compressed garment (".zpac", a typed file whose
// body is a zip archive) and the cloth file (".pac") inside it.

#include <QString>

#include <set>

namespace Tessaly {

class MainFrameBase;

// Writes the cloth file's records at pacPath; style files written beside it join members.
bool SaveClothFile(MainFrameBase& frame, const QString& pacPath, std::set<QString>& members);
// Writes the garment file at path. Everything is built in a private temporary folder; path is
// replaced only when every step succeeded, so a failure keeps the old file. The thumbnail beside
// the file follows only a success.
bool SaveGarment(MainFrameBase& frame, const QString& path);

// The progress text a successful save reports last.
inline constexpr const char* kSaveCompleteText = "Complete";

} // namespace Tessaly
