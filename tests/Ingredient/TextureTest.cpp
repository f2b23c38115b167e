#include "Ingredient/Texture.h"

#include "Ingredient/Image.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class TextureTest : public LibraryFixture
{
protected:
    static std::string Written(const Texture& texture)
    {
        RecordFile out("");
        EXPECT_TRUE(texture.WriteRecord(out.file));
        std::string bytes(size_t(out.Position()), '\0');
        std::rewind(out.file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
        return bytes;
    }

    // A binary record naming the given path, every setting distinct.
    static std::string Record(const std::string& path, float rotation = 30.0f)
    {
        std::string bytes;
        AppendU32(bytes, uint32_t(path.size()));
        bytes += path;
        for (uint32_t value : { 4u, 0x812Fu, 0x2901u, 0x2600u, 0x2601u })
            AppendU32(bytes, value);
        for (float value : { 0.1f, 0.2f, 0.3f, 0.4f, 5.0f, 6.0f, 120.0f, 60.0f, rotation })
            AppendF32(bytes, value);
        return bytes;
    }

    PictureFolder pictures;
};

TEST_F(TextureTest, RotationKeepsOneTurnAddedToNegativeAnglesOnly)
{
    const struct
    {
        float given;
        float stored;
    } cases[] = { { 365.0f, 5.0f },           { -10.0f, 350.0f },          { -400.0f, -40.0f },
                  { 720.0f, 0.0f },           { 0.0f, 0.0f },
                  // Beyond the integer range: 2^32 and 2^40 degrees.
                  { 4294967296.0f, 256.0f }, { 1099511627776.0f, 16.0f } };
    for (const auto& c : cases) {
        Texture texture;
        texture.SetRotation(c.given);
        EXPECT_FLOAT_EQ(texture.rotation, c.stored) << c.given;
    }
}

TEST_F(TextureTest, ANewTextureHasTheDefaultSamplingAndNoSize)
{
    Texture texture;
    EXPECT_EQ(texture.kind, 0);
    EXPECT_EQ(texture.wrapS, 0x2901);
    EXPECT_EQ(texture.minFilter, 0x2703);
    EXPECT_EQ(texture.magFilter, 0x2601);
    EXPECT_EQ(texture.scaleX, 1.0f);
    EXPECT_EQ(texture.image, nullptr);
    float w = -1.0f;
    float h = -1.0f;
    texture.GetImageSizeMM(w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
}

TEST_F(TextureTest, ImageSizeFollowsTheResolutionAndTheLoadScale)
{
    Texture texture(pictures.Add(QStringLiteral("silk.png"), 400, 200, 500), QString());
    ASSERT_NE(texture.image, nullptr);
    float w = 0.0f;
    float h = 0.0f;
    texture.GetImageSizeMM(w, h);
    EXPECT_FLOAT_EQ(w, 800.0f);
    EXPECT_FLOAT_EQ(h, 400.0f);
    // The same measure for a picture twice the size shrunk to half on loading.
    texture.image->resolution = 1000;
    texture.image->loadScale = 0.5f;
    texture.GetImageSizeMM(w, h);
    EXPECT_FLOAT_EQ(w, 800.0f);
}

TEST_F(TextureTest, RecordRoundTripsWithThePictureFoundInTheFolder)
{
    pictures.Add(QStringLiteral("denim.png"));
    // Stored paths come from other machines: only the file name is looked up, inside the folder.
    const std::string bytes = Record("C:\\Users\\someone\\fabrics\\denim.png", -30.0f);
    RecordFile in(bytes);
    Texture texture;
    ASSERT_TRUE(texture.ReadRecord(in.file, pictures.Folder(), 271));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    ASSERT_NE(texture.image, nullptr);
    EXPECT_EQ(texture.GetFilePath(), pictures.Folder() + QStringLiteral("denim.png"));
    EXPECT_EQ(texture.kind, 4);
    EXPECT_EQ(texture.wrapS, 0x812F);
    EXPECT_FLOAT_EQ(texture.borderColor[3], 0.4f);
    EXPECT_FLOAT_EQ(texture.offsetX, 5.0f);
    EXPECT_FLOAT_EQ(texture.scaleY, 60.0f);
    EXPECT_FLOAT_EQ(texture.rotation, 330.0f);
    EXPECT_EQ(texture.image->referCount, 1u);

    // Written again, the record names the picture where it was found.
    const std::string again = Written(texture);
    RecordFile back(again);
    Texture reread;
    ASSERT_TRUE(reread.ReadRecordBinary(back.file, pictures.Folder()));
    EXPECT_EQ(reread.image, texture.image);
    EXPECT_EQ(Written(reread), again);
}

TEST_F(TextureTest, NamesThatClimbOutOfTheFolderOrAreMissingLeaveNoImageAndSaySo)
{
    pictures.Add(QStringLiteral("inside.png"));
    for (const std::string path : { "../../etc/inside.png/..", "missing.png", "/tmp/" }) {
        MessageSpy spy;
        RecordFile in(Record(path));
        Texture texture;
        ASSERT_TRUE(texture.ReadRecord(in.file, pictures.Folder(), 100)) << path;
        EXPECT_EQ(texture.image, nullptr) << path;
        EXPECT_EQ(texture.kind, 4) << path;
        ASSERT_EQ(spy.messages().size(), 1) << path;
        EXPECT_EQ(spy.messages().front().code, QStringLiteral("E10000"));
    }
    // An empty path is a texture without picture, not a fault.
    MessageSpy spy;
    RecordFile in(Record(""));
    Texture texture;
    ASSERT_TRUE(texture.ReadRecord(in.file, pictures.Folder(), 100));
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(TextureTest, TextFormIsReadBelowVersionFifty)
{
    pictures.Add(QStringLiteral("old.png"));
    RecordFile in("\"D:\\old\\old.png\"\n0 10497 10497 9987 9729 0 0 0 1 2.5 3.5 50 25 -30\nrest");
    Texture texture;
    ASSERT_TRUE(texture.ReadRecord(in.file, pictures.Folder(), 49));
    ASSERT_NE(texture.image, nullptr);
    EXPECT_EQ(texture.wrapS, 10497);
    EXPECT_EQ(texture.magFilter, 9729);
    EXPECT_FLOAT_EQ(texture.offsetX, 2.5f);
    EXPECT_FLOAT_EQ(texture.scaleX, 50.0f);
    EXPECT_FLOAT_EQ(texture.rotation, 330.0f);
}

TEST_F(TextureTest, TruncatedRecordsFail)
{
    const std::string bytes = Record("");
    for (size_t cut : { size_t(0), size_t(3), size_t(4), size_t(20), bytes.size() - 1 }) {
        RecordFile in(bytes.substr(0, cut));
        Texture texture;
        EXPECT_FALSE(texture.ReadRecord(in.file, pictures.Folder(), 271)) << cut;
    }
}

TEST_F(TextureTest, ARotationThatIsNotFiniteIsADamagedRecord)
{
    for (const float rotation : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity() }) {
        RecordFile in(Record("", rotation));
        Texture texture;
        EXPECT_FALSE(texture.ReadRecord(in.file, pictures.Folder(), 271)) << rotation;
        EXPECT_EQ(texture.rotation, 0.0f);
    }
    RecordFile text("\"\"\n0 10497 10497 9987 9729 0 0 0 1 2.5 3.5 50 25 inf\n");
    Texture texture;
    EXPECT_FALSE(texture.ReadRecord(text.file, pictures.Folder(), 49));
}

TEST_F(TextureTest, ImagesAreSharedThroughTheLibraryAndReleasedWithTheirTextures)
{
    const QString path = pictures.Add(QStringLiteral("shared.png"));
    auto* a = new Texture(path, QString());
    auto* b = new Texture(*a);
    ASSERT_NE(a->image, nullptr);
    EXPECT_EQ(a->image, b->image);
    EXPECT_EQ(library.imageLibrary.size(), 1u);
    EXPECT_EQ(a->image->referCount, 2u);
    Image* image = a->image;
    delete a;
    EXPECT_EQ(image->referCount, 1u);
    delete b;
    library.imageLibrary.DeleteUnreferenced();
    EXPECT_TRUE(library.imageLibrary.empty());
}

} // namespace
