#include "Ingredient/Library.h"

#include "Ingredient/WindController.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"

#include "Support/LibraryFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using LibraryTest = Test::LibraryFixture;

TEST_F(LibraryTest, PatternEditorIsFoundUnderTheRootWhereverItStands)
{
    EXPECT_EQ(library.GetPatternEditor(), nullptr);
    Transformer sketchRoot;
    Transformer3D sceneRoot;
    library.root.AddChild(&sketchRoot);
    EXPECT_EQ(library.GetPatternEditor(), nullptr);
    {
        PatternEditor editor;
        library.root.AddChild(&sceneRoot);
        library.root.AddChild(&editor);
        EXPECT_EQ(library.GetPatternEditor(), static_cast<Editor2D*>(&editor));
        library.root.RemoveChild(&sketchRoot);
        library.root.AddChild(&sketchRoot);
        EXPECT_EQ(library.GetPatternEditor(), static_cast<Editor2D*>(&editor));
    }
    EXPECT_EQ(library.GetPatternEditor(), nullptr);
    library.root.RemoveChild(&sketchRoot);
    library.root.RemoveChild(&sceneRoot);
}

TEST_F(LibraryTest, ConstructionSetsOwnershipAndInitialValues)
{
    EXPECT_TRUE(library.patternList.owns);
    EXPECT_TRUE(library.controllerList.owns);
    EXPECT_TRUE(library.fabricList.owns);
    EXPECT_FALSE(library.visibleFabricList.owns);
    EXPECT_FALSE(library.topStitchStyleLibrary.owns);
    EXPECT_EQ(library.lengthUnit, 4u);
    EXPECT_EQ(library.currentGarmentName, QStringLiteral("Default"));
    for (const FileInfoRecord& record : library.currentFiles)
        EXPECT_EQ(record.path, QStringLiteral("NULL"));
}

TEST_F(LibraryTest, PaletteColoursRepeatAfterTwentyThreeItems)
{
    EXPECT_EQ(LinePaletteColor(23), LinePalette()[0]);
    EXPECT_EQ(LinePaletteColor(0), QColor(184, 38, 71));
    EXPECT_EQ(LinePaletteColor(22), QColor(49, 182, 117));
}

TEST_F(LibraryTest, SweepDeletesUnreferencedElementsOfEveryList)
{
    auto* keptPattern = new Pattern;
    auto* lostPattern = new Pattern;
    auto* lostFabric = new Fabric;
    auto* lostMaterial = new Material;
    auto* lostTexture = new Texture;
    auto* lostImage = new Image;
    const uint32_t lost[] = { lostPattern->id, lostFabric->id, lostMaterial->id, lostTexture->id, lostImage->id };
    keptPattern->PlusRefer();
    library.patternList.assign({ keptPattern, lostPattern });
    library.fabricList.push_back(lostFabric);
    library.materialList.push_back(lostMaterial);
    library.textureList.push_back(lostTexture);
    library.imageLibrary.push_back(lostImage);

    library.DeleteUnreferencedElements();
    for (uint32_t id : lost)
        EXPECT_EQ(Element::FindRegistered(id), nullptr);
    ASSERT_EQ(library.patternList.size(), 1u);
    EXPECT_EQ(library.patternList[0], keptPattern);
    keptPattern->MinusRefer();
}

TEST_F(LibraryTest, SweepNeverLeavesTheLibraryPointingAtADeletedController)
{
    auto* wind = new WindController;
    auto* cloth = new ClothController;
    library.AddController(wind);
    library.AddController(cloth);
    EXPECT_EQ(library.currentWindController, wind);
    EXPECT_EQ(library.currentClothController, cloth);

    library.DeleteUnreferencedElements();
    EXPECT_TRUE(library.controllerList.empty());
    EXPECT_EQ(library.currentWindController, nullptr);
    EXPECT_EQ(library.currentClothController, nullptr);
}

TEST_F(LibraryTest, TopStitchStylesMoveBetweenTheLibraryAndOtherVectors)
{
    library.topStitchStyleStore = std::make_unique<ElementPointerLibrary<TopStitchStyleProperty>>(true);
    auto* used = new TopStitchStyleProperty;
    auto* unused = new TopStitchStyleProperty;
    used->PlusRefer();
    library.topStitchStyleStore->assign({ used, unused });
    library.RefreshTopStitchStyles();
    ASSERT_EQ(library.topStitchStyleLibrary.size(), 1u);
    EXPECT_EQ(library.topStitchStyleLibrary[0], used);

    std::vector<Element*> copy;
    library.CopyTopStitchStyles(copy);
    EXPECT_EQ(copy, (std::vector<Element*> { used }));

    Element notAStyle;
    library.SetTopStitchStyles({ &notAStyle, used, used });
    EXPECT_EQ(library.topStitchStyleLibrary.size(), 2u);
    used->MinusRefer();
}

} // namespace
