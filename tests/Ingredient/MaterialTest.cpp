#include "Ingredient/Material.h"

#include "../Geometry/GarmentRecordTestFile.h"
#include "Ingredient/Image.h"
#include "Ingredient/LibraryFixture.h"
#include "Ingredient/Texture.h"
#include "PictureFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr unsigned kCurrent = 273;

class MaterialTest : public LibraryFixture
{
protected:
    static std::string Written(const Material& material)
    {
        RecordFile out("");
        EXPECT_TRUE(material.WriteToStream(out.file));
        std::string bytes(size_t(out.Position()), '\0');
        std::rewind(out.file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
        return bytes;
    }

    // A texture of the kind on a picture of the folder, owned by the Library's texture list.
    Texture* MakeTexture(const QString& fileName, int kind)
    {
        auto* texture = new Texture(pictures.Add(fileName), QString());
        texture->kind = kind;
        library.textureList.push_back(texture);
        return texture;
    }

    // Every stored field away from its default.
    static void Decorate(Material& m)
    {
        const float base[3] = { 0.5f, 0.25f, 0.125f };
        m.SetBaseColor(base);
        m.backAmbient[1] = 0.7f;
        m.backDiffuse[2] = 0.6f;
        m.frontDiffuse[3] = 0.55f;
        m.frontSpecular[0] = 0.2f;
        m.backSpecular[1] = 0.3f;
        m.frontEmission[2] = 0.4f;
        m.backEmission[0] = 0.45f;
        m.frontShininess = 17.0f;
        m.backShininess = 19.0f;
        m.blendSource = 1;
        m.blendDestination = 0;
        m.transparentColor[0] = 0.9f;
        m.transparencyMode = 3;
        m.ambientIntensity = 0.75f;
        m.diffuseIntensity = 0.5f;
        m.normalMapIntensity = 6;
        m.shadowIntensity = -12;
        m.shadowBrightness = 14;
        m.desaturation = true;
    }

    PictureFolder pictures;
};

TEST_F(MaterialTest, ANewMaterialHasTheDefaultColours)
{
    Material m;
    EXPECT_EQ(m.name, QStringLiteral("Material%1").arg(m.id));
    EXPECT_EQ(m.type, 38);
    EXPECT_FLOAT_EQ(m.baseColor[0], 209.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.frontAmbient[1], 209.0f / 255.0f * 80.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.frontAmbient[3], 1.0f);
    EXPECT_FLOAT_EQ(m.frontDiffuse[2], 209.0f / 255.0f);
    EXPECT_EQ(m.frontShininess, 5.0f);
    EXPECT_EQ(m.blendSource, 770);
    EXPECT_EQ(m.blendDestination, 771);
    EXPECT_EQ(m.normalMapMode, 1);
}

TEST_F(MaterialTest, ARecordWithoutTexturesIs212Bytes)
{
    Material m;
    EXPECT_EQ(Written(m).size(), 212u);
}

TEST_F(MaterialTest, CurrentRecordRoundTripsEveryStoredField)
{
    Material m;
    Decorate(m);
    m.SetTexture(MakeTexture(QStringLiteral("a.png"), Texture::ColorTexture));
    m.SetTexture(MakeTexture(QStringLiteral("n.png"), Texture::NormalMap));
    const std::string bytes = Written(m);

    RecordFile in(bytes);
    Material read;
    ASSERT_TRUE(read.ReadFromStream(in.file, pictures.Folder(), kCurrent));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    EXPECT_EQ(Written(read), bytes);
    EXPECT_TRUE(read.IsEqual(m));
    EXPECT_TRUE(read.desaturation);
    EXPECT_EQ(read.shadowIntensity, -12);
    EXPECT_EQ(read.normalMapMode, 2);
    EXPECT_EQ(read.savedNormalMapPath, pictures.Folder() + QStringLiteral("n.png"));
    ASSERT_EQ(read.textures.size(), 2u);
    EXPECT_EQ(read.textures[0]->referCount, 1u);
    EXPECT_EQ(read.textures[1]->kind, int(Texture::NormalMap));
}

TEST_F(MaterialTest, VersionGatesOfTheBinaryRecord)
{
    Material m;
    Decorate(m);
    const std::string bytes = Written(m);
    const struct
    {
        unsigned version;
        size_t consumed;
        bool intensitiesReset;
        bool hasBaseColor;
    } cases[] = {
        { 60, 168, false, false }, // no base colour block, no trailer
        { 100, 192, true, true }, // base colour, intensities reset, no trailer
        { 202, 192, true, true },  { 203, 212, true, true }, // the trailer
        { 270, 212, true, true },  { 271, 212, false, true },
    };
    for (const auto& c : cases) {
        // Records of versions without the base colour have the texture count right after the mode.
        std::string record = c.hasBaseColor ? bytes : bytes.substr(0, 164) + bytes.substr(188);
        RecordFile in(record);
        Material read;
        ASSERT_TRUE(read.ReadFromStream(in.file, QString(), c.version)) << c.version;
        EXPECT_EQ(in.Position(), long(c.consumed)) << c.version;
        EXPECT_EQ(read.transparencyMode, 3) << c.version;
        if (!c.hasBaseColor) {
            EXPECT_FLOAT_EQ(read.baseColor[0], 209.0f / 255.0f) << c.version;
            EXPECT_FLOAT_EQ(read.frontAmbient[0], m.frontAmbient[0]) << c.version;
        } else if (c.intensitiesReset) {
            EXPECT_FLOAT_EQ(read.ambientIntensity, 80.0f / 255.0f) << c.version;
            EXPECT_FLOAT_EQ(read.diffuseIntensity, 1.0f) << c.version;
            EXPECT_FLOAT_EQ(read.frontAmbient[0], 0.5f * 80.0f / 255.0f) << c.version;
            EXPECT_FLOAT_EQ(read.frontDiffuse[0], 0.5f) << c.version;
        } else {
            EXPECT_FLOAT_EQ(read.ambientIntensity, 0.75f) << c.version;
            EXPECT_FLOAT_EQ(read.frontAmbient[0], m.frontAmbient[0]) << c.version;
        }
        EXPECT_EQ(read.desaturation, c.consumed == 212) << c.version;
    }
}

TEST_F(MaterialTest, OldTextRecordMovesTheTransparencyAlphaIntoTheOpacity)
{
    std::string text = "Material:";
    for (int i = 0; i < 32; ++i)
        text += i == 11 ? " 0.65" : " 0.4";
    text += " 5 6 1 0 0 0 0 0.25 2\nTextureCount: 0\n";
    RecordFile in(text);
    Material read;
    ASSERT_TRUE(read.ReadFromStream(in.file, QString(), 40));
    EXPECT_FLOAT_EQ(read.frontDiffuse[3], 0.25f);
    EXPECT_FLOAT_EQ(read.transparentColor[3], 1.0f);
    EXPECT_EQ(read.blendSource, 770);
    EXPECT_EQ(read.blendDestination, 771);
    EXPECT_EQ(read.transparencyMode, 2);
    EXPECT_FLOAT_EQ(read.frontShininess, 5.0f);
}

TEST_F(MaterialTest, DamagedRecordsFail)
{
    Material m;
    m.SetTexture(MakeTexture(QStringLiteral("a.png"), Texture::ColorTexture));
    const std::string bytes = Written(m);
    for (size_t cut : { size_t(0), size_t(100), size_t(190), size_t(196), bytes.size() - 1 }) {
        RecordFile in(bytes.substr(0, cut));
        Material read;
        EXPECT_FALSE(read.ReadFromStream(in.file, pictures.Folder(), kCurrent)) << cut;
    }
    // A texture count the file cannot hold.
    std::string huge = bytes.substr(0, 188);
    AppendU32(huge, 1000000);
    RecordFile in(huge);
    Material read;
    EXPECT_FALSE(read.ReadFromStream(in.file, pictures.Folder(), kCurrent));
    EXPECT_TRUE(read.textures.empty());
}

TEST_F(MaterialTest, TexturesAreReplacedInPlaceByKind)
{
    Material m;
    Texture* colour = MakeTexture(QStringLiteral("c.png"), Texture::ColorTexture);
    Texture* specular = MakeTexture(QStringLiteral("s.png"), Texture::SpecularMap);
    Texture* newColour = MakeTexture(QStringLiteral("c2.png"), Texture::ColorTexture);
    m.SetTexture(colour);
    m.SetTexture(specular);
    m.SetTexture(colour);
    EXPECT_EQ(colour->referCount, 1u);
    m.SetTexture(newColour);
    ASSERT_EQ(m.textures.size(), 2u);
    EXPECT_EQ(m.textures[0], newColour);
    EXPECT_EQ(m.textures[1], specular);
    // The replaced texture had no other holder and was purged.
    EXPECT_EQ(library.textureList.IndexOf(colour), SuperVector<Texture*>::npos);
    EXPECT_EQ(m.FindTexture(Texture::SpecularMap), specular);
    EXPECT_EQ(m.FindTexture(Texture::NormalMap), nullptr);

    m.SetTexture(MakeTexture(QStringLiteral("n.png"), Texture::NormalMap));
    EXPECT_EQ(m.normalMapMode, 2);
    m.RemoveTexture(Texture::NormalMap);
    EXPECT_EQ(m.normalMapMode, 1);
    EXPECT_EQ(m.textures.size(), 2u);
    m.RemoveTexture(Texture::ColorTexture);
    EXPECT_TRUE(m.textures.empty());
}

TEST_F(MaterialTest, CopiesShareTexturesAndAssignmentsDuplicateThem)
{
    Material source;
    Texture* colour = MakeTexture(QStringLiteral("c.png"), Texture::ColorTexture);
    colour->scaleX = 40.0f;
    source.SetTexture(colour);
    {
        Material shared(source);
        EXPECT_EQ(shared.textures.front(), colour);
        EXPECT_EQ(colour->referCount, 2u);
        Material owned;
        owned = source;
        ASSERT_EQ(owned.textures.size(), 1u);
        EXPECT_NE(owned.textures.front(), colour);
        EXPECT_EQ(owned.textures.front()->image, colour->image);
        EXPECT_FLOAT_EQ(owned.textures.front()->scaleX, 40.0f);
        EXPECT_TRUE(owned.IsEqual(source));
    }
    EXPECT_EQ(colour->referCount, 1u);
}

TEST_F(MaterialTest, EqualityComparesColoursAndTexturePaths)
{
    Material a;
    Material b;
    EXPECT_TRUE(a.IsEqual(b));
    b.frontSpecular[2] = 0.5f;
    EXPECT_FALSE(a.IsEqual(b));
    Material c;
    c.SetTexture(MakeTexture(QStringLiteral("x.png"), Texture::ColorTexture));
    EXPECT_FALSE(a.IsEqual(c));
    Material d;
    d.SetTexture(MakeTexture(QStringLiteral("y.png"), Texture::ColorTexture));
    EXPECT_FALSE(c.IsEqual(d));
}

// A record made by hand in the stored order, every field a different value that text writes exactly:
// eight colours, two shininess values, two blend factors, the transparent colour, the mode, then
// (with withBase) the base colour and the ambient, diffuse and unused intensities.
struct HandMadeRecord
{
    static float Colour(int i, int k) { return float(4 * i + k + 1) / 8.0f; }
    static float Transparent(int k) { return float(k + 1) / 16.0f; }

    std::string Binary(bool withBase) const
    {
        std::string bytes;
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k)
                AppendF32(bytes, Colour(i, k));
        AppendF32(bytes, 17.0f);
        AppendF32(bytes, 19.0f);
        AppendU32(bytes, 6);
        AppendU32(bytes, 7);
        for (int k = 0; k < 4; ++k)
            AppendF32(bytes, Transparent(k));
        AppendU32(bytes, 3);
        if (withBase)
            for (float value : { 0.5f, 0.25f, 0.125f, 0.75f, 0.375f, 0.0f })
                AppendF32(bytes, value);
        AppendU32(bytes, 0); // no textures
        return bytes;
    }

    // The five trailing fields of current records: no desaturation, normal map settings off.
    static std::string Trailer()
    {
        std::string bytes;
        AppendF32(bytes, 0.0f);
        for (int i = 0; i < 3; ++i)
            AppendU32(bytes, 0);
        AppendF32(bytes, 1.0f);
        return bytes;
    }

    static std::string Text()
    {
        std::string text = "Material:";
        char number[32];
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k) {
                std::snprintf(number, sizeof number, " %g", double(Colour(i, k)));
                text += number;
            }
        text += " 17 19 6 7";
        for (int k = 0; k < 4; ++k) {
            std::snprintf(number, sizeof number, " %g", double(Transparent(k)));
            text += number;
        }
        return text + " 3\nTextureCount: 0\n";
    }

    static void ExpectRead(const Material& m, bool withBase, const char* form)
    {
        const float* colours[8] = { m.frontAmbient,  m.backAmbient,  m.frontDiffuse,  m.backDiffuse,
                                    m.frontSpecular, m.backSpecular, m.frontEmission, m.backEmission };
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(colours[i][k], Colour(i, k)) << form << " colour " << i << "." << k;
        EXPECT_EQ(m.frontShininess, 17.0f) << form;
        EXPECT_EQ(m.backShininess, 19.0f) << form;
        EXPECT_EQ(m.blendSource, 6) << form;
        EXPECT_EQ(m.blendDestination, 7) << form;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m.transparentColor[k], Transparent(k)) << form << " transparent " << k;
        EXPECT_EQ(m.transparencyMode, 3) << form;
        const Material fresh;
        EXPECT_EQ(m.baseColor[0], withBase ? 0.5f : fresh.baseColor[0]) << form;
        EXPECT_EQ(m.baseColor[2], withBase ? 0.125f : fresh.baseColor[2]) << form;
        EXPECT_EQ(m.ambientIntensity, withBase ? 0.75f : fresh.ambientIntensity) << form;
        EXPECT_EQ(m.diffuseIntensity, withBase ? 0.375f : fresh.diffuseIntensity) << form;
    }
};

TEST_F(MaterialTest, EveryFormReadsTheFieldsOfAHandMadeRecordIntoTheSameMembers)
{
    const HandMadeRecord record;
    const std::string current = record.Binary(true) + HandMadeRecord::Trailer();
    {
        RecordFile in(current);
        Material read;
        ASSERT_TRUE(read.ReadFromStream(in.file, QString(), 271));
        EXPECT_EQ(in.Position(), long(current.size()));
        HandMadeRecord::ExpectRead(read, true, "current");
        EXPECT_EQ(Written(read), current);
    }
    {
        RecordFile in(current);
        Material read;
        ASSERT_TRUE(read.ReadFromFabricStream(in.file, QString(), 20, false));
        EXPECT_EQ(in.Position(), long(current.size()));
        HandMadeRecord::ExpectRead(read, true, "fabric");
    }
    {
        const std::string old = record.Binary(false);
        RecordFile in(old);
        Material read;
        ASSERT_TRUE(read.ReadFromStream(in.file, QString(), 60));
        EXPECT_EQ(in.Position(), long(old.size()));
        HandMadeRecord::ExpectRead(read, false, "before the base colour");
    }
    {
        RecordFile in(HandMadeRecord::Text());
        Material read;
        ASSERT_TRUE(read.ReadFromStream(in.file, QString(), 46));
        HandMadeRecord::ExpectRead(read, false, "text");
    }
}

} // namespace
