#include "Ingredient/Library.h"

#include "PatternEditor/Fabric.h"
#include "Support/LibraryFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class LibraryFabricsTest : public LibraryFixture
{
protected:
    Fabric* AddNamed(const QString& fabricName, bool visible = true)
    {
        auto* fabric = new Fabric();
        fabric->name = fabricName;
        fabric->SetVisible(visible);
        fabric->PlusRefer();
        library.AddFabric(fabric, false);
        return fabric;
    }
    void TearDown() override
    {
        for (Fabric* fabric : library.fabricList)
            fabric->referCount = 0;
        LibraryFixture::TearDown();
    }
};

TEST_F(LibraryFabricsTest, DefaultFabricNamesCountTheVisibleNumberedNames)
{
    EXPECT_EQ(library.MakeDefaultName(34), QStringLiteral("Default_Fabric"));
    AddNamed(QStringLiteral("Default_Fabric"));
    EXPECT_EQ(library.MakeDefaultName(34), QStringLiteral("FABRIC_1"));
    AddNamed(QStringLiteral("FABRIC_3_old"));
    AddNamed(QStringLiteral("FABRIC_x"));
    AddNamed(QStringLiteral("fabric_9"));
    AddNamed(QStringLiteral("FABRIC_7"), false);
    EXPECT_EQ(library.MakeDefaultName(34), QStringLiteral("FABRIC_4"));
    EXPECT_EQ(library.MakeDefaultName(38), QString());
}

TEST_F(LibraryFabricsTest, AddingWithoutUndoAppendsToBothListsAndKeepsTheCurrentFabric)
{
    Fabric* first = AddNamed(QStringLiteral("A"));
    library.currentFabric = first;
    Fabric* second = AddNamed(QStringLiteral("B"));
    ASSERT_EQ(library.fabricList.size(), 2u);
    EXPECT_EQ(library.fabricList.back(), second);
    EXPECT_EQ(library.visibleFabricList.back(), second);
    EXPECT_EQ(library.currentFabric, first);
}

TEST_F(LibraryFabricsTest, EquivalentFabricIsTheFirstVisibleMatch)
{
    Fabric* hidden = AddNamed(QStringLiteral("hidden"), false);
    Fabric* different = AddNamed(QStringLiteral("different"));
    different->physicalProperty.shear = 5.0f;
    Fabric* match = AddNamed(QStringLiteral("match"));
    AddNamed(QStringLiteral("later match"));
    Fabric probe;
    EXPECT_EQ(library.FindEquivalentFabric(&probe, library.fabricList), match);
    EXPECT_NE(library.FindEquivalentFabric(&probe, library.fabricList), hidden);
    probe.physicalProperty.density = 1.0f;
    EXPECT_EQ(library.FindEquivalentFabric(&probe, library.fabricList), nullptr);
    EXPECT_EQ(library.FindEquivalentFabric(nullptr, library.fabricList), nullptr);
}

} // namespace
