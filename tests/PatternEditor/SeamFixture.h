#pragma once
// Square pieces in a pattern list, for the lines that follow outlines and the sewing built on them.

#include "PatternEditor/ParametricLine.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternList.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/PatternFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Tessaly::Test {

class SeamFixture : public PatternFixture
{
protected:
    void TearDown() override
    {
        for (auto& inner : innerShapes)
            inner->DetachFromParent();
        for (Pattern* piece : patterns)
            if (piece)
                piece->internalShapes.clear();
        innerShapes.clear();
        patterns.Clear(true);
        PatternFixture::TearDown();
    }

    // A side x side square from (x0, 0), four lines of equal share: line i holds fractions i/4..(i+1)/4.
    Pattern* AddSquare(float side = 10.0f, float x0 = 0.0f)
    {
        auto* piece = new Pattern({ { x0, 0.0f }, { x0 + side, 0.0f }, { x0 + side, side }, { x0, side } });
        piece->lines.UpdateParameters(piece->GetWorldMatrix());
        patterns.push_back(piece);
        patterns.UpdateIndices();
        return piece;
    }

    // A closed triangle inside the piece, its internal shape number 0, 1, ...
    Shape2D* AddInnerTriangle(Pattern* piece)
    {
        innerShapes.push_back(
            std::make_unique<Shape2D>(std::vector<Vector2> { { 2, 2 }, { 6, 2 }, { 4, 6 } }, piece, true, false, false));
        Shape2D* inner = innerShapes.back().get();
        inner->ownerPattern = piece;
        piece->AddChild(inner);
        inner->lines.UpdateParameters(inner->GetWorldMatrix());
        piece->internalShapes.push_back(inner);
        return inner;
    }

    template<class Record> static std::string Written(const Record& record)
    {
        RecordFile out("");
        if (!record.WriteBinary(out.file))
            return {};
        return out.Written();
    }

    PatternList patterns;
    std::vector<std::unique_ptr<Shape2D>> innerShapes;
};

inline void AppendI32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char((uint32_t(value) >> (8 * i)) & 0xff));
}


} // namespace Tessaly::Test
