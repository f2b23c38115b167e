#pragma once
// A named block of physical values: the form in which a fabric's or a region's physical values are
// compared, written into records, read back from every older record form and loaded from presets.

#include "Solver/PhysicalProperty.h"

#include <QString>

#include <cstdio>

namespace Tessaly {

class PatternPhysicalProperty : public PhysicalProperty
{
public:
    // The record version the writer produces; newer versions are read as this one.
    static constexpr int32_t recordVersion = 6;

    // The physical-property record of the current version: int32 version, name, twelve values.
    bool WriteBinary(FILE* file) const;
    // One record of any version at the file position. binaryHeader says whether the version is an
    // int32 or a "Version: %d" line. A non-empty path names the block after that file. A short binary
    // body fails and changes nothing; text values that do not parse leave their fields as they were.
    bool Read(FILE* file, const QString& path, bool binaryHeader);
    // A physical-property preset file (typed "PSP" file, or an old plain text record). A file that
    // cannot be opened or read changes nothing.
    bool LoadPreset(const QString& path);
    // The twelve simulated values compare equal; kind, thickness, retired value and name do not count.
    bool HasSameValues(const PatternPhysicalProperty& other) const;

    QString name = QStringLiteral("Default");

private:
    bool ReadBinaryBody(FILE* file, int32_t version);
    void ReadTextBody(FILE* file, int32_t version);
};

} // namespace Tessaly
