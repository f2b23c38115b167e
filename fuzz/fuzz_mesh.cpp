// Mesh records (Mesh::ReadFromFile), text before version 50 and binary from it.
#include "FuzzSupport.h"

#include "Support/GarmentRecordTestFile.h"
#include "Geometry/Mesh.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::WriteSeed(folder, "text-49",
                    Fuzz::Versioned(49, "VertexCount: 3\n0 0 0 1 0 0 \n0 1 0 \n\nTriangleCount: 1\n0 1 2 \n"));
    std::string bytes;
    Test::AppendU32(bytes, 3);
    for (float v : { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f })
        Test::AppendF32(bytes, v);
    Test::AppendU32(bytes, 1);
    for (uint32_t i : { 0u, 1u, 2u })
        Test::AppendU32(bytes, i);
    Fuzz::WriteSeed(folder, "binary-50", Fuzz::Versioned(50, bytes));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    Test::RecordFile in(input.record);
    Mesh mesh;
    mesh.meshFlag = true;
    mesh.ReadFromFile(in.file, input.version);
}
