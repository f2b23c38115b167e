#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"
#include "PatternEditor/ShapeBuilder.h"
#include "Support/PatternFixture.h"

#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;
using Tessaly::Test::expectNear;
using Tessaly::Test::Rotation;

namespace {

class PatternGrainLineGlyphTest : public Test::PatternFixture
{
protected:
    void TearDown() override
    {
        ProgramMode = 1;
        PatternFixture::TearDown();
    }
};

// The upper end of the shaft: 0.4 of the length from the centre along the turned y axis.
Vector2 ShaftTop(const Vector2& centre, float length, float degrees)
{
    const float a = degrees * kPi / 180.0f;
    const float h = 0.4f * length;
    return { centre.x - h * std::sin(a), centre.y + h * std::cos(a) };
}

TEST_F(PatternGrainLineGlyphTest, GlyphFollowsTheBoxesTheGrainAngleAndThePiecesRotation)
{
    struct Case
    {
        const char* what;
        int mode;
        std::function<void(Pattern&)> arrange;
        float length;
        Vector2 centre;
        float degrees;
    };
    // A 4 x 6 rectangle about its own origin. Turned by 45 degrees its world box is 7.0711 high.
    const Case cases[] = {
        { "turned piece",
          1,
          [](Pattern& p) {
              p.localMatrix = Rotation(45.0f, { 10, 20 });
              p.entries[0].angle = 30.0f;
          },
          7.0711f,
          { 10, 20 },
          75.0f },
        { "shape beyond the outline",
          1,
          [](Pattern& p) {
              auto* inner
                  = new Shape2D(std::vector<Vector2> { { 10, -1 }, { 12, -1 }, { 12, 1 } }, &p, true, false, false);
              p.internalShapes.push_back(inner);
              p.AddChild(inner);
              p.RefreshListPairs();
          },
          6.0f,
          { 5, 0 },
          0.0f },
        // On the fabric the turned piece comes back into its own frame, less the grain offset and
        // turned back by the grain angle; the glyph stands upright.
        { "placed on the fabric",
          3,
          [](Pattern& p) {
              p.localMatrix = Rotation(90.0f, { 5, 5 });
              p.entries[0].angle = 90.0f;
              p.entries[0].offsetX = 2.0f;
          },
          4.0f,
          { 0, 2 },
          0.0f },
    };
    for (const Case& c : cases) {
        Pattern pattern({ 0, 0 }, 4, 6, 0);
        c.arrange(pattern);
        pattern.UpdateBoundingBox(true);
        ProgramMode = c.mode;
        pattern.UpdateGrainLineGlyph();
        EXPECT_NEAR(pattern.grainLine.length, c.length, 1e-3f) << c.what;
        expectNear(pattern.grainLine.centre, c.centre);
        const Vector2 top { pattern.grainLine.p1.x, pattern.grainLine.p1.y };
        expectNear(top, ShaftTop(c.centre, c.length, c.degrees));
    }
}

TEST_F(PatternGrainLineGlyphTest, FabricPlacementOfAnInternalShapeIsItsPatternsAndOfAFreeShapeNone)
{
    Pattern pattern({ 0, 0 }, 4, 6, 0);
    pattern.localMatrix = Rotation(30.0f, { 3, 4 });
    pattern.entries[0].angle = 45.0f;
    auto* inner = new Shape2D(std::vector<Vector2> { { 0, 0 }, { 1, 0 }, { 1, 1 } }, &pattern, true, true, false);
    pattern.internalShapes.push_back(inner);
    pattern.AddChild(inner);
    pattern.RefreshListPairs();
    const Matrix3 placement = pattern.GetFabricPlacementMatrix();
    EXPECT_EQ(inner->GetFabricPlacementMatrix(), placement);
    // The piece's origin lands on the fabric's origin.
    expectNear(TransformPoint2D(placement, { 3, 4 }), { 0, 0 });

    Shape2D free(std::vector<Vector2> { { 0, 0 }, { 1, 0 }, { 1, 1 } }, nullptr, true, false, false);
    free.localMatrix = Rotation(30.0f, { 3, 4 });
    EXPECT_EQ(free.GetFabricPlacementMatrix(), Matrix3::Identity());
}

} // namespace
