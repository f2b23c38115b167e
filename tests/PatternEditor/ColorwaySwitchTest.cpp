// Switching the current colourway binds the pieces' render meshes to that colourway's materials,
// records the switch for undo only when asked, and does nothing without a pattern editor.

#include "PatternEditor/Editor2D.h"
#include "PatternEditor/UndoFunctions.h"
#include "Support/RenderedPiece.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class ColorwaySwitchTest : public Test::RenderedPieceFixture
{
protected:
    void SetUp() override
    {
        RenderedPieceFixture::SetUp();
        library.colorwayList.assign(2, ColorWay());
        fabric->BuildEntries();
        pattern->SetFabric(fabric);
        library.patternList.push_back(pattern.get());
    }
    void TearDown() override
    {
        library.patternList.clear();
        if (editor.parent)
            library.root.RemoveChild(&editor);
        RenderedPieceFixture::TearDown();
    }
    Material* MeshMaterial(unsigned face) const
    {
        unsigned asked = face;
        MatMesh* mesh = pattern->GetMatMesh(&asked);
        return mesh ? mesh->material : nullptr;
    }
    Material* FabricFace(unsigned colorway, int face) const { return fabric->GetColorwayFace(colorway, face); }

    PatternEditor editor;
};

} // namespace

TEST_F(ColorwaySwitchTest, TheFrontBackAndSideMeshesTakeTheNewColourwaysMaterials)
{
    library.root.AddChild(&editor);
    ASSERT_NE(Build(0), nullptr);
    ASSERT_NE(FabricFace(0, 0), FabricFace(1, 0)) << "each colourway has its own materials";
    EXPECT_EQ(MeshMaterial(0), FabricFace(0, 0));

    library.SetCurrentColorway(1, false, false);
    EXPECT_EQ(library.currentColorwayIndex, 1u);
    for (unsigned face = 0; face < 3; ++face) {
        unsigned asked = face;
        EXPECT_EQ(MeshMaterial(face), pattern->GetMaterial(&asked)) << "face " << face;
    }
    EXPECT_EQ(MeshMaterial(0), FabricFace(1, 0));
    EXPECT_EQ(editor.commandStack.size(), 0u) << "a switch without recording leaves no command";

    library.SetCurrentColorway(0, false, false);
    EXPECT_EQ(MeshMaterial(0), FabricFace(0, 0));
}

TEST_F(ColorwaySwitchTest, ARecordedSwitchIsUndoneAndRedone)
{
    library.root.AddChild(&editor);
    ASSERT_NE(Build(1), nullptr);
    library.SetCurrentColorway(1, true, false);
    ASSERT_EQ(editor.commandStack.size(), 1u);
    auto* command = dynamic_cast<UnReSetCurrentCoordination*>(editor.commandStack.back().get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->colorwayIndex, 0u);

    command->Undo(&editor);
    EXPECT_EQ(library.currentColorwayIndex, 0u);
    EXPECT_EQ(MeshMaterial(0), FabricFace(0, 0));
    command->Redo(&editor);
    EXPECT_EQ(library.currentColorwayIndex, 1u);
    EXPECT_EQ(MeshMaterial(0), FabricFace(1, 0));
    EXPECT_EQ(editor.commandStack.size(), 1u) << "undo and redo push nothing of their own";
}

TEST_F(ColorwaySwitchTest, WithoutAPatternEditorNothingChanges)
{
    ASSERT_NE(Build(0), nullptr);
    library.SetCurrentColorway(1, true, true);
    EXPECT_EQ(library.currentColorwayIndex, 0u);
    EXPECT_EQ(MeshMaterial(0), FabricFace(0, 0));
}
