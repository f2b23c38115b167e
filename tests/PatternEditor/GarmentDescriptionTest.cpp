#include "PatternEditor/GarmentDescription.h"

#include "Common/BinaryFile.h"
#include "Common/LengthPrefixedString.h"

#include <QByteArray>

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using File = std::unique_ptr<FILE, decltype(&std::fclose)>;

File Open(const QByteArray& bytes = {})
{
    File file(std::tmpfile(), &std::fclose);
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get());
    std::rewind(file.get());
    return file;
}

QByteArray Contents(FILE* file)
{
    std::fflush(file);
    const long size = std::ftell(file);
    std::rewind(file);
    QByteArray bytes(size, '\0');
    EXPECT_EQ(std::fread(bytes.data(), 1, size_t(size), file), size_t(size));
    return bytes;
}

// A count and that many texts named t0, t1 ..., then the flag byte when asked.
QByteArray Record(int32_t count, int flag = -1)
{
    File file = Open();
    WriteI32(file.get(), count);
    for (int32_t i = 0; i < count; ++i)
        WriteLengthPrefixedString(file.get(), QStringLiteral("t%1").arg(i));
    if (flag >= 0)
        WriteFlag(file.get(), flag != 0);
    return Contents(file.get());
}

TEST(GarmentDescriptionTest, AnEmptyDescriptionWritesThirtyThreeBytesEndingInItsFlagAlsoTheSecondTime)
{
    GarmentDescription description;
    EXPECT_TRUE(description.IsEmpty());
    EXPECT_TRUE(description.showWhenLoaded);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        File file = Open();
        ASSERT_TRUE(description.Write(file.get()));
        const QByteArray bytes = Contents(file.get());
        ASSERT_EQ(bytes.size(), 33);
        EXPECT_EQ(bytes.left(4), QByteArray("\x07\x00\x00\x00", 4));
        EXPECT_EQ(bytes.back(), '\x01');
        EXPECT_TRUE(description.showWhenLoaded);
    }
}

TEST(GarmentDescriptionTest, VersionGatesDecideWhatIsRead)
{
    struct Case
    {
        int32_t version;
        bool textsRead;
        bool flagRead;
    };
    for (const Case& c : { Case { 266, false, false }, Case { 267, true, false }, Case { 270, true, true } }) {
        SCOPED_TRACE(c.version);
        GarmentDescription description;
        description.texts[GarmentDescription::Name] = QStringLiteral("kept");
        File file = Open(Record(7, 0));
        ASSERT_TRUE(description.Read(file.get(), c.version));
        EXPECT_EQ(description.texts[GarmentDescription::Name],
                  c.textsRead ? QStringLiteral("t1") : QStringLiteral("kept"));
        EXPECT_EQ(description.showWhenLoaded, !c.flagRead);
    }
}

TEST(GarmentDescriptionTest, AWrittenDescriptionReadsBackTheSame)
{
    GarmentDescription written;
    for (int i = 0; i < GarmentDescription::TextCount; ++i)
        written.texts[size_t(i)] = QStringLiteral("text %1").arg(i);
    written.showWhenLoaded = false;
    File file = Open();
    ASSERT_TRUE(written.Write(file.get()));
    std::rewind(file.get());
    GarmentDescription read;
    ASSERT_TRUE(read.Read(file.get(), 274));
    EXPECT_EQ(read.texts, written.texts);
    EXPECT_FALSE(read.showWhenLoaded);
    EXPECT_EQ(std::fgetc(file.get()), EOF);
}

TEST(GarmentDescriptionTest, MoreThanSevenTextsAreSkippedAndTheFlagAfterThemIsStillRead)
{
    GarmentDescription description;
    File file = Open(Record(9, 0));
    ASSERT_TRUE(description.Read(file.get(), 274));
    EXPECT_EQ(description.texts[GarmentDescription::Note2], QStringLiteral("t6"));
    EXPECT_FALSE(description.showWhenLoaded);
    EXPECT_EQ(std::fgetc(file.get()), EOF);
}

TEST(GarmentDescriptionTest, DamagedRecordsFailWithTheMessageAndChangeNothing)
{
    QByteArray truncated = Record(7, 1);
    truncated.chop(3);
    const std::vector<std::pair<const char*, QByteArray>> cases {
        { "negative count", Record(-1) },
        { "count beyond the bytes left", QByteArray("\xff\xff\xff\x7f", 4) },
        { "truncated text", truncated },
        { "missing flag", Record(7) },
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        GarmentDescription description;
        description.texts[GarmentDescription::Number] = QStringLiteral("A-1");
        File file = Open(bytes);
        QString error;
        EXPECT_FALSE(description.Read(file.get(), 274, &error));
        EXPECT_EQ(error, QStringLiteral("Failed to load. Corrupted file."));
        EXPECT_EQ(description.texts[GarmentDescription::Number], QStringLiteral("A-1"));
        EXPECT_TRUE(description.showWhenLoaded);
    }
}

} // namespace
