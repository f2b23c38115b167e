// The solver state stored in garment files before version 200: text blocks below version 50,
// little-endian binary blocks from 50. Every count is bounded by the bytes left and every index
// checked against what it names, so that a damaged block fails instead of reading wild.

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Geometry/GarmentRecordText.h"
#include "Solver/DeforTessal.h"

#include <cstring>
#include <string>

namespace Tessaly {

namespace {

// Versions that change the blocks.
constexpr int kThicknessBlockFirst = 23;
constexpr int kThicknessBlockLast = 25;
constexpr int kVertexIntVersion = 22;
constexpr int kEdgeBlockVersion = 22;
constexpr int kStoredEdgeSpringVersion = 24;
constexpr int kTextRecordVersion = 22;
constexpr int kShortTextRecordVersion = 20;
constexpr int kFrictionVersion = 66;
constexpr int kBucklingStiffnessVersion = 67;
constexpr int kPressureVersion = 73;
constexpr int kOneBucklingValueLast = 224;
constexpr int kWingScaleVersion = 67;
constexpr int kWingShareVersion = 68;
constexpr int kPercentCoefficientsLast = 36;

// Text numbers take at least two bytes with their separator.
constexpr uint64_t kTextNumberBytes = 2;

bool Word(FILE* file, const char* expected)
{
    std::string word;
    return ReadTextWord(file, word) && word == expected;
}

bool Floats(FILE* file, bool text, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(text ? ReadTextFloat(file, values[i]) : ReadF32(file, values[i])))
            return false;
    return true;
}

bool Ints(FILE* file, bool text, int32_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(text ? ReadTextInt(file, values[i]) : ReadI32(file, values[i])))
            return false;
    return true;
}

bool Skip(FILE* file, size_t bytes)
{
    unsigned char buffer[16];
    while (bytes > 0) {
        const size_t n = std::min(bytes, sizeof(buffer));
        if (!ReadExactly(file, buffer, n))
            return false;
        bytes -= n;
    }
    return true;
}

bool ReadThicknessBlock(FILE* file, InteractiveMesh& mesh)
{
    if (!Word(file, "InteractiveMesh"))
        return false;
    float value = 0.f;
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        if (!ReadTextFloat(file, value))
            return false;
        mesh.vertexRecords[v].thickness = value;
    }
    for (uint32_t e = 0; e < mesh.edgeCount; ++e) {
        if (!ReadTextFloat(file, value))
            return false;
        mesh.edgeRecords[e].thickness = value;
    }
    for (uint32_t t = 0; t < mesh.triangleCount; ++t) {
        if (!ReadTextFloat(file, value))
            return false;
        mesh.triangleRecords[t].thickness = value;
    }
    return Word(file, "/InteractiveMesh");
}

// A block's element count: a labelled number in text, a u32 in binary; either way the rest of the
// file must be able to hold that many elements.
bool ReadBlockCount(FILE* file, bool text, const char* label, uint64_t textBytesEach, uint64_t binaryBytesEach,
                    uint32_t& count)
{
    if (text) {
        int32_t stored = 0;
        if (!ReadTextLabelledInt(file, label, stored) || stored < 0
            || !CountFits(file, uint64_t(stored), textBytesEach))
            return false;
        count = uint32_t(stored);
        return true;
    }
    return ReadU32(file, count) && CountFits(file, count, binaryBytesEach);
}

} // namespace

bool DeforTessalTriangle::Read(FILE* file, int version)
{
    const bool text = version < kFirstBinaryVersion;
    float f[10] = {};
    int32_t storedInt = 0;
    if (!text) {
        if (!Floats(file, false, f, 8))
            return false;
        float buckling[2] = {};
        if (!Floats(file, false, buckling, version <= kOneBucklingValueLast ? 1 : 2))
            return false;
        if (version <= kOneBucklingValueLast)
            buckling[1] = buckling[0];
        float inverse[4];
        int32_t edges[3];
        if (!ReadI32(file, storedInt) || !Floats(file, false, inverse, 4) || !Ints(file, false, edges, 3))
            return false;
        float more[4] = { friction, bucklingStiffnessWeft, bucklingStiffnessWarp, pressure };
        if (version >= kFrictionVersion && !ReadF32(file, more[0]))
            return false;
        if (version >= kBucklingStiffnessVersion) {
            if (!ReadF32(file, more[1]))
                return false;
            more[2] = more[1];
            if (version > kOneBucklingValueLast && !ReadF32(file, more[2]))
                return false;
        }
        if (version >= kPressureVersion && !ReadF32(file, more[3]))
            return false;
        restArea = f[0];
        density = f[1];
        stretchWeft = f[2];
        stretchWarp = f[3];
        shear = f[4];
        internalDamping = f[5];
        restScaleWeft = f[6];
        restScaleWarp = f[7];
        bucklingRatioWeft = buckling[0];
        bucklingRatioWarp = buckling[1];
        storedValue = storedInt;
        std::memcpy(restInverse, inverse, sizeof(restInverse));
        std::memcpy(edgeSprings, edges, sizeof(edgeSprings));
        friction = more[0];
        bucklingStiffnessWeft = more[1];
        bucklingStiffnessWarp = more[2];
        pressure = more[3];
        return true;
    }
    float inverse[4];
    float skipped[3];
    if (version >= kTextRecordVersion) {
        if (!Floats(file, true, f, 9) || !ReadTextInt(file, storedInt) || !Floats(file, true, inverse, 4))
            return false;
        int32_t edges[3] = { edgeSprings[0], edgeSprings[1], edgeSprings[2] };
        if (version == kTextRecordVersion && !Floats(file, true, skipped, 3))
            return false;
        if (version >= kStoredEdgeSpringVersion && !Ints(file, true, edges, 3))
            return false;
        restArea = f[0];
        density = f[1];
        stretchWeft = f[2];
        stretchWarp = f[3];
        shear = f[4];
        internalDamping = f[5];
        restScaleWeft = f[6];
        restScaleWarp = f[7];
        bucklingRatioWeft = bucklingRatioWarp = f[8];
        storedValue = storedInt;
        std::memcpy(edgeSprings, edges, sizeof(edgeSprings));
    } else if (version >= kShortTextRecordVersion) {
        if (!Floats(file, true, f, 5) || !Floats(file, true, inverse, 4) || !Floats(file, true, skipped, 3))
            return false;
        restArea = f[0];
        density = f[1];
        stretchWeft = f[2];
        stretchWarp = f[3];
        shear = f[4];
    } else {
        if (!Floats(file, true, f, 1) || !Floats(file, true, inverse, 4) || !Floats(file, true, skipped, 3))
            return false;
        restArea = f[0];
    }
    std::memcpy(restInverse, inverse, sizeof(restInverse));
    return true;
}

bool BendingWing::Read(FILE* file, int version)
{
    const bool text = version < kFirstBinaryVersion;
    float head[3] = { bendScale, weftShare, restBend };
    if (!text) {
        if (version < kWingScaleVersion) {
            float skipped[2];
            if (!Floats(file, false, skipped, 2))
                return false;
        } else if (!ReadF32(file, head[0]) || (version >= kWingShareVersion && !ReadF32(file, head[1]))) {
            return false;
        }
        if (!ReadF32(file, head[2]))
            return false;
    } else if (version >= kShortTextRecordVersion) {
        float values[3];
        if (!Floats(file, true, values, 3))
            return false;
        head[2] = values[2];
    }
    int32_t ints[12];
    float k[13];
    if (!Ints(file, text, ints, 12) || !Floats(file, text, k, 13))
        return false;
    bool flip = false;
    if (text) {
        int32_t value = 0;
        if (!ReadTextInt(file, value))
            return false;
        flip = value != 0;
    } else {
        uint8_t value = 0;
        if (!ReadValue(file, value))
            return false;
        flip = value != 0;
    }
    bendScale = head[0];
    weftShare = head[1];
    restBend = head[2];
    tipA = ints[0];
    tipB = ints[1];
    hingeA = ints[2];
    hingeB = ints[3];
    triangleA = ints[4];
    triangleB = ints[5];
    for (int i = 0; i < 5; ++i)
        springSlots[i] = ints[6 + i];
    tipSpring = ints[11];
    for (int i = 0; i < 13; ++i)
        coefficients[i] = version <= kPercentCoefficientsLast ? k[i] * 0.01f : k[i];
    flipped = flip;
    return true;
}

bool InteractiveMesh::ReadText(FILE* file, int version, uint32_t threads)
{
    FreeArrays(true);
    ForgetArrays();
    if (!ReadFromFile(file, version))
        return false;
    BuildRecords(threads);
    if (version >= kThicknessBlockFirst && version <= kThicknessBlockLast)
        return ReadThicknessBlock(file, *this);
    return true;
}

bool DeforTessal::ReadText(FILE* file, int version, const std::vector<Mesh*>& bodies,
                           const DeforTessalProperty* settings, uint32_t threads)
{
    if (!file)
        return false;
    ClearState();
    collisionBodies = bodies;
    if (settings)
        CopySettings(*settings);
    if (!InteractiveMesh::ReadText(file, version, threads))
        return false;
    const bool text = version < kFirstBinaryVersion;

    // Constraint states: only fixed vertices stay fixed.
    vertexStates.assign(vertexCount, kVertexFree);
    constraintNormals.assign(vertexCount, {});
    if (text ? !Word(file, "Constraint:") : !CountFits(file, vertexCount, 16))
        return false;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        int32_t state = 0;
        if (text) {
            int32_t skippedInt = 0;
            float skipped[2];
            if (!ReadTextInt(file, state) || !ReadTextInt(file, skippedInt) || !Floats(file, true, skipped, 2))
                return false;
        } else if (!ReadI32(file, state) || !Skip(file, 12)) {
            return false;
        }
        vertexStates[v] = state == kVertexFixed ? kVertexFixed : kVertexFree;
    }

    solverVertices.assign(vertexCount, DeforTessalVertex());
    if (text) {
        if (!Word(file, "DeforTessalVertex:"))
            return false;
        for (uint32_t v = 0; v < vertexCount; ++v) {
            float skipped = 0.f;
            int32_t skippedInt = 0;
            if (!ReadTextFloat(file, skipped) || (version >= kVertexIntVersion && !ReadTextInt(file, skippedInt)))
                return false;
        }
    } else if (!CountFits(file, vertexCount, 4) || !Skip(file, size_t(vertexCount) * 4)) {
        return false;
    }

    solverEdges.assign(edgeCount, DeforTessalEdge());
    if (text) {
        if (version >= kEdgeBlockVersion) {
            if (!Word(file, "DeforTessalEdge:"))
                return false;
            for (uint32_t e = 0; e < edgeCount; ++e) {
                int32_t skipped = 0;
                if (!ReadTextInt(file, skipped))
                    return false;
            }
        }
    } else if (!CountFits(file, edgeCount, 4) || !Skip(file, size_t(edgeCount) * 4)) {
        return false;
    }

    solverTriangles.assign(triangleCount, DeforTessalTriangle());
    if (text && !Word(file, "DeforTessalTriangle:"))
        return false;
    if (!text && !CountFits(file, triangleCount, 60))
        return false;
    for (DeforTessalTriangle& triangle : solverTriangles)
        if (!triangle.Read(file, version))
            return false;
    if (version <= kThicknessBlockFirst)
        for (uint32_t t = 0; t < triangleCount; ++t)
            for (int k = 0; k < 3; ++k)
                solverTriangles[t].edgeSprings[k] = int(triangleRecords[t].edgeIds[k]);

    uint32_t count = 0;
    if (!ReadBlockCount(file, text, "BendingWingCount:", 26 * kTextNumberBytes, 105, count))
        return false;
    std::vector<BendingWing> readWings(count);
    for (BendingWing& wing : readWings) {
        if (!wing.Read(file, version))
            return false;
        const auto vertexOk = [&](int v) { return v >= 0 && uint32_t(v) < vertexCount; };
        const auto triangleOk = [&](int t) { return t >= 0 && uint32_t(t) < triangleCount; };
        if (!vertexOk(wing.tipA) || !vertexOk(wing.tipB) || !vertexOk(wing.hingeA) || !vertexOk(wing.hingeB)
            || !triangleOk(wing.triangleA) || !triangleOk(wing.triangleB))
            return false;
    }

    int32_t seams = 0;
    if (!ReadBlockCount(file, text, "SpringCount:", 6 * kTextNumberBytes, 33, count)
        || (text && !ReadTextLabelledInt(file, "SeamSpringCount:", seams)))
        return false;
    std::vector<DeforTessalSpring> readSprings(count);
    for (DeforTessalSpring& spring : readSprings) {
        if (!spring.ReadFromFile(file, version))
            return false;
        if (spring.vertexA < 0 || spring.vertexB < 0 || uint32_t(spring.vertexA) >= vertexCount
            || uint32_t(spring.vertexB) >= vertexCount)
            return false;
    }
    if (text) {
        // The last block ends with its line break; the next record starts after it.
        int c = std::fgetc(file);
        while (c == ' ' || c == '\t' || c == '\r')
            c = std::fgetc(file);
        if (c != '\n' && c != EOF)
            std::ungetc(c, file);
    }
    wings = std::move(readWings);
    wingCount = uint32_t(wings.size());
    springs = std::move(readSprings);
    springCount = int(springs.size());
    return true;
}

} // namespace Tessaly
