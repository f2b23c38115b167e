#include "PatternEditor/Memo.h"

#include "Support/PatternFixture.h"
#include "Renderer/Text.h"
#include "Support/TestData.h"
#include "Support/TestFiles.h"
#include "Support/TextFrame.h"

#include <QByteArray>

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// A file holding the bytes, read from its start.
std::unique_ptr<FILE, int (*)(FILE*)> FileWith(const QByteArray& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    EXPECT_NE(file.get(), nullptr);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get());
    std::rewind(file.get());
    return file;
}

QByteArray Written(const MemoList& list)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    EXPECT_TRUE(list.Write(file.get()));
    const long size = std::ftell(file.get());
    std::rewind(file.get());
    QByteArray bytes(size, '\0');
    EXPECT_EQ(std::fread(bytes.data(), 1, size_t(size), file.get()), size_t(size));
    return bytes;
}

const QByteArray& Fixture()
{
    static const QByteArray bytes = readAll(testDataPath(QStringLiteral("garment/memo-list.bin")));
    return bytes;
}

TEST(MemoListRecordTest, FixtureReadsAsStoredAndWritesBackByteForByte)
{
    ASSERT_FALSE(Fixture().isEmpty());
    Pattern pattern;
    MemoList list(true);
    auto file = FileWith(Fixture());
    ASSERT_TRUE(list.Read(file.get(), 265, &pattern));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->text, QStringLiteral("Hem 3cm"));
    EXPECT_EQ(list[0]->ownerPattern, &pattern);
    EXPECT_EQ(list[0]->position, (Vector2 { 1.5f, -2.0f }));
    EXPECT_EQ(list[0]->barycentric[0], 0.25f);
    EXPECT_EQ(list[0]->barycentric[1], 0.5f);
    EXPECT_EQ(list[0]->triangleIndex, 7);
    EXPECT_TRUE(list[1]->text.isEmpty());
    EXPECT_EQ(list[1]->triangleIndex, -1);
    EXPECT_EQ(Written(list), Fixture());
}

TEST(MemoListRecordTest, FilesBeforeVersionFiftyThreeHoldNoMemos)
{
    MemoList list(true);
    list.push_back(new Memo(QStringLiteral("kept"), {}));
    auto file = FileWith(Fixture());
    EXPECT_TRUE(list.Read(file.get(), 52, nullptr));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(std::ftell(file.get()), 0);
    EXPECT_TRUE(list.Read(file.get(), 53, nullptr));
    EXPECT_EQ(list.size(), 3u);
}

TEST(MemoListRecordTest, DamagedRecordFailsWithoutChangingTheList)
{
    QByteArray hugeCount = Fixture();
    hugeCount[3] = char(0x7f);
    QByteArray badIndex = Fixture();
    // The first memo's triangle index (after count, text and four floats) becomes -2.
    const int indexAt = 4 + 4 + 7 + 16;
    badIndex[indexAt] = char(0xfe);
    for (int i = 1; i < 4; ++i)
        badIndex[indexAt + i] = char(0xff);
    QByteArray hugeText = Fixture();
    hugeText[7] = char(0x7f);
    for (const QByteArray& bytes :
         { Fixture().left(Fixture().size() - 1), Fixture().left(2), hugeCount, badIndex, hugeText, QByteArray() }) {
        MemoList list(true);
        list.push_back(new Memo(QStringLiteral("kept"), {}));
        auto file = FileWith(bytes);
        EXPECT_FALSE(list.Read(file.get(), 265, nullptr)) << bytes.size();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->text, QStringLiteral("kept"));
    }
}

class MemoLocateTest : public ::testing::Test
{
protected:
    // Two triangles of the square (0, 0)-(10, 10) sharing the diagonal from (10, 0) to (0, 10).
    const std::vector<Vector2> positions { { 0.0f, 0.0f }, { 10.0f, 0.0f }, { 0.0f, 10.0f }, { 10.0f, 10.0f } };
    const std::vector<uint32_t> indices { 0, 1, 2, 1, 3, 2 };
};

TEST_F(MemoLocateTest, MemoTakesTheTriangleAndWeightsOfItsWorldPosition)
{
    Pattern pattern;
    pattern.localMatrix.m[6] = 5.0f;
    Memo memo(QStringLiteral("a"), { 3.0f, 7.0f });
    memo.ownerPattern = &pattern;
    memo.LocateOnMesh(positions, 2, indices);
    // World (8, 7) lies in the second triangle (10,0), (10,10), (0,10).
    EXPECT_EQ(memo.triangleIndex, 1);
    EXPECT_NEAR(memo.barycentric[0], 0.5f, 1e-5f);
    EXPECT_NEAR(memo.barycentric[1], 0.2f, 1e-5f);
}

TEST_F(MemoLocateTest, PointOnTheSharedEdgeGoesToTheLowerTriangle)
{
    Memo memo(QStringLiteral("edge"), { 5.0f, 5.0f });
    memo.LocateOnMesh(positions, 2, indices);
    EXPECT_EQ(memo.triangleIndex, 0);
}

TEST_F(MemoLocateTest, MemoOutsideEveryTriangleOrOnABrokenMeshLiesOnNone)
{
    Memo outside(QStringLiteral("out"), { 20.0f, 5.0f });
    outside.LocateOnMesh(positions, 2, indices);
    EXPECT_EQ(outside.triangleIndex, -1);

    const std::vector<uint32_t> broken { 0, 1, 9, 1, 3, 2 };
    Memo inFirst(QStringLiteral("in"), { 1.0f, 1.0f });
    inFirst.triangleIndex = 4;
    inFirst.LocateOnMesh(positions, 2, broken);
    EXPECT_EQ(inFirst.triangleIndex, -1);
}

class MemoAttachTest : public PatternFixture
{
};

TEST_F(MemoAttachTest, AttachedMemoDropsThePatternTranslationAndLiesOnItsTriangle)
{
    Pattern pattern;
    GiveSquareMesh(pattern, 5.0f, 0.0f, 10.0f);
    pattern.localMatrix.m[6] = 5.0f;
    Memo memo(QStringLiteral("pocket"), { 12.0f, 3.0f });
    memo.triangleIndex = 1;
    memo.Attach(&pattern);
    EXPECT_EQ(memo.ownerPattern, &pattern);
    EXPECT_EQ(memo.position, (Vector2 { 7.0f, 3.0f }));
    EXPECT_EQ(memo.triangleIndex, 0);
    EXPECT_NEAR(memo.barycentric[0], 0.4f, 1e-5f);
    EXPECT_NEAR(memo.barycentric[1], 0.3f, 1e-5f);
    EXPECT_NEAR(memo.GetWorldPosition().x, 12.0f, 1e-5f);

    Memo beside(QStringLiteral("beside"), { 30.0f, 3.0f });
    beside.Attach(&pattern);
    EXPECT_EQ(beside.triangleIndex, -1);
}

class MemoDrawTest : public TextFrameTest
{
protected:
    void SetUp() override
    {
        TextFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TheLibrary().CreateTextObjects();
    }
    void TearDown() override
    {
        TheLibrary().CreateTextObjects();
        TextFrameTest::TearDown();
    }
};

TEST_F(MemoDrawTest, TheTextStandsInBlueAtTheMemosPlaceOnTheMovedPiece)
{
    Pattern pattern;
    pattern.localMatrix.m[6] = 40.0f;
    pattern.localMatrix.m[7] = 50.0f;
    // No mesh: the memos lie on no triangle and are drawn all the same.
    auto* first = new Memo(QStringLiteral("pocket"), { 70.0f, 80.0f });
    auto* second = new Memo(QString::fromUtf8("\xEC\x95\x9E"), { 45.0f, 20.0f });
    MemoList memos(true);
    for (Memo* memo : { first, second }) {
        memo->Attach(&pattern);
        memos.push_back(memo);
    }
    ASSERT_EQ(first->triangleIndex, -1);

    glColor3f(0.1f, 0.1f, 1.0f);
    GlobalText(kLabelFontSize2D).DrawText2D(70.0f, 80.0f, "pocket");
    GlobalText(kLabelFontSize2D).DrawText2D(45.0f, 20.0f, "\xEC\x95\x9E");
    const Image expected = Grab();
    ASSERT_GT(Marked(expected), 30);
    Clear();
    memos.Draw();
    EXPECT_EQ(Grab(), expected);
    ExpectStateKept();

    // Without a font the memos draw nothing.
    Clear();
    GlobalText(kLabelFontSize2D).InitFromFiles({}, kLabelFontSize2D);
    memos.Draw();
    EXPECT_EQ(Marked(Grab()), 0);
    ExpectStateKept();
}

} // namespace
