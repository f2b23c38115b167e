#include "Ingredient/Element.h"
#include "Common/ElementLists.h"
#include "Ingredient/SymmetricElement.h"

#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Tessaly;

namespace {

bool hasAssertion(const Test::MessageSpy& spy)
{
    for (const MessageRecord& message : spy.messages()) {
        if (message.code == QLatin1String("E11000"))
            return true;
    }
    return false;
}

TEST(ElementTest, FirstElementOfTheRunGetsIdOne)
{
    // The id counter is process-wide and other tests move it on: the first element is made in a
    // freshly started process ("threadsafe" runs the test again in a new one).
    const std::string savedStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Element first;
            std::_Exit(first.id == 1u ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, savedStyle);
}

TEST(ElementTest, IdsAreNeverReusedAfterAnElementIsDestroyed)
{
    uint32_t firstId = 0;
    {
        Element first;
        firstId = first.id;
        EXPECT_EQ(Element::FindRegistered(firstId), &first);
    }
    EXPECT_EQ(Element::FindRegistered(firstId), nullptr);
    Element second;
    EXPECT_EQ(second.id, firstId + 1);
}

TEST(ElementTest, CopyGetsNewIdResetTagAndZeroCountButEveryOtherMember)
{
    Element original;
    original.type = 34;
    original.name = QStringLiteral("Denim");
    original.defaultName = QStringLiteral("Default_Fabric");
    original.namePrefix = QStringLiteral("FABRIC");
    original.auxText = QStringLiteral("aux");
    original.SetTag(ElementTag(QStringLiteral("doc"), 7, 9));
    original.Select();
    original.Highlight();
    original.SetVisible(false);
    original.Fix();
    original.SetChecked(true);
    original.SetInUse(true);
    original.PlusRefer();
    original.PlusRefer();

    Element copy(original);
    EXPECT_NE(copy.id, original.id);
    EXPECT_EQ(Element::FindRegistered(copy.id), &copy);
    EXPECT_TRUE(copy.GetTag().isBlank);
    EXPECT_TRUE(copy.GetTag().key.isEmpty());
    EXPECT_EQ(copy.referCount, 0u);
    EXPECT_EQ(copy.type, 34);
    EXPECT_EQ(copy.name, QStringLiteral("Denim"));
    EXPECT_EQ(copy.defaultName, QStringLiteral("Default_Fabric"));
    EXPECT_EQ(copy.GetNamePrefix(), QStringLiteral("FABRIC"));
    EXPECT_EQ(copy.auxText, QStringLiteral("aux"));
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_TRUE(copy.IsHighlighted());
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_TRUE(copy.IsFixed());
    EXPECT_TRUE(copy.IsChecked());
    EXPECT_TRUE(copy.IsInUse());

    original.MinusRefer();
    original.MinusRefer();
}

TEST(ElementTest, AssignmentKeepsIdentityAndResetsCountButSelfAssignmentChangesNothing)
{
    Element source;
    source.name = QStringLiteral("source");
    Element target;
    target.SetTag(ElementTag(QStringLiteral("doc"), 3, 0));
    target.PlusRefer();
    const uint32_t targetId = target.id;

    Element& alias = target;
    target = alias;
    EXPECT_EQ(target.referCount, 1u);

    target = source;
    EXPECT_EQ(target.id, targetId);
    EXPECT_EQ(target.GetTag().key, QStringLiteral("doc"));
    EXPECT_EQ(target.GetTag().gid, 3);
    EXPECT_EQ(target.name, QStringLiteral("source"));
    EXPECT_EQ(target.referCount, 0u);
}

TEST(ElementTest, TagSetAndResetFollowTheImportRules)
{
    ElementTag tag;
    EXPECT_TRUE(tag.isBlank);
    tag.flagA = true;
    tag.Set(QStringLiteral("doc"), 4, 5);
    EXPECT_FALSE(tag.isBlank);
    EXPECT_FALSE(tag.flagA);
    tag.Reset();
    EXPECT_TRUE(tag.isBlank);
    EXPECT_EQ(tag.gid, 0);
    EXPECT_EQ(tag.subGid, 0);
}

TEST(ElementTest, HideDeselectsAndShowDoesNotReselect)
{
    Element element;
    element.Select();
    element.Hide();
    EXPECT_FALSE(element.IsSelected());
    EXPECT_FALSE(element.IsVisible());
    element.Show();
    EXPECT_TRUE(element.IsVisible());
    EXPECT_FALSE(element.IsSelected());
}

TEST(ElementTest, DefaultOperationsOfAPlainElement)
{
    Element element;
    EXPECT_EQ(element.FindById(element.id), &element);
    EXPECT_EQ(element.FindById(element.id + 1000), nullptr);
    for (int axis : { 0, 1, 2, 7 })
        EXPECT_EQ(element.GetAxis(axis), (Vector3 { 1, 0, 0 }));
    EXPECT_EQ(element.GetRadius(), 500.0f);
    EXPECT_EQ(element.GetNormal(), (Vector3 { 0, 0, 1 }));
    EXPECT_TRUE(element.GetMatrix() == Matrix4::Identity());
    EXPECT_TRUE(element.LoadFromFile(QStringLiteral("/no/such/file")));
    EXPECT_EQ(element.GetMaterial(nullptr), nullptr);
}

TEST(ElementTest, DestroyingAReferencedElementReportsAndStillUnregisters)
{
    Tessaly::Test::MessageSpy spy;
    auto element = std::make_unique<Element>();
    element->type = 15;
    element->name = QStringLiteral("Front");
    element->PlusRefer();
    element->PlusRefer();
    const uint32_t id = element->id;
    element.reset();

    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_EQ(spy.messages().first().text,
              QStringLiteral("Please capture this screen. Clear() called. Element Type: 15, Element Name: Front, "
                             "Current ReferCount: 2"));
    EXPECT_TRUE(hasAssertion(spy));
    EXPECT_EQ(Element::FindRegistered(id), nullptr);
}

TEST(ElementTest, MinusReferOnZeroReportsAndKeepsTheCountAtZero)
{
    Tessaly::Test::MessageSpy spy;
    Element element;
    element.PlusRefer();
    element.MinusRefer();
    EXPECT_EQ(element.referCount, 0u);
    EXPECT_TRUE(spy.messages().isEmpty());

    element.MinusRefer();
    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_TRUE(spy.messages().first().text.contains(QStringLiteral("MinusRefer() called.")));
    EXPECT_TRUE(hasAssertion(spy));
    EXPECT_EQ(element.referCount, 0u);
}

class ReadNameTest : public ::testing::Test
{
protected:
    FILE* open(const QByteArray& bytes)
    {
        file = tmpfile();
        fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
        rewind(file);
        return file;
    }
    void TearDown() override
    {
        if (file)
            fclose(file);
    }
    static QByteArray prefixed(const QByteArray& text, int32_t count)
    {
        return QByteArray(reinterpret_cast<const char*>(&count), 4) + text;
    }

    FILE* file = nullptr;
};

TEST_F(ReadNameTest, ReadsTheFormOfEachVersion)
{
    Element element;
    element.name = QStringLiteral("kept");
    ASSERT_TRUE(element.ReadName(open("abc"), 50));
    EXPECT_EQ(ftell(file), 0);
    EXPECT_EQ(element.name, QStringLiteral("kept"));
    fclose(file);

    QByteArray field(128, 'x');
    field.replace(0, 6, QByteArray("Sleeve\0", 7));
    ASSERT_TRUE(element.ReadName(open(field + "tail"), 53));
    EXPECT_EQ(ftell(file), 128);
    EXPECT_EQ(element.name, QStringLiteral("Sleeve"));
    fclose(file);

    ASSERT_TRUE(element.ReadName(open(QByteArray(128, 'y')), 51));
    EXPECT_EQ(element.name.size(), 128);
    fclose(file);

    ASSERT_TRUE(element.ReadName(open(prefixed("Collar", 6) + "tail"), 54));
    EXPECT_EQ(ftell(file), 10);
    EXPECT_EQ(element.name, QStringLiteral("Collar"));
}

TEST_F(ReadNameTest, DamagedNameFailsWithoutChangingTheName)
{
    struct Case
    {
        QByteArray bytes;
        unsigned version;
    };
    const Case cases[] = {
        { prefixed("abc", 1000), 54 },
        { prefixed("abc", -1), 60 },
        { QByteArray("\x01\x00", 2), 54 },
        { QByteArray(100, 'z'), 52 },
    };
    for (const Case& c : cases) {
        Element element;
        element.name = QStringLiteral("kept");
        EXPECT_FALSE(element.ReadName(open(c.bytes), c.version)) << c.version;
        EXPECT_EQ(element.name, QStringLiteral("kept"));
        fclose(file);
        file = nullptr;
    }
}

TEST(SymmetricElementTest, OnlyOneSideOfAPairIsSelected)
{
    SymmetricElement left;
    SymmetricElement right;
    left.SetSymmetricPair(&right);
    EXPECT_EQ(right.twin, &left);

    left.Select();
    right.Select();
    EXPECT_FALSE(right.IsSelected());
    right.Highlight();
    EXPECT_FALSE(right.IsHighlighted());

    right.SelectWithoutTwin();
    EXPECT_TRUE(right.IsSelected());
    right.Deselect();
    EXPECT_FALSE(right.IsSelected());
    EXPECT_FALSE(left.IsSelected());

    EXPECT_EQ(left.ReleaseSymmetricPair(), &right);
    EXPECT_EQ(left.twin, nullptr);
    EXPECT_EQ(right.twin, nullptr);
}

TEST(SymmetricElementTest, DestroyingOneSideLeavesTheOtherWithoutTwin)
{
    SymmetricElement survivor;
    {
        SymmetricElement doomed;
        survivor.SetSymmetricPair(&doomed);
    }
    EXPECT_EQ(survivor.twin, nullptr);
    survivor.Select();
    EXPECT_TRUE(survivor.IsSelected());
}

TEST(SymmetricElementTest, DeselectingAnUnselectedSideLeavesTheSelectedTwinAlone)
{
    SymmetricElement left;
    SymmetricElement right;
    left.SetSymmetricPair(&right);
    right.SelectWithoutTwin();
    left.Deselect();
    EXPECT_TRUE(right.IsSelected());
}

// Counts the virtual pairing calls so the renewal is seen to go through the slots.
class CountingTwin : public SymmetricElement
{
public:
    void SetSymmetricPair(SymmetricElement* other) override
    {
        ++pairs;
        SymmetricElement::SetSymmetricPair(other);
    }
    SymmetricElement* ReleaseSymmetricPair() override
    {
        ++releases;
        return SymmetricElement::ReleaseSymmetricPair();
    }
    int pairs = 0;
    int releases = 0;
};

TEST(SymmetricElementTest, RenewingPairsAgainThroughTheOverridesAndSkipsUnpairedElements)
{
    CountingTwin left;
    SymmetricElement right;
    left.RenewSymmetricPair();
    EXPECT_EQ(left.pairs, 0);
    EXPECT_EQ(left.twin, nullptr);

    left.SetSymmetricPair(&right);
    left.RenewSymmetricPair();
    EXPECT_EQ(left.releases, 2);
    EXPECT_EQ(left.pairs, 2);
    EXPECT_EQ(left.twin, &right);
    EXPECT_EQ(right.twin, &left);
}

TEST(SymmetricPairListTest, ReleasesAndRestoresEveryPairInOneStep)
{
    SymmetricElement a, b, c, d;
    SymmetricPairList pairs;
    pairs.ReleasePairs();
    pairs.RestorePairs();

    pairs.push_back({ &a, &b });
    pairs.push_back({ &c, &d });
    pairs.RestorePairs();
    EXPECT_EQ(b.twin, &a);
    EXPECT_EQ(d.twin, &c);
    pairs.ReleasePairs();
    for (const SymmetricElement* element : { &a, &b, &c, &d })
        EXPECT_EQ(element->twin, nullptr);
}

} // namespace
