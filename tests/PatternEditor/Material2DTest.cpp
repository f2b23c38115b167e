#include "PatternEditor/Material2D.h"

#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/LibraryFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class Material2DTest : public LibraryFixture
{
protected:
    void SetColorways(unsigned count) { library.colorwayList.assign(count, ColorWay()); }
    void TearDown() override
    {
        SetColorways(1);
        library.currentColorwayIndex = 0;
        LibraryFixture::TearDown();
    }

    static std::string Written(const ColorwayInfoList& list)
    {
        RecordFile out("");
        EXPECT_TRUE(list.WriteToStream(out.file));
        std::string bytes(size_t(out.Position()), '\0');
        std::rewind(out.file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
        return bytes;
    }

    static FaceMaterial* Front(const ColorwayInfoList& list, unsigned i) { return list.entries[i]->material->faces[0]; }
};

TEST_F(Material2DTest, ARecordWithFewerEntriesThanColorwaysCopiesTheFirstOne)
{
    SetColorways(1);
    ColorwayInfoList one;
    Front(one, 0)->frontShininess = 42.0f;
    const std::string bytes = Written(one);

    SetColorways(3);
    RecordFile in(bytes + "tail");
    ColorwayInfoList read;
    ASSERT_TRUE(read.ReadFromStream(in.file, QString(), 271, false, false));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.ownedEntries.size(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(Front(read, i)->frontShininess, 42.0f) << i;
    EXPECT_NE(Front(read, 1), Front(read, 0));
    EXPECT_NE(Front(read, 2), Front(read, 1));
}

TEST_F(Material2DTest, ARecordWithMoreEntriesIsReadWholeAndKeepsTheFirst)
{
    SetColorways(3);
    ColorwayInfoList three;
    for (unsigned i = 0; i < 3; ++i)
        Front(three, i)->frontShininess = float(10 + i);
    const std::string bytes = Written(three);
    SetColorways(1);
    RecordFile in(bytes);
    ColorwayInfoList read;
    ASSERT_TRUE(read.ReadFromStream(in.file, QString(), 271, false, false));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(Front(read, 0)->frontShininess, 10.0f);
}

TEST_F(Material2DTest, CountAndCurrentIndexSwapPlacesAtVersion269)
{
    SetColorways(2);
    library.currentColorwayIndex = 1;
    ColorwayInfoList list;
    Front(list, 1)->frontShininess = 7.0f;
    std::string bytes = Written(list);
    // Written as current index 1, count 2; version 268 reads count first.
    std::string old = bytes;
    std::swap_ranges(old.begin(), old.begin() + 4, old.begin() + 4);
    for (const auto& [version, record] : { std::pair { 269u, bytes }, std::pair { 268u, old } }) {
        RecordFile in(record);
        ColorwayInfoList read;
        ASSERT_TRUE(read.ReadFromStream(in.file, QString(), version, false, false)) << version;
        ASSERT_EQ(read.entries.size(), 2u);
        EXPECT_EQ(Front(read, 1)->frontShininess, 7.0f) << version;
    }
    // Before version 249 one entry follows without a header.
    RecordFile in(bytes.substr(8));
    ColorwayInfoList read;
    ASSERT_TRUE(read.ReadFromStream(in.file, QString(), 248, false, false));
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(Front(read, 1)->frontShininess, 5.0f);
}

TEST_F(Material2DTest, DamagedRecordsLeaveTheListAsItWas)
{
    SetColorways(2);
    ColorwayInfoList list;
    const std::string bytes = Written(list);
    ColorwayInfoList target;
    Front(target, 0)->frontShininess = 99.0f;
    std::string huge = bytes.substr(0, 4);
    AppendU32(huge, 70000);
    for (const std::string& record : { bytes.substr(0, 6), bytes.substr(0, bytes.size() - 1), huge }) {
        RecordFile in(record);
        EXPECT_FALSE(target.ReadFromStream(in.file, QString(), 271, false, false));
        ASSERT_EQ(target.entries.size(), 2u);
        EXPECT_EQ(Front(target, 0)->frontShininess, 99.0f);
    }
}

TEST_F(Material2DTest, BackAndSideFacesAreReadWhenTheOwnerSaysSo)
{
    ColorwayInfoList list;
    list.entries[0]->material->SetFace(Material2D::Back, new FaceMaterial());
    list.entries[0]->material->faces[Material2D::Back]->frontShininess = 3.0f;
    list.entries[0]->material->faces[Material2D::Back]->lockAspectRatio = true;
    RecordFile out("");
    ASSERT_TRUE(list.WriteFaces(out.file, true, true));
    const long size = out.Position();
    std::rewind(out.file);
    ColorwayInfoList read;
    ASSERT_TRUE(read.ReadFromStream(out.file, QString(), 271, true, true));
    EXPECT_EQ(out.Position(), size);
    const Material2D* set = read.entries[0]->material;
    ASSERT_NE(set->faces[Material2D::Back], nullptr);
    ASSERT_NE(set->faces[Material2D::Side], nullptr);
    EXPECT_EQ(set->faces[Material2D::Back]->frontShininess, 3.0f);
    EXPECT_TRUE(set->faces[Material2D::Back]->lockAspectRatio);
    // The empty side slot was written as the front material it shows.
    EXPECT_TRUE(set->faces[Material2D::Side]->IsEqual(*set->faces[Material2D::Front]));
}

TEST_F(Material2DTest, RemovingAndReinsertingAColorwayRestoresTheList)
{
    SetColorways(3);
    ColorwayInfoList list;
    const std::vector<ColorwayInfo*> before = list.entries;
    ColorwayInfo* removed = list.entries[1];
    list.RemoveAt(1);
    EXPECT_EQ(list.entries.size(), 2u);
    list.InsertAt(1, removed);
    EXPECT_EQ(list.entries, before);
    EXPECT_EQ(list.GetColorwayInfo(2), before[2]);
}

TEST_F(Material2DTest, AnEmptyBackSlotEqualsABackThatCopiesTheFront)
{
    Material2D a;
    Material2D b;
    b.SetFace(Material2D::Back, new FaceMaterial());
    b.faces[Material2D::Back]->CopyProperties(*b.faces[Material2D::Front]);
    EXPECT_TRUE(Material2D::IsEqual(a, b));
    b.faces[Material2D::Back]->frontShininess = 80.0f;
    EXPECT_FALSE(Material2D::IsEqual(a, b));
}

TEST_F(Material2DTest, FaceMaterialsOfVersions217To226CarryTheOldTextureTransform)
{
    Material plain;
    RecordFile out("");
    ASSERT_TRUE(plain.WriteToStream(out.file));
    std::string record(size_t(out.Position()), '\0');
    std::rewind(out.file);
    ASSERT_EQ(std::fread(record.data(), 1, record.size(), out.file), record.size());

    std::string old;
    AppendF32(old, 15.0f);
    AppendF32(old, 30.0f);
    AppendF32(old, 40.0f);
    old.push_back('\1');
    const struct
    {
        unsigned version;
        std::string bytes;
    } cases[] = { { 220, old + record }, { 230, std::string("\1") + record }, { 216, record } };
    for (const auto& c : cases) {
        RecordFile in(c.bytes);
        // Face materials live in the Library's material list, which deletes them.
        auto* face = new FaceMaterial();
        ASSERT_TRUE(face->ReadFromStream(in.file, QString(), c.version)) << c.version;
        EXPECT_EQ(in.Position(), long(c.bytes.size())) << c.version;
        EXPECT_EQ(face->lockAspectRatio, c.version >= 217) << c.version;
    }
}

} // namespace
