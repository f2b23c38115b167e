#include "PatternEditor/GrainLineInfo.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"

#include <cstdint>
#include <utility>

namespace Tessaly {

float NormalizeGrainLineAngle(float angle)
{
    if (angle < 0.0f)
        angle += 360.0f;
    const int whole = static_cast<int>(angle);
    return angle - static_cast<float>(360 * (whole / 360));
}

GrainLineInfo* GrainLineInfoList::GetInfo(unsigned index)
{
    if (index >= entries.size()) {
        KT_ASSERT(false);
        return nullptr;
    }
    return &entries[index];
}

void GrainLineInfoList::Reset(unsigned colorwayCount)
{
    entries.assign(colorwayCount, GrainLineInfo());
}

void GrainLineInfoList::Insert(unsigned index, const GrainLineInfo& info)
{
    if (index > entries.size()) {
        KT_ASSERT(false);
        return;
    }
    entries.insert(entries.begin() + index, info);
}

void GrainLineInfoList::Erase(unsigned index)
{
    if (index >= entries.size()) {
        KT_ASSERT(false);
        return;
    }
    entries.erase(entries.begin() + index);
}

void GrainLineInfoList::CopyFrom(const GrainLineInfoList& source, unsigned colorwayCount)
{
    if (source.entries.empty() || entries.size() < colorwayCount) {
        KT_ASSERT(false);
        return;
    }
    for (unsigned j = 0; j < colorwayCount; ++j) {
        const GrainLineInfo& from = j < source.entries.size() ? source.entries[j] : source.entries[0];
        entries[j].offsetX = from.offsetX;
        entries[j].offsetY = from.offsetY;
        entries[j].angle = from.angle;
    }
}

bool GrainLineInfoList::Write(FILE* file) const
{
    const int32_t count = static_cast<int32_t>(entries.size());
    if (!WriteI32(file, count))
        return false;
    for (const GrainLineInfo& info : entries) {
        const float values[3] = { info.offsetX, info.offsetY, info.angle };
        if (!WriteValues(file, values))
            return false;
    }
    return true;
}

bool GrainLineInfoList::Read(FILE* file, unsigned colorwayCount)
{
    int32_t count = 0;
    if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 12))
        return false;
    std::vector<GrainLineInfo> read(static_cast<size_t>(count));
    for (GrainLineInfo& info : read) {
        float values[3];
        if (!ReadValues(file, values))
            return false;
        info.offsetX = values[0];
        info.offsetY = values[1];
        info.angle = values[2];
    }
    if (read.size() > colorwayCount)
        read.resize(colorwayCount);
    // A block without entries still gives every colourway a (0, 0, 0) placement.
    const GrainLineInfo first = read.empty() ? GrainLineInfo() : read.front();
    read.resize(colorwayCount, first);
    entries = std::move(read);
    return true;
}

} // namespace Tessaly
