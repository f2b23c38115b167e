#pragma once
// Where and at what angle a fabric's texture lies on a piece, one placement per colourway.

#include <cstdio>
#include <vector>

namespace Tessaly {

class GrainLineInfo
{
public:
    virtual ~GrainLineInfo() = default;

    // In the shape's local frame.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Degrees, relative to the shape's local frame.
    float angle = 0.0f;
};

// Brings 725.5 to 5.5 and -30 to 330, but -400 only to -40: a negative angle gets one turn added,
// then whole turns of its integer part are removed. Results lie in (-360, 360).
float NormalizeGrainLineAngle(float angle);

class GrainLineInfoList
{
public:
    virtual ~GrainLineInfoList() = default;

    // Null (after an assertion report) for an index at or above the entry count.
    GrainLineInfo* GetInfo(unsigned index);
    // One (0, 0, 0) entry per colourway.
    void Reset(unsigned colorwayCount);
    // Appends at the entry count; an index above it is reported and nothing is inserted.
    void Insert(unsigned index, const GrainLineInfo& info);
    void Erase(unsigned index);
    // Entry j takes the source's entry j, or its entry 0 when the source is shorter.
    void CopyFrom(const GrainLineInfoList& source, unsigned colorwayCount);

    bool Write(FILE* file) const;
    // Count, then 12 bytes per entry, fitted to colorwayCount: extra entries are dropped and
    // missing ones copy entry 0. False on a short or damaged block, which changes nothing.
    bool Read(FILE* file, unsigned colorwayCount);

    std::vector<GrainLineInfo> entries;
};

} // namespace Tessaly
