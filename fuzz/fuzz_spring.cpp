// Spring records of the cloth solver (DeforTessalSpring::ReadFromFile), text and binary.
#include "FuzzSupport.h"

#include "Geometry/DeforTessalSpring.h"
#include "Support/GarmentRecordTestFile.h"

using namespace Tessaly;

namespace {

std::string binarySpring(int version)
{
    std::string bytes;
    for (uint32_t v : { 3u, 11u, 12u })
        Test::AppendU32(bytes, v);
    for (float v : { 250.0f, 0.25f, 1.5f })
        Test::AppendF32(bytes, v);
    bytes.push_back(1);
    Test::AppendF32(bytes, 42.0f);
    Test::AppendF32(bytes, 0.5f);
    if (version >= 75)
        bytes.push_back(char(0x7F));
    if (version >= 241)
        Test::AppendF32(bytes, 1.0f);
    return bytes;
}

} // namespace

void Fuzz::WriteSeeds(const QString& folder)
{
    for (int version : { 30, 40 })
        Fuzz::WriteSeed(folder, QString("text-%1").arg(version),
                        Fuzz::Versioned(version, "1 2 3 10 0.1 0.02 7 1e3 0.5 "));
    for (int version : { 50, 75, 241 })
        Fuzz::WriteSeed(folder, QString("binary-%1").arg(version), Fuzz::Versioned(version, binarySpring(version)));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    Test::RecordFile in(input.record);
    DeforTessalSpring spring;
    spring.ReadFromFile(in.file, input.version);
}
