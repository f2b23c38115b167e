// The payload readers of the command packets: fields at fixed offsets, flags only from 0 and 1,
// strings as count and bytes, and refusals of anything that runs past the packet's end.

#include "GuiBase/Kizket.h"
#include "Support/PacketBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tessaly;

namespace {

using Test::Float;
using Test::Int;
using Test::Packet;
using Test::Text;

template<typename T> std::unique_ptr<T> Read(int32_t id, const QByteArray& payload, bool expectRead = true)
{
    const QByteArray bytes = Packet(id, payload);
    std::unique_ptr<Kizket> packet = CreateKizket(id, int32_t(bytes.size()));
    EXPECT_NE(packet, nullptr);
    if (!packet)
        return nullptr;
    EXPECT_EQ(packet->ReadPayload(bytes), expectRead);
    EXPECT_EQ(packet->commandId, id);
    EXPECT_EQ(packet->totalLength, bytes.size());
    auto* typed = dynamic_cast<T*>(packet.get());
    EXPECT_NE(typed, nullptr) << "id " << id;
    if (!typed)
        return nullptr;
    packet.release();
    return std::unique_ptr<T>(typed);
}

} // namespace

TEST(CommandPacket, EachIdMakesItsClassAndUnknownIdsMakeNothing)
{
    const struct
    {
        int32_t id;
        bool made;
    } cases[] = {
        { 0, true },     { 1, true },     { 2, true },     { 4, false },    { 333, true },  { 334, true },
        { 337, false },  { 667, true },   { 668, true },   { 669, false },  { 1003, true }, { 1336, true },
        { 1337, false }, { 1667, true },  { 2002, true },  { 2336, true },  { 2667, true }, { 3000, true },
        { 3006, true },  { 3009, true },  { 3500, true },  { 3506, true },  { 3507, false }, { -1, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateKizket(c.id, 8) != nullptr, c.made) << c.id;
    EXPECT_NE(dynamic_cast<DrapingKizket*>(CreateKizket(1667, 8).get()), nullptr);
    EXPECT_NE(dynamic_cast<ExportDXFKizket*>(CreateKizket(3501, 8).get()), nullptr);
    EXPECT_NE(dynamic_cast<SaveAnimationKizket*>(CreateKizket(2336, 8).get()), nullptr);
}

TEST(CommandPacket, FlagsAreSetOnlyByOneAndPathsAreReadInFull)
{
    for (int32_t flag : { 0, 1, 2, -1 }) {
        auto p = Read<LoadMotionKizket>(2003, Int(flag) + Text("walk.mtn"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->flag, flag == 1) << flag;
        EXPECT_EQ(p->path, QStringLiteral("walk.mtn"));
    }
    auto empty = Read<FilePathKizket>(0, Text(""));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->path.isEmpty());
}

TEST(CommandPacket, SaveImageReadsItsSecondTextOneByteAfterTheFirst)
{
    const QByteArray fixed = Int(640) + Int(480) + Int(100) + Int(-20) + Float(45.0f) + Int(1);
    auto p = Read<SaveImageKizket>(333, fixed + Text("d") + QByteArray(1, '\0') + Text("shirt"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 640);
    EXPECT_EQ(p->height, 480);
    EXPECT_EQ(p->cameraDistance, 100);
    EXPECT_EQ(p->cameraHeight, -20);
    EXPECT_FLOAT_EQ(p->angle, 45.0f);
    EXPECT_TRUE(p->eightDirections);
    EXPECT_EQ(p->path, QStringLiteral("d"));
    EXPECT_EQ(p->baseName, QStringLiteral("shirt"));
    // Without the separator byte the second count runs past the end.
    Read<SaveImageKizket>(333, fixed + Text("d") + Text("shirt"), false);
}

TEST(CommandPacket, AvatarSizeTakesItsSlotsInTheOrderOfItsValueCount)
{
    QByteArray slotBytes;
    for (int k = 0; k < AvatarSizeKizket::kSlotCount; ++k)
        slotBytes += Float(float(k));
    const struct
    {
        int32_t count;
        std::vector<float> values;
    } cases[] = {
        { 2, { 0, 1 } },
        { 8, { 0, 4, 8, 17, 14, 15, 22, 11 } },
        { 25, { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 } },
        { 3, {} },
    };
    for (const auto& c : cases) {
        auto p = Read<AvatarSizeKizket>(2002, Float(20.0f) + Int(c.count) + slotBytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->totalLength, 124);
        EXPECT_FLOAT_EQ(p->frameCount, 20.0f);
        EXPECT_EQ(p->Values(), c.values) << c.count;
    }
    // One slot short.
    Read<AvatarSizeKizket>(2002, Float(20.0f) + Int(2) + slotBytes.left(slotBytes.size() - 4), false);
}

TEST(CommandPacket, ImportLayoutsPutEachFieldAtItsOffset)
{
    auto collada = Read<Import_Collada_OBJ_STL_Kizket>(
        3001, Int(2) + Float(250.0f) + Int(1) + Int(2) + Int(0) + Int(1) + Int(1) + Int(0) + Int(1) + Float(12.0f)
                  + Text("m.obj"));
    ASSERT_NE(collada, nullptr);
    EXPECT_EQ(collada->target, 2);
    EXPECT_FLOAT_EQ(collada->options.scalePercent, 250.0f);
    EXPECT_TRUE(collada->options.autoScale);
    EXPECT_EQ(collada->options.axisSource[0], 2);
    EXPECT_EQ(collada->options.axisSource[2], 1);
    EXPECT_TRUE(collada->options.invert[0]);
    EXPECT_FALSE(collada->options.invert[1]);
    EXPECT_TRUE(collada->options.invert[2]);
    EXPECT_FLOAT_EQ(collada->frameCount, 12.0f);
    EXPECT_EQ(collada->path, QStringLiteral("m.obj"));

    auto dxf = Read<Import_DXF_ZUR_Kizket>(3004, Float(100.0f) + Float(5.0f) + Int(1) + Int(2) + Text("p.amx"));
    ASSERT_NE(dxf, nullptr);
    EXPECT_TRUE(dxf->swapCuttingAndSewing);
    EXPECT_EQ(dxf->fileType, 2);
    EXPECT_EQ(dxf->path, QStringLiteral("p.amx"));

    QByteArray exportFields;
    for (int k = 0; k < 14; ++k) // offsets 12 to 64
        exportFields += Int(k % 2);
    auto cache = Read<Export_MayaCache_PointCache_MddCache_Kizket>(3505, Int(1) + exportFields + Text("c.pc2"));
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(cache->wholeRange);
    EXPECT_EQ(cache->path, QStringLiteral("c.pc2"));
}

TEST(CommandPacket, CountsThatAreNegativeOrRunPastTheEndAreRefused)
{
    Read<FilePathKizket>(0, Int(-1), false);
    Read<FilePathKizket>(0, Int(10) + "abc", false);
    Read<FilePathKizket>(0, QByteArray("ab"), false);
    Read<LoadScenesPropsKizket>(1, Float(100.0f) + Int(0), false);
    Read<Kizket>(667, QByteArray());
}
