#pragma once
// Numbers of the old text records in garment files: whitespace-separated, always in the C locale.

#include <cstdint>
#include <cstdio>
#include <string>

namespace Tessaly {

// The next whitespace-delimited word (at most 64 characters); false at the end of the file.
bool ReadTextWord(FILE* file, std::string& word);
bool ReadTextInt(FILE* file, int32_t& value);
bool ReadTextFloat(FILE* file, float& value);
// The next word is exactly label ("VertexCount:"), or starts with it and carries the integer
// ("VertexCount:3"); value receives the integer in both cases.
bool ReadTextLabelledInt(FILE* file, const char* label, int32_t& value);
bool ReadTextLabelledFloat(FILE* file, const char* label, float& value);

// A number read as scanf does: it ends where its characters end, so a separator written straight
// after it ("1.000000|^^|") stays in the file.
bool ReadScannedInt(FILE* file, int32_t& value);
bool ReadScannedFloat(FILE* file, float& value);
// Blanks, then exactly the separator text; false when anything else comes.
bool ReadSeparator(FILE* file, const char* separator);

// One number in the type of the field it fills, for records whose text and binary forms share a field list.
inline bool ReadTextField(FILE* file, float& value)
{
    return ReadTextFloat(file, value);
}

inline bool ReadTextField(FILE* file, int32_t& value)
{
    return ReadTextInt(file, value);
}

} // namespace Tessaly
