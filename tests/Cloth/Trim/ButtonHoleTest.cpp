#include "Cloth/Trim/ButtonBase.h"

#include "PatternEditor/Basting.h"
#include "PatternEditor/Point.h"
#include "Support/GarmentRecordTestFile.h"
#include "TrimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Tessaly::Test {
namespace {

constexpr unsigned kCurrent = 273;

class ButtonHoleTest : public TrimFixture
{
protected:
    // A hole whose slit runs from (1, 5) to (9, 5) across the piece's 10 x 10 square.
    ButtonHole* MakeHole(Pattern* piece, ButtonHoleStyle* style)
    {
        auto* hole = new ButtonHole();
        EXPECT_TRUE(hole->CreateFromIndexedPoints({ { 1, 4 }, { 9, 4 }, { 9, 6 }, { 1, 6 } }, { 0, 0, 0, 0 }, nullptr,
                                                  true, false, false));
        hole->ownerPattern = piece;
        hole->SetStyle(style);
        hole->label = QStringLiteral("Front hole");
        hole->angle = 30.0f;
        hole->fastened = true;
        hole->ButtonBase::points = { Entry(piece, 1, 5.0f, 5.0f) };
        return hole;
    }

    static std::string Written(const PrintTextureList& list)
    {
        RecordFile out("");
        EXPECT_TRUE(list.WriteBinary(out.file));
        return out.Written();
    }

    static bool Read(const std::string& bytes, PrintTextureList& into, Pattern* owner, int32_t styleOffset = 0)
    {
        RecordFile in(bytes);
        return into.Read(in.file, kCurrent, owner, 0, QString(), false, {}, 0, styleOffset, 0);
    }
};

TEST_F(ButtonHoleTest, PrintListRecordRoundTripsAHoleBesideAPrint)
{
    Pattern* piece = AddPiece();
    AddHoleStyle();
    ButtonHoleStyle* style = AddHoleStyle();
    PrintTextureList list(true);
    list.push_back(new PrintTexture(piece, 4.0f, 2.0f, { 5.0f, 2.0f }, false, false));
    ButtonHole* hole = MakeHole(piece, style);
    list.push_back(hole);
    const std::string bytes = Written(list);
    EXPECT_EQ(ButtonHole::savedButtonHoles, std::vector<ButtonHole*> { hole });

    PrintTextureList read(true);
    ASSERT_TRUE(Read(bytes, read, piece));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(dynamic_cast<ButtonHole*>(read[0]), nullptr);
    auto* loaded = dynamic_cast<ButtonHole*>(read[1]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ButtonHole::loadedButtonHoles, std::vector<ButtonHole*> { loaded });
    EXPECT_EQ(loaded->GetStyle(), style);
    EXPECT_EQ(loaded->fabric, style->fabric);
    EXPECT_EQ(loaded->label, QStringLiteral("Front hole"));
    EXPECT_FLOAT_EQ(loaded->angle, 30.0f);
    EXPECT_TRUE(loaded->fastened);
    ASSERT_EQ(loaded->Shape2D::points.size(), 4u);
    EXPECT_FLOAT_EQ(loaded->Shape2D::points[2]->position.x, 9.0f);
    ASSERT_EQ(loaded->ButtonBase::points.size(), 1u);
    EXPECT_EQ(loaded->ButtonBase::points[0].point.pattern, nullptr);

    // Bound to the editor's piece, the hole writes what it read.
    loaded->ResolveAfterLoad(kCurrent);
    EXPECT_EQ(loaded->ButtonBase::points[0].point.pattern, piece);
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(ButtonHoleTest, AStylePositionOutsideTheLibraryGivesTheFirstStyle)
{
    Pattern* piece = AddPiece();
    ButtonHoleStyle* first = AddHoleStyle();
    ButtonHoleStyle* second = AddHoleStyle();
    PrintTextureList list(true);
    list.push_back(MakeHole(piece, second));
    const std::string bytes = Written(list);
    for (const auto& [offset, expected] : { std::pair { 0, second }, { -1, first }, { 1, first }, { 5, first } }) {
        PrintTextureList read(true);
        ASSERT_TRUE(Read(bytes, read, piece, offset));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(dynamic_cast<ButtonHole*>(read[0])->GetStyle(), expected) << offset;
    }
}

TEST_F(ButtonHoleTest, DamagedHoleEntryAppendsNothingAndLeavesNoLoadedHole)
{
    Pattern* piece = AddPiece();
    ButtonHoleStyle* style = AddHoleStyle();
    PrintTextureList list(true);
    list.push_back(MakeHole(piece, style));
    list.push_back(MakeHole(piece, style));
    const std::string bytes = Written(list);
    for (size_t length = 0; length < bytes.size(); length += 5) {
        SCOPED_TRACE(length);
        PrintTextureList read(true);
        EXPECT_FALSE(Read(bytes.substr(0, length), read, piece));
        EXPECT_TRUE(read.empty());
        // A hole read before the damage is gone and no table keeps it.
        EXPECT_TRUE(std::all_of(ButtonHole::loadedButtonHoles.begin(), ButtonHole::loadedButtonHoles.end(),
                                [](const ButtonHole* hole) { return hole == nullptr; }));
    }
}

TEST_F(ButtonHoleTest, CopyTakesOutlineStyleSettingsAndPointsButNoTacks)
{
    Pattern* piece = AddPiece();
    ButtonHoleStyle* style = AddHoleStyle();
    ButtonHole* hole = MakeHole(piece, style);
    hole->tacks.push_back(new Tack());
    hole->UpdatePlacement();
    const uint32_t references = style->referCount;

    ButtonHole copy(*hole);
    EXPECT_NE(copy.name, hole->name);
    EXPECT_EQ(copy.name, QStringLiteral("ButtonHole_%1").arg(copy.id));
    EXPECT_EQ(copy.GetStyle(), style);
    EXPECT_EQ(style->referCount, references + 1);
    EXPECT_EQ(copy.fabric, style->fabric);
    EXPECT_EQ(copy.label, hole->label);
    EXPECT_FLOAT_EQ(copy.angle, 30.0f);
    EXPECT_TRUE(copy.fastened);
    EXPECT_TRUE(copy.tacks.empty());
    ASSERT_EQ(copy.ButtonBase::points.size(), 1u);
    EXPECT_EQ(copy.ButtonBase::points[0].point.pattern, piece);
    ASSERT_EQ(copy.Shape2D::points.size(), 4u);
    EXPECT_FLOAT_EQ(copy.Shape2D::points[1]->position.x, 9.0f);
    EXPECT_EQ(copy.lockPoint.pattern, nullptr);
    delete hole;
    EXPECT_EQ(style->referCount, references);
}

TEST_F(ButtonHoleTest, AFullCopyOfAPieceCopiesItsButtonholesOnlyWhenAsked)
{
    Pattern* source = AddPiece();
    ButtonHoleStyle* style = AddHoleStyle();
    PrintTexture* print = new PrintTexture(source, 4.0f, 2.0f, { 5.0f, 2.0f }, false, false);
    ButtonHole* hole = MakeHole(source, style);
    for (PrintTexture* item : { print, static_cast<PrintTexture*>(hole) }) {
        source->printTextures.push_back(item);
        source->allPrintTextures.push_back(item);
        source->AddChild(item);
    }
    source->allPrintTextures.owns = true;

    Pattern without(*source, false, {}, {}, false, 0, true, false, true);
    ASSERT_EQ(without.printTextures.size(), 1u);
    EXPECT_EQ(dynamic_cast<ButtonHole*>(without.printTextures[0]), nullptr);

    Pattern with(*source, false, {}, {}, false, 0, true, true, true);
    ASSERT_EQ(with.printTextures.size(), 2u);
    auto* copied = dynamic_cast<ButtonHole*>(with.printTextures[1]);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, hole);
    EXPECT_EQ(copied->ownerPattern, &with);
    EXPECT_EQ(copied->parent, &with);
    EXPECT_EQ(copied->GetStyle(), style);
}

TEST_F(ButtonHoleTest, LockPointLiesOnTheSlitAtTheButtonPosition)
{
    Pattern* piece = AddPiece();
    ButtonHoleStyle* style = AddHoleStyle();
    const struct
    {
        float position;
        Vector2 expected;
        bool placed;
    } cases[] = {
        { 50.0f, { 5.0f, 5.0f }, true },
        // The rectangle's ends: the midpoints of corners 0 and 3, and of corners 1 and 2.
        { 0.0f, { 1.0f, 5.0f }, true },
        { 100.0f, { 9.0f, 5.0f }, true },
        // Past the piece's mesh: no lock point, and the hole cannot be fastened.
        { 200.0f, { 17.0f, 5.0f }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ButtonHole* hole = MakeHole(piece, style);
        hole->buttonPosition = c.position;
        const Vector2 slit = hole->GetSlitPoint(c.position);
        EXPECT_FLOAT_EQ(slit.x, c.expected.x);
        EXPECT_FLOAT_EQ(slit.y, c.expected.y);
        hole->UpdatePlacement();
        EXPECT_EQ(hole->IsHolePlaced(), c.placed);
        if (c.placed) {
            EXPECT_EQ(hole->lockPoint.pattern, piece);
            EXPECT_GE(hole->lockPoint.triangleIndex, 0);
            EXPECT_NEAR(hole->lockPoint.localPosition.x, c.expected.x, 1e-4f);
            EXPECT_NEAR(hole->lockPoint.localPosition.y, c.expected.y, 1e-4f);
            EXPECT_EQ(hole->backLockPoint.triangleIndex, hole->lockPoint.triangleIndex);
        } else {
            EXPECT_EQ(hole->lockPoint.pattern, nullptr);
            EXPECT_EQ(hole->lockPoint.triangleIndex, -1);
        }
        delete hole;
    }
}

} // namespace
} // namespace Tessaly::Test
