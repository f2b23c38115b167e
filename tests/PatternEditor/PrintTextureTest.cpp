#include "PatternEditor/PrintTexture.h"

#include "Common/ColorAndStyle.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/Point.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/PatternFixture.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr unsigned kCurrent = 273;

class PrintTextureTest : public PatternFixture
{
protected:
    void TearDown() override
    {
        library.colorwayList.assign(1, ColorWay());
        PatternFixture::TearDown();
    }

    static std::string Written(const PrintTextureList& list)
    {
        RecordFile out("");
        EXPECT_TRUE(list.WriteBinary(out.file));
        std::string bytes(size_t(out.Position()), '\0');
        std::rewind(out.file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
        return bytes;
    }

    // A print of 100 x 50 at (10, 20) with a meshed, textured picture and every stored field set.
    PrintTexture* MakeDecoratedPrint(Pattern* owner)
    {
        auto* print = new PrintTexture(owner, 100.0f, 50.0f, { 10.0f, 20.0f }, false, false);
        print->name = QStringLiteral("Logo");
        print->face = PrintTexture::BackFace;
        GiveSquareMesh(*print, -40.0f, -5.0f, 40.0f);
        print->UpdateTextureCoordinates(nullptr);
        print->vertexRecords.resize(4);
        for (uint32_t i = 0; i < 4; ++i)
            print->vertexRecords[i].values[0] = 10 + i;
        print->entries[0].offsetX = -40.0f;
        print->entries[0].angle = 30.0f;
        auto* texture = new Texture(pictures.Add(QStringLiteral("logo.png")), QString());
        texture->scaleX = 120.0f;
        texture->scaleY = 60.0f;
        library.textureList.push_back(texture);
        print->GetPrintMaterial()->SetTexture(texture);
        return print;
    }

    static Vector2 Corner(const PrintTexture& print, size_t k) { return print.points[k]->position; }

    PictureFolder pictures;
};

TEST_F(PrintTextureTest, ARectanglePrintStartsWithItsOutlineSizeAndFace)
{
    PrintTexture print(nullptr, 100.0f, 50.0f, { 10.0f, 20.0f }, false, false);
    EXPECT_EQ(print.name, QStringLiteral("Graphic_%1").arg(print.id));
    EXPECT_EQ(print.type, 24);
    EXPECT_TRUE(print.isDummy);
    ASSERT_EQ(print.points.size(), 4u);
    const Vector2 expected[] = { { -40, -5 }, { 60, -5 }, { 60, 45 }, { -40, 45 } };
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(Corner(print, k).x, expected[k].x) << k;
        EXPECT_FLOAT_EQ(Corner(print, k).y, expected[k].y) << k;
    }
    EXPECT_EQ(print.initTextureWidth, 100.0f);
    EXPECT_EQ(print.initTextureHeight, 50.0f);
    EXPECT_EQ(print.face, PrintTexture::FrontFace);
    EXPECT_FLOAT_EQ(print.colour[1], ColorAndStyle::PrintTextureColor[1]);
    ASSERT_NE(print.fabric, nullptr);
    EXPECT_TRUE(print.fabric->ownedByShape);

    print.MoveSelectedPoints({ 5.0f, 5.0f }, 0);
    EXPECT_FLOAT_EQ(Corner(print, 0).x, -40.0f);

    // A buttonhole's rectangle borrows its fabric and shows on both faces.
    PrintTexture hole(nullptr, 10.0f, 2.0f, {}, true, true);
    EXPECT_EQ(hole.face, PrintTexture::BothFaces);
    EXPECT_EQ(hole.fabric, nullptr);
}

TEST_F(PrintTextureTest, ListRecordRoundTripsEveryStoredField)
{
    Pattern owner;
    PrintTextureList list(true);
    list.push_back(MakeDecoratedPrint(&owner));
    const std::string bytes = Written(list);

    RecordFile in(bytes);
    PrintTextureList read(true);
    ASSERT_TRUE(read.Read(in.file, kCurrent, &owner, 0, pictures.Folder(), false, {}, 0, 0, 0));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    ASSERT_EQ(read.size(), 1u);
    const PrintTexture& print = *read.front();
    EXPECT_EQ(print.name, QStringLiteral("Logo"));
    EXPECT_EQ(print.ownerPattern, &owner);
    EXPECT_EQ(print.face, PrintTexture::BackFace);
    ASSERT_EQ(print.points.size(), 4u);
    EXPECT_FLOAT_EQ(Corner(print, 2).y, 45.0f);
    EXPECT_FLOAT_EQ(print.initTextureWidth, 100.0f);
    EXPECT_FLOAT_EQ(print.initTextureHeight, 50.0f);
    EXPECT_EQ(print.Mesh2D::vertexCount, 4u);
    EXPECT_EQ(print.triangles, list.front()->triangles);
    EXPECT_EQ(print.textureCoordinates.size(), 4u);
    ASSERT_EQ(print.vertexRecords.size(), 4u);
    EXPECT_EQ(print.vertexRecords[3].values[0], 13u);
    EXPECT_FLOAT_EQ(print.entries[0].offsetX, -40.0f);
    EXPECT_FLOAT_EQ(print.entries[0].angle, 30.0f);
    ASSERT_NE(print.fabric, nullptr);
    EXPECT_TRUE(print.fabric->ownedByShape);
    const Texture* texture = print.GetColorTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetFilePath(), pictures.Folder() + QStringLiteral("logo.png"));
    EXPECT_FLOAT_EQ(texture->scaleX, 120.0f);
    EXPECT_FLOAT_EQ(texture->scaleY, 60.0f);
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(PrintTextureTest, DamagedListsAndUnknownEntryKindsAppendNothing)
{
    Pattern owner;
    PrintTextureList list(true);
    list.push_back(MakeDecoratedPrint(&owner));
    list.push_back(MakeDecoratedPrint(&owner));
    const std::string bytes = Written(list);
    std::string unknownKind = bytes;
    unknownKind[4] = '\2';
    std::string huge;
    AppendU32(huge, 5000000);
    for (const std::string& record : { bytes.substr(0, 3), bytes.substr(0, 40), bytes.substr(0, bytes.size() / 2),
                                       bytes.substr(0, bytes.size() - 1), unknownKind, huge }) {
        RecordFile in(record);
        PrintTextureList read(true);
        EXPECT_FALSE(read.Read(in.file, kCurrent, &owner, 0, pictures.Folder(), false, {}, 0, 0, 0));
        EXPECT_TRUE(read.empty());
    }
}

TEST_F(PrintTextureTest, ColorwayRecordsListTheEntriesOfEveryPrintsFabric)
{
    library.colorwayList.assign(2, ColorWay());
    auto* pattern = new Pattern();
    library.AddPattern(pattern);
    for (int k = 0; k < 2; ++k) {
        auto* print = new PrintTexture(pattern, 10.0f, 10.0f, {}, false, false);
        pattern->printTextures.push_back(print);
        pattern->allPrintTextures.push_back(print);
    }
    pattern->allPrintTextures.owns = true;
    library.StoreColorwayPrintTextures();
    for (unsigned c = 0; c < 2; ++c) {
        const std::vector<ColorwayInfo*>& column = library.colorwayList[c].printTextures;
        ASSERT_EQ(column.size(), 2u) << c;
        EXPECT_EQ(column[0], pattern->printTextures[0]->fabric->entries[c]) << c;
        EXPECT_EQ(column[1], pattern->printTextures[1]->fabric->entries[c]) << c;
    }
}

TEST_F(PrintTextureTest, AFullCopyOfAPieceCopiesItsPrintsWhenAsked)
{
    Pattern source;
    PrintTexture* print = MakeDecoratedPrint(&source);
    source.printTextures.push_back(print);
    source.allPrintTextures.push_back(print);
    source.allPrintTextures.owns = true;
    source.AddChild(print);

    Pattern without(source, false, {}, {}, false, 0, true, false, false);
    EXPECT_TRUE(without.printTextures.empty());

    Pattern copy(source, false, {}, {}, false, 0, true, false, true);
    ASSERT_EQ(copy.printTextures.size(), 1u);
    PrintTexture* copied = copy.printTextures.front();
    EXPECT_NE(copied, print);
    EXPECT_EQ(copied->parent, &copy);
    EXPECT_EQ(copied->ownerPattern, &copy);
    EXPECT_EQ(copy.allPrintTextures.size(), 1u);
    EXPECT_NE(copied->fabric, print->fabric);
    EXPECT_EQ(copied->face, PrintTexture::BackFace);
    EXPECT_FLOAT_EQ(copied->initTextureWidth, 100.0f);
    EXPECT_FLOAT_EQ(Corner(*copied, 1).x, 60.0f);
    EXPECT_FLOAT_EQ(copied->entries[0].offsetX, -40.0f);
    const Texture* texture = copied->GetColorTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture, print->GetColorTexture());
    EXPECT_FLOAT_EQ(texture->scaleX, 120.0f);
}

} // namespace

TEST_F(PrintTextureTest, AListCollectsTheImagesOfItsPiecesFabricsAndOfTheirPrintsOnce)
{
    auto* cloth = new Texture(pictures.Add(QStringLiteral("cloth.png")), QString());
    library.textureList.push_back(cloth);
    fabric->GetColorwayFace(0, 0)->SetTexture(cloth);
    Pattern first;
    Pattern second;
    ASSERT_EQ(first.GetFabric(), fabric);
    ASSERT_EQ(second.GetFabric(), fabric);
    PrintTexture* print = MakeDecoratedPrint(&first);
    first.printTextures.push_back(print);
    first.allPrintTextures.push_back(print);
    first.allPrintTextures.owns = true;

    PatternList list;
    list.push_back(&first);
    list.push_back(&second);
    std::set<Image*> images;
    list.CollectFabricImages(images);

    const Texture* logo = print->GetPrintMaterial()->FindTexture(Texture::ColorTexture);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(images, (std::set<Image*> { cloth->image, logo->image }));
    EXPECT_EQ(images.count(nullptr), 0u);
}
