#pragma once
// Trim tests: a pattern editor in the Library's scene holding meshed pieces, and button styles.

#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/ButtonStyle.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "Support/PatternFixture.h"

#include <string>

namespace Tessaly::Test {

class TrimFixture : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        library.root.AddChild(&editor);
        ClearButtonTables();
    }
    void TearDown() override
    {
        for (Pattern* piece : editor.patterns)
            if (piece)
                piece->DetachFromParent();
        editor.patterns.clear();
        editor.DetachFromParent();
        ClearButtonTables();
        PatternFixture::TearDown();
    }

    static void ClearButtonTables()
    {
        ButtonHead::savedButtonHeads.clear();
        ButtonHead::loadedButtonHeads.clear();
        ButtonHole::savedButtonHoles.clear();
        ButtonHole::loadedButtonHoles.clear();
    }

    // A piece in the editor with two triangles over a 10 x 10 square at (x0, 0).
    Pattern* AddPiece(float x0 = 0.0f)
    {
        auto* piece = new Pattern();
        GiveSquareMesh(*piece, x0);
        editor.patterns.AddPattern(piece, &editor);
        return piece;
    }

    static ButtonPointEntry Entry(Pattern* pattern, int32_t triangle, float x, float y, int32_t side = 0)
    {
        ButtonPointEntry entry;
        entry.point.pattern = pattern;
        entry.point.triangleIndex = triangle;
        entry.point.localPosition = { x, y };
        entry.point.barycentric[0] = 0.25f;
        entry.point.barycentric[1] = 0.5f;
        entry.point.barycentric[2] = 0.25f;
        entry.side = side;
        return entry;
    }

    ButtonHeadStyle* AddHeadStyle()
    {
        auto* style = new ButtonHeadStyle();
        library.buttonHeadStyleLibrary.push_back(style);
        return style;
    }
    ButtonHoleStyle* AddHoleStyle()
    {
        auto* style = new ButtonHoleStyle();
        library.buttonHoleStyleLibrary.push_back(style);
        return style;
    }

    PatternEditor editor;
};

} // namespace Tessaly::Test
