#pragma once
// Line readers for text files read through a FILE* (OBJ, MTL, ASCII STL) and two name helpers.
// The readers end the text with a NUL and never write past bufferSize bytes; a longer line or
// word is cut short, and the rest of it is still consumed.

#include <QString>

#include <cstddef>
#include <cstdio>

namespace Tessaly {

void SkipLine(FILE* file);
void ReadTrimmedLine(FILE* file, char* buffer, size_t bufferSize);
// False when more words follow on this line (the word then ends with its blank).
bool ReadWord(FILE* file, char* buffer, size_t bufferSize);

QString RemoveFileExtension(const QString& path);
// Names sort by prefix, then by their trailing number: Pattern2 before Pattern10.
bool NaturalNameLess(const QString& a, const QString& b);

} // namespace Tessaly
