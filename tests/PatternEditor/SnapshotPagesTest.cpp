// The 2D snapshot's page grid over all patterns: its origin, size and page counts.

#include "PatternEditor/Editor2D.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tessaly;

namespace {

class SnapshotPagesTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        // Two pieces spanning 250 by 120 units from (10, 20).
        pieces.push_back(std::make_unique<Pattern>(std::vector<Vector2> { { 10, 20 }, { 110, 20 }, { 110, 140 }, { 10, 140 } }));
        pieces.push_back(std::make_unique<Pattern>(std::vector<Vector2> { { 200, 20 }, { 260, 20 }, { 260, 80 }, { 200, 80 } }));
        for (auto& piece : pieces)
            editor.patterns.push_back(piece.get());
        editor.snapshotPages.paperWidth = 210.0f;
        editor.snapshotPages.paperHeight = 297.0f;
    }
    void TearDown() override
    {
        editor.patterns.clear();
        PatternFixture::TearDown();
    }

    PatternEditor editor;
    std::vector<std::unique_ptr<Pattern>> pieces;
};

} // namespace

TEST_F(SnapshotPagesTest, PagesCoverThePatternsWithATwoUnitMargin)
{
    SnapshotPageGrid& grid = editor.snapshotPages;
    grid.on = true;
    editor.UpdateSnapshotPages();
    EXPECT_FLOAT_EQ(grid.layoutOrigin.x, 8.0f);
    EXPECT_FLOAT_EQ(grid.layoutOrigin.y, 18.0f);
    EXPECT_FLOAT_EQ(grid.layoutSize.x, 252.0f);
    EXPECT_FLOAT_EQ(grid.layoutSize.y, 122.0f);
    EXPECT_EQ(grid.pagesAcross, 2);
    EXPECT_EQ(grid.pagesDown, 1);

    // The view is fitted to the two pages.
    editor.FitViewToSnapshotPages();
    EXPECT_FLOAT_EQ(editor.camera.GetEye().x, 8.0f + 210.0f);
    EXPECT_FLOAT_EQ(editor.camera.GetEye().y, 18.0f + 297.0f / 2.0f);
}

TEST_F(SnapshotPagesTest, FitToContentMakesOnePageThatGrowsWithThePatterns)
{
    SnapshotPageGrid& grid = editor.snapshotPages;
    grid.on = true;
    grid.fitToContent = true;
    editor.UpdateSnapshotPages();
    EXPECT_EQ(grid.pagesAcross, 1);
    EXPECT_EQ(grid.pagesDown, 1);
    EXPECT_FLOAT_EQ(grid.paperHeight, 124.0f);
    EXPECT_FLOAT_EQ(grid.paperWidth, 210.0f);
}

TEST_F(SnapshotPagesTest, OffPagesStayAndNoPatternsGiveOnePage)
{
    SnapshotPageGrid& grid = editor.snapshotPages;
    editor.UpdateSnapshotPages();
    EXPECT_EQ(grid.pagesAcross, 1) << "the grid is left alone while the pages are off";
    EXPECT_FLOAT_EQ(grid.layoutSize.x, 0.0f);

    grid.on = true;
    editor.patterns.clear();
    editor.UpdateSnapshotPages();
    EXPECT_EQ(grid.pagesAcross, 1);
    EXPECT_EQ(grid.pagesDown, 1);
    EXPECT_FLOAT_EQ(grid.layoutOrigin.x, -2.0f);
}
