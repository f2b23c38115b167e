#include "GuiBase/Kizket.h"

#include <cstring>

namespace Tessaly {

namespace {

// Reads little-endian fields at fixed offsets of one packet; every read is checked against the
// packet's end, and a failed read leaves the field as it was.
class PacketFields
{
public:
    explicit PacketFields(const QByteArray& packet)
        : bytes(packet)
    { }

    bool Int(qsizetype offset, int32_t& out) const
    {
        if (offset < 0 || offset > bytes.size() - 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + offset);
        out = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        return true;
    }
    bool Float(qsizetype offset, float& out) const
    {
        int32_t word = 0;
        if (!Int(offset, word))
            return false;
        std::memcpy(&out, &word, sizeof out);
        return true;
    }
    // Only 0 and 1 set a flag; any other value leaves it false.
    bool Flag(qsizetype offset, bool& out) const
    {
        int32_t word = 0;
        if (!Int(offset, word))
            return false;
        out = word == 1;
        return true;
    }
    // A count and that many bytes in the local 8-bit encoding; the count's end is given back.
    bool String(qsizetype offset, QString& out, qsizetype* end = nullptr) const
    {
        int32_t count = 0;
        if (!Int(offset, count) || count < 0 || qsizetype(count) > bytes.size() - offset - 4)
            return false;
        out = QString::fromLocal8Bit(bytes.constData() + offset + 4, count);
        if (end)
            *end = offset + 4 + count;
        return true;
    }
    bool Axes(qsizetype offset, KizketAxisOptions& options) const
    {
        return Int(offset, options.axisSource[0]) && Int(offset + 4, options.axisSource[1])
            && Int(offset + 8, options.axisSource[2]);
    }
    bool Inverts(qsizetype offset, KizketAxisOptions& options) const
    {
        return Flag(offset, options.invert[0]) && Flag(offset + 4, options.invert[1])
            && Flag(offset + 8, options.invert[2]);
    }

private:
    const QByteArray& bytes;
};

bool InRange(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

} // namespace

bool FilePathKizket::ReadPayload(const QByteArray& packet)
{
    return PacketFields(packet).String(8, path);
}

bool LoadMotionKizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Flag(8, flag) && f.String(12, path);
}

bool MorphAvatarKizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Float(8, frameCount) && f.String(12, path);
}

bool LoadScenesPropsKizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Float(8, options.scalePercent) && f.Flag(12, options.autoScale) && f.Axes(16, options)
        && f.Inverts(28, options) && f.String(40, path);
}

bool Import_Collada_OBJ_STL_Kizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Int(8, target) && f.Float(12, options.scalePercent) && f.Flag(16, options.autoScale)
        && f.Axes(20, options) && f.Inverts(32, options) && f.Float(44, frameCount) && f.String(48, path);
}

bool Import_DXF_ZUR_Kizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Float(8, scale) && f.Float(12, thirdValue) && f.Flag(16, swapCuttingAndSewing) && f.Int(20, fileType)
        && f.String(24, path);
}

bool ImportBVHKizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Flag(8, blendIn) && f.Float(12, options.scalePercent) && f.Axes(16, options) && f.Inverts(28, options)
        && f.String(40, path);
}

bool Import_MayaCache_PointCache_MddCache_Kizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Float(8, options.scalePercent) && f.Axes(12, options) && f.Inverts(24, options)
        && f.Float(36, cacheFactorPercent) && f.Float(40, framesPerSecond) && f.String(44, path);
}

bool Export_OBJ_OBJAnimation_Kizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    bool ok = f.Int(8, numbers[0]) && f.Int(12, numbers[1]) && f.Flag(16, flags[0]) && f.Int(20, numbers[2])
        && f.Int(24, numbers[3]) && f.Int(28, numbers[4]);
    for (int k = 0; ok && k < 7; ++k)
        ok = f.Flag(32 + 4 * k, flags[1 + k]);
    return ok && f.String(60, path);
}

bool Export_MayaCache_PointCache_MddCache_Kizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    return f.Flag(8, wholeRange) && f.Int(12, numbers[0]) && f.Int(16, numbers[1]) && f.Int(20, numbers[2])
        && f.Flag(24, flags[0]) && f.Flag(28, flags[1]) && f.Int(32, numbers[3]) && f.Int(36, numbers[4])
        && f.Int(40, numbers[5]) && f.Flag(44, flags[2]) && f.Flag(48, flags[3]) && f.Flag(52, flags[4])
        && f.Int(56, numbers[6]) && f.Int(60, numbers[7]) && f.Flag(64, flags[5]) && f.String(68, path);
}

bool SaveImageKizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    qsizetype end = 0;
    // One zero byte, not counted, lies between the two texts.
    return f.Int(8, width) && f.Int(12, height) && f.Int(16, cameraDistance) && f.Int(20, cameraHeight)
        && f.Float(24, angle) && f.Flag(28, eightDirections) && f.String(32, path, &end)
        && f.String(end + 1, baseName);
}

bool AvatarSizeKizket::ReadPayload(const QByteArray& packet)
{
    const PacketFields f(packet);
    if (!f.Float(8, frameCount) || !f.Int(12, valueCount))
        return false;
    for (int k = 0; k < kSlotCount; ++k)
        if (!f.Float(16 + 4 * k, slotValues[k]))
            return false;
    return true;
}

std::vector<float> AvatarSizeKizket::Values() const
{
    static const int eight[] = { 0, 4, 8, 17, 14, 15, 22, 11 };
    std::vector<float> values;
    if (valueCount == 2) {
        values = { slotValues[0], slotValues[1] };
    } else if (valueCount == 8) {
        for (int slot : eight)
            values.push_back(slotValues[slot]);
    } else if (valueCount == 25) {
        values.assign(slotValues + 2, slotValues + kSlotCount);
    }
    return values;
}

std::unique_ptr<Kizket> CreateKizket(int32_t id, int32_t totalLength)
{
    std::unique_ptr<Kizket> packet;
    if (id == 0 || id == 2 || id == 3 || InRange(id, 334, 336) || InRange(id, 1000, 1006) || InRange(id, 1333, 1336)
        || id == 2000 || id == 2001 || id == 2004 || InRange(id, 2006, 2009) || InRange(id, 2333, 2335)
        || InRange(id, 2337, 2339))
        packet = std::make_unique<FilePathKizket>();
    else if (id == 1)
        packet = std::make_unique<LoadScenesPropsKizket>();
    else if (id == 333)
        packet = std::make_unique<SaveImageKizket>();
    else if (id == 667 || id == 668 || id == 2667)
        packet = std::make_unique<Kizket>();
    else if (id == 1667)
        packet = std::make_unique<DrapingKizket>();
    else if (id == 2002)
        packet = std::make_unique<AvatarSizeKizket>();
    else if (id == 2003)
        packet = std::make_unique<LoadMotionKizket>();
    else if (id == 2005)
        packet = std::make_unique<MorphAvatarKizket>();
    else if (id == 2336)
        packet = std::make_unique<SaveAnimationKizket>();
    else if (InRange(id, 3000, 3002))
        packet = std::make_unique<Import_Collada_OBJ_STL_Kizket>();
    else if (InRange(id, 3003, 3005))
        packet = std::make_unique<Import_DXF_ZUR_Kizket>();
    else if (id == 3006)
        packet = std::make_unique<ImportBVHKizket>();
    else if (InRange(id, 3007, 3009))
        packet = std::make_unique<Import_MayaCache_PointCache_MddCache_Kizket>();
    else if (id == 3500 || id == 3502)
        packet = std::make_unique<Export_OBJ_OBJAnimation_Kizket>();
    else if (id == 3501)
        packet = std::make_unique<ExportDXFKizket>();
    else if (InRange(id, 3503, 3506))
        packet = std::make_unique<Export_MayaCache_PointCache_MddCache_Kizket>();
    if (packet) {
        packet->commandId = id;
        packet->totalLength = totalLength;
    }
    return packet;
}

} // namespace Tessaly
