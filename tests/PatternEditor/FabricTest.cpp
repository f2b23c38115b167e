#include "PatternEditor/Fabric.h"

#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/LibraryFixture.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr unsigned kCurrent = 273;

class FabricTest : public LibraryFixture
{
protected:
    void TearDown() override
    {
        library.colorwayList.assign(1, ColorWay());
        library.currentColorwayIndex = 0;
        LibraryFixture::TearDown();
    }

    static std::string Written(const Fabric& fabric)
    {
        RecordFile out("");
        EXPECT_TRUE(fabric.WriteToStream(out.file));
        std::string bytes(size_t(out.Position()), '\0');
        std::rewind(out.file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
        return bytes;
    }

    static FaceMaterial* Front(const Fabric& fabric) { return fabric.GetColorwayFace(0, 0); }
};

TEST_F(FabricTest, ANewFabricAndItsFrontMaterialAreNamedAfterItsId)
{
    Fabric fabric;
    EXPECT_EQ(fabric.type, 34);
    EXPECT_EQ(fabric.name, QStringLiteral("Fabric%1").arg(fabric.id));
    ASSERT_NE(Front(fabric), nullptr);
    EXPECT_EQ(Front(fabric)->name, QStringLiteral("Fabric%1_FRONT_%1").arg(fabric.id));
    // The back face shows the front material while it has none of its own.
    unsigned back = 1;
    EXPECT_EQ(fabric.GetMaterial(&back), Front(fabric));
}

TEST_F(FabricTest, EquivalenceNeedsEqualLooksValuesAndSourceUnlessDefault)
{
    const struct
    {
        const char* change;
        bool equivalent;
    } cases[] = { { "nothing", true }, { "source", false },   { "default", true },
                  { "colour", false }, { "physical", false }, { "name", true } };
    for (const auto& c : cases) {
        Fabric a;
        Fabric b;
        const std::string change = c.change;
        if (change == "source" || change == "default")
            b.sourcePath = QStringLiteral("/fabrics/b.zfab");
        if (change == "default")
            a.isDefaultFabric = true;
        if (change == "colour")
            Front(b)->frontSpecular[0] = 0.5f;
        if (change == "physical")
            b.physicalProperty.shear = 1.0f;
        if (change == "name")
            b.name = QStringLiteral("other");
        EXPECT_EQ(a.IsEquivalent(b), c.equivalent) << c.change;
    }
    Fabric same;
    EXPECT_TRUE(same.IsEquivalent(same));
}

TEST_F(FabricTest, StreamRecordRoundTripsNameFacesMaterialsAndValues)
{
    PictureFolder pictures;
    library.colorwayList.assign(2, ColorWay());
    Fabric fabric;
    fabric.name = QStringLiteral("Denim");
    fabric.separateBack = true;
    fabric.entries[1]->material->SetFace(Material2D::Back, new FaceMaterial());
    fabric.entries[1]->material->faces[Material2D::Back]->frontShininess = 12.0f;
    auto* texture = new Texture(pictures.Add(QStringLiteral("denim.png")), QString());
    texture->scaleX = 250.0f;
    library.textureList.push_back(texture);
    Front(fabric)->SetTexture(texture);
    fabric.physicalProperty.density = 0.25f;
    fabric.physicalProperty.name = QStringLiteral("Heavy");
    const std::string bytes = Written(fabric);

    RecordFile in(bytes);
    Fabric read;
    ASSERT_TRUE(read.ReadFromStream(in.file, pictures.Folder(), kCurrent));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    EXPECT_EQ(read.name, QStringLiteral("Denim"));
    EXPECT_TRUE(read.separateBack);
    EXPECT_FALSE(read.separateSide);
    ASSERT_EQ(read.entries.size(), 2u);
    ASSERT_NE(read.entries[1]->material->faces[Material2D::Back], nullptr);
    EXPECT_EQ(read.entries[1]->material->faces[Material2D::Back]->frontShininess, 12.0f);
    const Texture* readTexture = Front(read)->FindTexture(Texture::ColorTexture);
    ASSERT_NE(readTexture, nullptr);
    EXPECT_EQ(readTexture->scaleX, 250.0f);
    EXPECT_EQ(read.physicalProperty.density, 0.25f);
    EXPECT_EQ(read.physicalProperty.name, QStringLiteral("Heavy"));
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(FabricTest, DamagedStreamRecordsLeaveTheFabricAsItWas)
{
    Fabric source;
    source.name = QStringLiteral("Wool");
    const std::string bytes = Written(source);
    Fabric target;
    target.name = QStringLiteral("kept");
    FaceMaterial* front = Front(target);
    for (size_t cut : { size_t(2), size_t(12), size_t(30), bytes.size() - 1 }) {
        RecordFile in(bytes.substr(0, cut));
        EXPECT_FALSE(target.ReadFromStream(in.file, QString(), kCurrent)) << cut;
        EXPECT_EQ(target.name, QStringLiteral("kept")) << cut;
        EXPECT_EQ(Front(target), front) << cut;
    }
}

TEST_F(FabricTest, CopiesTakeMaterialsAndValuesWithMaterialsOfTheirOwn)
{
    Fabric source;
    source.name = QStringLiteral("Silk");
    source.ownedByShape = true;
    Front(source)->frontShininess = 64.0f;
    source.physicalProperty.friction = 0.5f;
    Fabric copy(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.name, source.name);
    EXPECT_TRUE(copy.ownedByShape);
    EXPECT_NE(Front(copy), Front(source));
    EXPECT_EQ(Front(copy)->frontShininess, 64.0f);
    EXPECT_EQ(copy.physicalProperty.friction, 0.5f);
    EXPECT_TRUE(copy.IsEquivalent(source));
}

} // namespace
