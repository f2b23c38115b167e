#pragma once
// A reversible scrambler of short texts into hexadecimal digit strings, and the MD5 check text
// stored beside them. Garment history records are kept in this form.

#include <QString>

namespace Tessaly {

// Each UTF-16 code unit as four hex digits, substituted and permuted; out is cleared first.
void EncodeScrambledText(const QString& text, QString& scrambled);
// The inverse of EncodeScrambledText; a trailing incomplete group is ignored.
void DecodeScrambledText(const QString& scrambled, QString& text);
// The inverse for the older two-digit form: each decoded byte becomes one Latin-1 character.
void DecodeScrambledBytes(const QString& scrambled, QString& text);
// The MD5 digest of the text's Latin-1 bytes as 32 lower-case hex digits.
QString Md5HexOfText(const QString& text);

} // namespace Tessaly
