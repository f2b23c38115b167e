#pragma once
// What every fuzz target shares: a Qt application without a display or widgets in a private home,
// and the input split into a file version and the record bytes.
//
// Record input: two bytes little-endian, the file version, then the record; a record is read from
// a Test::RecordFile.

#include "Support/GarmentRecordTestFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Tessaly::Fuzz {

// Each target defines these two; FuzzSupport.cpp holds libFuzzer's entry points. When the variable
// TESSALYNE_FUZZ_SEEDS names a folder, WriteSeeds fills it and the process ends: that is how the
// corpus is made from the writers.
void WriteSeeds(const QString& folder);
void FuzzInput(const uint8_t* data, size_t size);

struct Input
{
    int version = 0;
    std::string record;
};
Input Split(const uint8_t* data, size_t size);

// A folder of the private home, emptied for each input.
QString ScratchFolder();
// Writes the bytes to the scratch folder under that name; the path.
QString WriteScratchFile(const QString& name, const std::string& bytes);

// The version in front of the record, as Split reads it.
std::string Versioned(int version, const std::string& record);
void WriteSeed(const QString& folder, const QString& name, const std::string& bytes);

// The folder of the garment a record is read from; it does not exist, so no picture is found beside it.
inline const QString garmentFolder = QStringLiteral("/nonexistent/garment/");

// The global Library as a garment load finds it: one current fabric and one colourway.
void ResetLibrary();

} // namespace Tessaly::Fuzz
