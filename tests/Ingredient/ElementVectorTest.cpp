#include "Ingredient/ElementVector.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tessaly;

namespace {

// Records which elements were deleted, by id.
std::set<uint32_t>& deletedIds()
{
    static std::set<uint32_t> ids;
    return ids;
}

class Tracked : public Element
{
public:
    ~Tracked() override { deletedIds().insert(id); }
};

bool isAlive(uint32_t id)
{
    return Element::FindRegistered(id) != nullptr;
}

TEST(SuperVectorTest, ClearDeletesWhenAskedOrWhenOwning)
{
    struct Case
    {
        bool owns;
        bool deleteElements;
        bool deleted;
    };
    for (const Case& c : { Case { false, false, false }, Case { false, true, true }, Case { true, false, true } }) {
        auto* element = new Tracked;
        const uint32_t id = element->id;
        {
            ElementVector<Tracked*> list(c.owns);
            list.push_back(element);
            list.Clear(c.deleteElements);
            EXPECT_TRUE(list.empty());
            list.owns = false;
        }
        EXPECT_EQ(!isAlive(id), c.deleted) << c.owns << c.deleteElements;
        if (isAlive(id))
            delete element;
    }
}

TEST(SuperVectorTest, OwningVectorDeletesItsElementsWithItself)
{
    auto* element = new Tracked;
    const uint32_t id = element->id;
    {
        ElementVector<Tracked*> list(true);
        list.push_back(element);
        list.push_back(nullptr);
    }
    EXPECT_FALSE(isAlive(id));
}

TEST(SuperVectorTest, IndexOfNullIsNotFoundEvenWithANullSlot)
{
    Element a;
    SuperVector<Element*> list;
    list.push_back(nullptr);
    list.push_back(&a);
    EXPECT_EQ(list.IndexOf(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(list.IndexOf(&a), 1u);
}

TEST(SuperVectorTest, RemoveKeepsOrderAndIgnoresAbsentPointers)
{
    Element a, b, c, absent;
    SuperVector<Element*> list;
    list.assign({ &a, &b, &c });
    list.Remove(&absent);
    EXPECT_EQ(list, (std::vector<Element*> { &a, &b, &c }));
    list.Remove(&b);
    EXPECT_EQ(list, (std::vector<Element*> { &a, &c }));
}

TEST(SuperVectorTest, OwningRemoveDeletesTheElement)
{
    auto* element = new Tracked;
    const uint32_t id = element->id;
    ElementVector<Tracked*> list(true);
    list.push_back(element);
    list.Remove(element);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(isAlive(id));
}

TEST(ElementVectorTest, SweepDeletesExactlyTheUnreferencedElements)
{
    auto* a = new Tracked;
    auto* b = new Tracked;
    auto* c = new Tracked;
    auto* d = new Tracked;
    const uint32_t ids[] = { a->id, b->id, c->id, d->id };
    b->PlusRefer();
    ElementVector<Tracked*> list(false);
    list.assign({ a, b, c, d });
    list.DeleteUnreferenced();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], b);
    EXPECT_FALSE(isAlive(ids[0]));
    EXPECT_TRUE(isAlive(ids[1]));
    EXPECT_FALSE(isAlive(ids[2]));
    EXPECT_FALSE(isAlive(ids[3]));
    b->MinusRefer();
    list.DeleteUnreferenced();
    EXPECT_TRUE(list.empty());
}

TopStitchStyleProperty* styleNamed(const QString& name, bool visible = true)
{
    auto* style = new TopStitchStyleProperty;
    style->name = name;
    style->SetVisible(visible);
    return style;
}

TEST(ElementPointerLibraryTest, GeneratedNamesCountOnlyVisibleEntries)
{
    ElementPointerLibrary<TopStitchStyleProperty> library(true);
    std::unique_ptr<TopStitchStyleProperty> first(library.CreateElement());
    EXPECT_EQ(first->name, QStringLiteral("Default_Topstitch"));

    library.push_back(styleNamed(QStringLiteral("Topstitch_9"), false));
    std::unique_ptr<TopStitchStyleProperty> onlyHidden(library.CreateElement());
    EXPECT_EQ(onlyHidden->name, QStringLiteral("Topstitch_1"));

    library.push_back(styleNamed(QStringLiteral("Topstitch_1")));
    library.push_back(styleNamed(QStringLiteral("Topstitch_7")));
    library.push_back(styleNamed(QStringLiteral("Topstitch_x")));
    library.push_back(styleNamed(QStringLiteral("topstitch_20")));
    std::unique_ptr<TopStitchStyleProperty> next(library.CreateElement());
    EXPECT_EQ(next->name, QStringLiteral("Topstitch_8"));
}

TEST(ElementPointerLibraryTest, CopyNamesShareOneStem)
{
    struct Case
    {
        const char* name;
        const char* base;
    };
    for (const Case& c :
         { Case { "Denim", "Denim_Copy" }, Case { "Denim_Copy_3", "Denim_Copy" }, Case { "Denim_3", "Denim_3_Copy" },
           Case { "Copy_2", "Copy" }, Case { "", "" }, Case { "__", "__" } })
        EXPECT_EQ(CopyBaseNameOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.base)) << c.name;

    const QStringList visible { QStringLiteral("Denim"), QStringLiteral("Denim_Copy_1"),
                                QStringLiteral("Denim_Copy_4") };
    EXPECT_EQ(CopyNameAfter(CopyBaseNameOf(QStringLiteral("Denim")), visible), QStringLiteral("Denim_Copy_5"));
    EXPECT_EQ(CopyNameAfter(CopyBaseNameOf(QStringLiteral("Denim_Copy_4")), visible), QStringLiteral("Denim_Copy_5"));
    EXPECT_EQ(CopyNameAfter(CopyBaseNameOf(QStringLiteral("Denim")), { QStringLiteral("Denim") }),
              QStringLiteral("Denim_Copy_1"));

    ElementPointerLibrary<TopStitchStyleProperty> library(true);
    library.push_back(styleNamed(QStringLiteral("Denim")));
    library.push_back(styleNamed(QStringLiteral("Denim_Copy_6"), false));
    EXPECT_EQ(library.MakeUniqueName(QStringLiteral("Denim")), QStringLiteral("Denim_Copy_1"));
}

TEST(ElementPointerLibraryTest, AddNewMakesTheNewEntryTheOnlySelectedAndCurrentOne)
{
    ElementPointerLibrary<TopStitchStyleProperty> store(true);
    ElementPointerLibrary<TopStitchStyleProperty> library(false);
    library.SetLinkedLibrary(&store);
    auto* old = styleNamed(QStringLiteral("Topstitch_2"));
    old->Select();
    old->Fix();
    library.push_back(old);
    store.push_back(old);

    std::vector<TopStitchStyleProperty*> added;
    library.AddNew(added);
    ASSERT_EQ(added.size(), 1u);
    TopStitchStyleProperty* created = added[0];
    EXPECT_EQ(created->name, QStringLiteral("Topstitch_3"));
    EXPECT_EQ(library.back(), created);
    EXPECT_EQ(store.back(), created);
    EXPECT_TRUE(created->IsSelected());
    EXPECT_TRUE(created->IsFixed());
    EXPECT_FALSE(old->IsSelected());
    EXPECT_FALSE(old->IsFixed());
    EXPECT_EQ(library.GetFixed(), created);
}

TEST(ElementPointerLibraryTest, AddCopiesFixesTheCopyOfTheLastIndexAndSkipsMissingEntries)
{
    Tessaly::Test::MessageSpy spy;
    ElementPointerLibrary<TopStitchStyleProperty> library(true);
    library.push_back(styleNamed(QStringLiteral("Denim")));
    library.push_back(styleNamed(QStringLiteral("Silk")));
    library[0]->Fix();
    std::vector<TopStitchStyleProperty*> copies;
    library.AddCopies({ 0, 9, 1 }, copies);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(spy.messages().isEmpty());
    EXPECT_EQ(copies[0]->name, QStringLiteral("Denim_Copy_1"));
    EXPECT_EQ(copies[1]->name, QStringLiteral("Silk_Copy_1"));
    EXPECT_TRUE(copies[0]->IsSelected());
    EXPECT_FALSE(copies[0]->IsFixed());
    EXPECT_TRUE(copies[1]->IsFixed());
    EXPECT_FALSE(library[0]->IsFixed());
    EXPECT_EQ(library.size(), 4u);
}

class LoadableStyle : public Element
{
public:
    bool LoadFromFile(const QString& path) override { return !path.contains(QStringLiteral("bad")); }
    bool IsEquivalentTo(const LoadableStyle&) const { return true; }
};

TEST(ElementPointerLibraryTest, LoadFromFilesKeepsOnlyTheEntriesThatLoaded)
{
    ElementPointerLibrary<LoadableStyle> library(true);
    const uint32_t firstId = Element::PeekNextId();
    std::vector<LoadableStyle*> loaded;
    library.LoadFromFiles({ QStringLiteral("a.SEW"), QStringLiteral("bad.SEW"), QStringLiteral("c.SEW") }, loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_FALSE(isAlive(firstId + 1));
    for (LoadableStyle* style : loaded)
        delete style;
}

} // namespace
