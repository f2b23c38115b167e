#include "Cloth/ClothController.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/ShapeBuilder.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/VertexBuffer.h"
#include "Support/GLTestContext.h"
#include "Support/PatternFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Tessaly;
using Tessaly::Test::Rotation;

namespace {

class PatternTest : public Test::PatternFixture
{
};

void ExpectNear(const Vector2& a, const Vector2& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

Pin* AddPin(Pattern& pattern, int32_t vertex, uint32_t id)
{
    auto* pin = new Pin(0.0f, {}, vertex, id, pattern.id);
    pattern.pins.push_back(pin);
    pattern.allPins.push_back(pin);
    return pin;
}

// ---- Construction and defaults ----

TEST_F(PatternTest, EveryConstructorYieldsTheDefaultPiece)
{
    Pattern source;
    struct Case
    {
        const char* what;
        std::function<Pattern*()> make;
        // Copies take their source's name.
        bool ownName;
    };
    const std::vector<Vector2> triangle { { 0, 0 }, { 10, 0 }, { 0, 10 } };
    const Case cases[] = {
        { "default", [] { return new Pattern(); }, true },
        { "auxiliary", [] { return new Pattern(1); }, true },
        { "points", [&] { return new Pattern(triangle); }, true },
        { "points and types",
          [&] {
              return new Pattern(triangle, { 0, 1, 0 });
          },
          true },
        { "rectangle",
          [] {
              return new Pattern({ 10, 20 }, 4, 2, 0);
          },
          true },
        { "plain shape",
          [&] {
              return new Pattern(static_cast<Shape2D&>(source), 0, { 1, 1 }, true);
          },
          false },
        { "full copy", [&] { return new Pattern(source, false, {}, {}, true, 0, true, false, true); }, false },
    };
    for (const Case& c : cases) {
        std::unique_ptr<Pattern> p(c.make());
        EXPECT_EQ(p->type, 15) << c.what;
        if (c.ownName) {
            EXPECT_EQ(p->name, QStringLiteral("Pattern2D_%1").arg(p->id)) << c.what;
        }
        EXPECT_EQ(p->shrinkageWeft, 1.0f) << c.what;
        EXPECT_EQ(p->shrinkageWarp, 1.0f) << c.what;
        EXPECT_EQ(p->layer, 0) << c.what;
        EXPECT_EQ(p->additionalCollisionThickness, 2.5f) << c.what;
        EXPECT_EQ(p->pressure, 0.0f) << c.what;
        EXPECT_TRUE(p->active) << c.what;
        EXPECT_FALSE(p->frozen) << c.what;
        EXPECT_EQ(p->VisualThickness, 0.0f) << c.what;
        EXPECT_EQ(p->MeshResolution, 20.0f) << c.what;
        EXPECT_EQ(p->quantity, 1) << c.what;
        EXPECT_TRUE(p->category.isEmpty()) << c.what;
        EXPECT_EQ(p->arrangementMatrix, Matrix4()) << c.what;
        EXPECT_EQ(p->pickedTriangle, -1) << c.what;
        EXPECT_EQ(p->pickedVertex, -1) << c.what;
        EXPECT_TRUE(p->placementPending) << c.what;
        EXPECT_TRUE(p->isShownIn3D) << c.what;
    }
}

TEST_F(PatternTest, RenderNamesCountUpWhateverTheConstructor)
{
    Pattern first;
    Pattern second({ 0, 0 }, 2, 2, 0);
    const uint32_t n = Pattern::renderNameCounter;
    EXPECT_EQ(first.renderName, QStringLiteral("Pattern%1").arg(n - 2));
    EXPECT_EQ(second.renderName, QStringLiteral("Pattern%1").arg(n - 1));
}

TEST_F(PatternTest, RectangleCornersRunFromTheLowerLeftAndTurnAboutTheCentre)
{
    Pattern flat({ 10, 20 }, 4, 2, 0);
    ASSERT_EQ(flat.points.size(), 4u);
    const Vector2 expected[4] = { { 8, 19 }, { 8, 21 }, { 12, 21 }, { 12, 19 } };
    for (int i = 0; i < 4; ++i)
        ExpectNear(flat.points[i]->position, expected[i]);
    EXPECT_EQ(flat.lines.size(), 4u);

    Pattern turned({ 10, 20 }, 4, 2, kPi / 2);
    ExpectNear(turned.points[0]->position, { 11, 18 });
}

TEST_F(PatternTest, PiecesFromPointsPutTheirOriginAtTheCentreOfTheirBox)
{
    // Control points leave the outline: the corners stay, the curve keeps its control point.
    const std::vector<Vector2> outline { { 0, 0 }, { 10, 0 }, { 10, 6 }, { 4, 8 }, { 0, 6 } };
    for (const bool typed : { false, true }) {
        std::unique_ptr<Pattern> piece(typed ? new Pattern(outline, { 0, 0, 0, 1, 0 }) : new Pattern(outline));
        ExpectNear({ piece->localMatrix.m[6], piece->localMatrix.m[7] }, { 5, 4 });
        std::vector<Vector2> world;
        for (const Point* p : piece->points)
            world.push_back(Tessaly::Test::worldOf(*piece, p));
        const std::vector<Vector2> corners
            = typed ? std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 6 }, { 0, 6 } } : outline;
        ASSERT_EQ(world.size(), corners.size()) << typed;
        for (size_t i = 0; i < corners.size(); ++i)
            ExpectNear(world[i], corners[i]);
        ASSERT_EQ(piece->lines.size(), corners.size()) << typed;
        if (typed) {
            const Line* curve = piece->lines[2];
            EXPECT_EQ(curve->curveType, 1);
            ASSERT_EQ(curve->curvePoints.size(), 1u);
            ExpectNear(curve->curvePoints[0]->position, { -1, 4 });
        }
        EXPECT_EQ(piece->pointPool.size(), corners.size()) << typed;
    }
}

TEST_F(PatternTest, PieceFromAPlainShapeKeepsItsFrameAndMovesByTheOffsetInTheWorld)
{
    Shape2D shape;
    shape.localMatrix = Rotation(90.0f, { 1, 2 });
    Tessaly::Test::BuildOutline(shape, { { 0, 0 }, { 4, 0 }, { 4, 3 } });
    Pattern piece(shape, 0, { 10, 0 }, true);
    ASSERT_EQ(piece.points.size(), 3u);
    EXPECT_EQ(piece.lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ExpectNear(piece.points[i]->position, shape.points[i]->position);
        ExpectNear(Tessaly::Test::worldOf(piece, piece.points[i]),
                   Tessaly::Test::worldOf(shape, shape.points[i]) + Vector2 { 10, 0 });
    }
    EXPECT_EQ(piece.sourceId, shape.id);
    EXPECT_EQ(piece.type, 15);
}

TEST_F(PatternTest, AuxiliaryPieceNeitherTakesNorReleasesAFabric)
{
    {
        Pattern aux(0);
        EXPECT_EQ(aux.fabric, nullptr);
    }
    EXPECT_EQ(fabric->referCount, 0u);
    Pattern plain;
    EXPECT_EQ(plain.fabric, fabric);
    EXPECT_EQ(fabric->referCount, 1u);
}

// ---- The dynamics record ----

TEST_F(PatternTest, DynamicsRecordIsTwentyTwoBytesInFieldOrder)
{
    PatternDynamicsProperties d;
    d.shrinkageWeft = 1.5f;
    d.shrinkageWarp = 0.75f;
    d.layer = 3;
    d.active = false;
    d.additionalCollisionThickness = 2.5f;
    d.frozen = true;
    d.pressure = -2.0f;
    FILE* file = std::tmpfile();
    ASSERT_TRUE(d.WriteBinary(file));
    ASSERT_EQ(std::ftell(file), 22);
    std::rewind(file);
    unsigned char bytes[22];
    ASSERT_EQ(std::fread(bytes, 1, 22, file), 22u);
    std::fclose(file);
    const unsigned char expected[22] = { 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x40, 0x3F, 0x03, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x20, 0x40, 0x01, 0x00, 0x00, 0x00, 0xC0 };
    EXPECT_EQ(std::memcmp(bytes, expected, 22), 0);
}

TEST_F(PatternTest, DynamicsRecordFollowsItsVersionGates)
{
    PatternDynamicsProperties written;
    written.layer = 2;
    written.pressure = 4.0f;
    written.additionalCollisionThickness = 3.0f;
    struct Case
    {
        int version;
        int32_t layer;
        float thickness;
        float pressure;
        long bytesRead;
    };
    // Pressure from 207, layers from 246, thicknesses of 265 and older were 0.5 thicker.
    const Case cases[] = { { 300, 2, 3.0f, 4.0f, 22 },
                           { 266, 2, 3.0f, 4.0f, 22 },
                           { 265, 2, 2.5f, 4.0f, 22 },
                           { 245, 0, 2.5f, 4.0f, 22 },
                           { 206, 0, 2.5f, 0.0f, 18 } };
    for (const Case& c : cases) {
        FILE* file = std::tmpfile();
        ASSERT_TRUE(written.WriteBinary(file));
        std::rewind(file);
        PatternDynamicsProperties read;
        ASSERT_TRUE(read.Read(file, c.version, nullptr)) << c.version;
        EXPECT_EQ(std::ftell(file), c.bytesRead) << c.version;
        std::fclose(file);
        EXPECT_EQ(read.layer, c.layer) << c.version;
        EXPECT_FLOAT_EQ(read.additionalCollisionThickness, c.thickness) << c.version;
        EXPECT_FLOAT_EQ(read.pressure, c.pressure) << c.version;
    }
}

TEST_F(PatternTest, ShortDynamicsRecordChangesNothing)
{
    PatternDynamicsProperties written;
    written.layer = 9;
    for (const auto& [version, cut] : { std::pair { 300, 3L }, { 206, 5L } }) {
        FILE* file = std::tmpfile();
        ASSERT_TRUE(written.WriteBinary(file));
        std::fflush(file);
        ASSERT_EQ(ftruncate(fileno(file), 22 - cut), 0);
        std::rewind(file);
        PatternDynamicsProperties read;
        EXPECT_FALSE(read.Read(file, version, nullptr)) << version;
        std::fclose(file);
        EXPECT_EQ(read.layer, 0) << version;
    }
}

// ---- The full copy ----

TEST_F(PatternTest, FullCopyTakesOutlineNameAndShiftsCopiedPinIds)
{
    Pattern source({ 10, 20 }, 4, 2, 0);
    source.name = QStringLiteral("Front");
    AddPin(source, 0, 10);
    AddPin(source, 1, 12);
    Pin::nextPinGroupId = 100;
    Pattern copy(source, false, { 5, 0 }, {}, false, 0, false, false, true);
    EXPECT_EQ(copy.name, QStringLiteral("Front"));
    ASSERT_EQ(copy.points.size(), 4u);
    ExpectNear(Tessaly::Test::worldOf(copy, copy.points[0]), { 13, 19 });
    ASSERT_EQ(copy.pins.size(), 2u);
    EXPECT_EQ(copy.pins[0]->groupId, 101u);
    EXPECT_EQ(copy.pins[1]->groupId, 103u);
    EXPECT_EQ(copy.pins[0]->patternId, copy.id);
    EXPECT_EQ(Pin::nextPinGroupId, 104u);
    EXPECT_EQ(copy.allPins.size(), 2u);
    EXPECT_EQ(source.pins[0]->groupId, 10u);
}

TEST_F(PatternTest, MirroredFullCopyIsMirroredAboutTheCentreBeforeItMoves)
{
    Pattern source({ 10, 20 }, 4, 2, 0);
    source.localMatrix = Rotation(0.0f, { 1, 0 });
    Pattern copy(source, true, { 5, 0 }, { 20, 0 }, false, 0, true, false, true);
    ASSERT_EQ(copy.points.size(), 4u);
    // (9, 19) in the world, mirrored about x = 20, then moved by (5, 0).
    ExpectNear(Tessaly::Test::worldOf(copy, copy.points[0]), { 36, 19 });
    ExpectNear(Tessaly::Test::worldOf(copy, copy.points[2]), { 32, 21 });
    EXPECT_NEAR(copy.GetWorldMatrix().m[0], -1.0f, 1e-6f);
    // The local outline is the source's; the mirror lives in the frame.
    ExpectNear(copy.points[0]->position, source.points[0]->position);
}

TEST_F(PatternTest, FullCopyKeepingIdentityCopiesNoPinsAndRemembersItsSource)
{
    Pattern source;
    AddPin(source, 0, 10);
    Pattern copy(source, false, {}, {}, false, 0, true, false, true);
    EXPECT_TRUE(copy.pins.empty());
    EXPECT_EQ(copy.sourceId, source.id);
}

TEST_F(PatternTest, FullCopyBringsTheGrainAngleIntoRange)
{
    for (const auto& [angle, copied] : { std::pair { -30.0f, 330.0f }, { 725.5f, 5.5f } }) {
        Pattern source;
        source.entries[0].angle = angle;
        source.entries[0].offsetX = 4.0f;
        Pattern copy(source, false, {}, {}, false, 0, true, false, true);
        EXPECT_FLOAT_EQ(copy.entries[0].angle, copied) << angle;
        EXPECT_FLOAT_EQ(copy.entries[0].offsetX, 4.0f) << angle;
    }
}

TEST_F(PatternTest, FullCopyOffsetsThe3DShapeAlongTheNormalsByTheCollisionThickness)
{
    fabric->physicalProperty.thickness = 1.0f;
    Pattern source;
    GiveSquareMesh(source);
    source.additionalCollisionThickness = 2.5f;
    for (const auto& [mode, z] : { std::pair { 0, 0.0f }, { 1, 3.5f }, { 2, -3.5f } }) {
        Pattern copy(source, false, {}, {}, true, mode, true, false, true);
        ASSERT_EQ(copy.Mesh3D::positions.size(), 4u) << mode;
        for (const Vector3& p : copy.Mesh3D::positions)
            EXPECT_FLOAT_EQ(p.z, z) << mode;
        EXPECT_EQ(copy.fabric, fabric);
    }
}

TEST_F(PatternTest, FullCopyCopiesInternalShapesDummyShapesReferenceLinesAndTheGrainGlyph)
{
    Pattern source({ 0, 0 }, 40, 40, 0);
    auto* hole = new Shape2D(std::vector<Vector2> { { -5, -5 }, { 5, -5 }, { 5, 5 } }, &source, true, true, false);
    source.internalShapes.push_back(hole);
    source.AddChild(hole);
    auto* baseLine = new DummyShape2D(std::vector<Vector2> { { -10, 0 }, { 10, 0 } }, { 0, 0 }, &source,
                                      DummyShape2D::BaseLine, false);
    source.dummyShapes.push_back(baseLine);
    source.referenceLines.push_back(new DummyShape2D(&source, hole));
    source.RefreshListPairs();
    source.allDummyShapes.assign(source.dummyShapes.begin(), source.dummyShapes.end());
    source.allReferenceLines.assign(source.referenceLines.begin(), source.referenceLines.end());
    source.grainLine.length = 25.0f;
    source.grainLine.centre = { 1, 2 };

    Pattern copy(source, false, {}, {}, false, 0, true, false, true);
    ASSERT_EQ(copy.internalShapes.size(), 1u);
    Shape2D* copiedHole = copy.internalShapes[0];
    EXPECT_NE(copiedHole, hole);
    EXPECT_EQ(copiedHole->parent, &copy);
    EXPECT_EQ(copiedHole->points.size(), hole->points.size());
    EXPECT_EQ(copy.allInternalShapes.size(), 1u);
    EXPECT_TRUE(copy.allInternalShapes.owns);

    ASSERT_EQ(copy.dummyShapes.size(), 1u);
    EXPECT_NE(copy.dummyShapes[0], baseLine);
    EXPECT_EQ(copy.dummyShapes[0]->dummyKind, DummyShape2D::BaseLine);
    EXPECT_EQ(copy.dummyShapes[0]->points.size(), baseLine->points.size());
    EXPECT_EQ(std::count(copy.children.begin(), copy.children.end(), copy.dummyShapes[0]), 0);
    EXPECT_TRUE(copy.allDummyShapes.owns);

    ASSERT_EQ(copy.referenceLines.size(), 1u);
    EXPECT_EQ(copy.referenceLines[0]->dummyKind, DummyShape2D::ShapeReference);
    EXPECT_TRUE(copy.allReferenceLines.owns);

    EXPECT_FLOAT_EQ(copy.grainLine.length, 25.0f);
    ExpectNear(copy.grainLine.centre, { 1, 2 });
    EXPECT_NE(copy.grainLine.id, source.grainLine.id);
}

TEST_F(PatternTest, DestroyingAPieceDeletesAnInternalShapeTakenOutByAnEditOnce)
{
    auto* pattern = new Pattern();
    auto* hole = new Shape2D();
    const uint32_t holeId = hole->id;
    pattern->internalShapes.push_back(hole);
    pattern->RefreshListPairs();
    pattern->internalShapes.clear();
    ASSERT_EQ(Element::FindRegistered(holeId), hole);
    delete pattern;
    EXPECT_EQ(Element::FindRegistered(holeId), nullptr);
}

// ---- 2D transforms ----

TEST_F(PatternTest, TranslatingMovesThePieceItsMeshAndItsPrintMeshesButNotItsTwin)
{
    Pattern pattern;
    pattern.localMatrix = Rotation(30.0f, { 2, 3 });
    GiveSquareMesh(pattern);
    PrintTexture print;
    GiveSquareMesh(print, 1, 1, 2);
    pattern.printTextures.push_back(&print);
    Pattern twin;
    pattern.twin = &twin;
    twin.twin = &pattern;
    const Matrix3 twinMatrix = twin.localMatrix;
    const auto mesh = pattern.Mesh2D::positions;
    const auto printMesh = print.Mesh2D::positions;

    pattern.Translate({ 10, 0 }, true);
    for (size_t i = 0; i < mesh.size(); ++i)
        ExpectNear(pattern.Mesh2D::positions[i], mesh[i] + Vector2 { 10, 0 });
    for (size_t i = 0; i < printMesh.size(); ++i)
        ExpectNear(print.Mesh2D::positions[i], printMesh[i] + Vector2 { 10, 0 });
    ExpectNear({ pattern.GetWorldMatrix().m[6], pattern.GetWorldMatrix().m[7] }, { 12, 3 });
    EXPECT_EQ(twin.localMatrix, twinMatrix);
    EXPECT_EQ(pattern.triangles, (std::vector<uint32_t> { 0, 1, 2, 0, 2, 3 }));
    pattern.printTextures.clear();
}

TEST_F(PatternTest, SettingTheSameMatrixLeavesTheMeshAlone)
{
    Pattern pattern;
    pattern.localMatrix = Rotation(45.0f, { 1, 1 });
    GiveSquareMesh(pattern);
    const auto mesh = pattern.Mesh2D::positions;
    pattern.SetLocalMatrix(pattern.localMatrix, Matrix3(), false);
    for (size_t i = 0; i < mesh.size(); ++i)
        ExpectNear(pattern.Mesh2D::positions[i], mesh[i]);
}

TEST_F(PatternTest, MovingAPieceAsksForItsPositionsToBeUploadedAgainButScalingDoesNot)
{
    // The context outlives the piece, whose buffers need it when they go.
    Tessaly::Test::GLTestContext gl;
    Pattern pattern;
    GiveSquareMesh(pattern);
    TESSALYNE_REQUIRE_GL(gl);
    GraphicOptions::Instance().useVBOs = true;
    pattern.CreateBuffers();
    GraphicOptions::Instance().useVBOs = false;
    ASSERT_NE(pattern.GetVertexBuffers(), nullptr);
    VertexBuffer* positions = pattern.GetVertexBuffers()->GetBuffer(0);
    ASSERT_NE(positions, nullptr);
    struct Case
    {
        const char* what;
        std::function<void()> edit;
        bool refills;
    };
    const Case cases[] = {
        { "translate",
          [&] {
              pattern.Translate({ 1, 0 }, false);
          },
          true },
        { "rotate",
          [&] {
              pattern.Rotate(10.0f, { 0, 0 }, false);
          },
          true },
        { "set matrix", [&] { pattern.SetLocalMatrix(Rotation(5.0f), Matrix3(), false); }, true },
        // A scaling leaves the mesh to its caller.
        { "scale",
          [&] {
              pattern.Scale({ 2, 2 }, { 0, 0 }, true, true, false);
          },
          false },
    };
    for (const Case& c : cases) {
        positions->needsUpload = false;
        c.edit();
        EXPECT_EQ(positions->needsUpload, c.refills) << c.what;
    }
    GraphicOptions::Instance().useVBOs = true;
    pattern.ReleaseBuffers();
    GraphicOptions::Instance().useVBOs = false;
}

TEST_F(PatternTest, RotatingWithPropagationTurnsTheTwinTheOtherWay)
{
    Pattern pattern;
    Pattern twin;
    twin.localMatrix = Rotation(0.0f, { 50, 0 });
    pattern.twin = &twin;
    twin.twin = &pattern;
    GiveSquareMesh(pattern);

    pattern.Rotate(90.0f, { 0, 0 }, false);
    EXPECT_NEAR(twin.GetWorldRotation(), 0.0f, 1e-4f);
    ExpectNear(pattern.Mesh2D::positions[1], { 0, 10 });

    pattern.Rotate(-90.0f, { 0, 0 }, true);
    EXPECT_NEAR(pattern.GetWorldRotation(), 0.0f, 1e-3f);
    EXPECT_NEAR(twin.GetWorldRotation(), 90.0f, 1e-3f);
    // The twin's pivot is the pivot's place on the twin: its own origin.
    ExpectNear({ twin.GetWorldMatrix().m[6], twin.GetWorldMatrix().m[7] }, { 50, 0 });
}

TEST_F(PatternTest, PrintsKeepTheirPlaceWhenThePieceIsRescaled)
{
    Pattern pattern;
    PrintTexture print;
    pattern.AddChild(&print);
    pattern.printTextures.push_back(&print);
    print.localMatrix = Rotation(20.0f, { 3, 1 });
    const Matrix3 before = print.GetWorldMatrix();
    const Matrix3 old = pattern.localMatrix;
    for (int k : { 0, 4 })
        pattern.localMatrix.m[k] = 2.0f;
    pattern.KeepPrintTexturesInPlace(old);
    const Matrix3 after = print.GetWorldMatrix();
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(after.m[k], before.m[k], 1e-5f) << k;
    pattern.printTextures.clear();
    pattern.RemoveChild(&print);
}

TEST_F(PatternTest, ScalingLeavesPrintsInPlaceUnlessTheyAreToScaleWithThePiece)
{
    for (const bool keep : { false, true }) {
        Pattern pattern;
        PrintTexture print;
        pattern.AddChild(&print);
        pattern.printTextures.push_back(&print);
        print.localMatrix = Rotation(0.0f, { 3, 1 });
        GiveSquareMesh(pattern);
        const auto mesh = pattern.Mesh2D::positions;
        pattern.Scale({ 2, 2 }, { 1, 1 }, true, keep, false);
        // The piece doubles about (1, 1); its mesh is left for the caller.
        ExpectNear(TransformPoint2D(pattern.GetWorldMatrix(), { 2, 1 }), { 3, 1 });
        EXPECT_EQ(pattern.Mesh2D::positions, mesh);
        const Matrix3 world = print.GetWorldMatrix();
        if (keep) {
            ExpectNear({ world.m[6], world.m[7] }, { 5, 1 });
            EXPECT_NEAR(world.m[0], 2.0f, 1e-5f);
        } else {
            ExpectNear({ world.m[6], world.m[7] }, { 3, 1 });
            EXPECT_NEAR(world.m[0], 1.0f, 1e-5f);
        }
        pattern.printTextures.clear();
        pattern.RemoveChild(&print);
    }
}

// ---- Ray picks ----

// Triangle 0 lies in z = 0 with the pinned vertex 2 at (10, 10); triangle 1 floats at height h
// beside it.
void PinnedPickScene(Pattern& pattern, float h)
{
    pattern.Mesh2D::positions = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 12, 0 }, { 30, 0 }, { 12, 20 } };
    pattern.Mesh2D::vertexCount = 6;
    pattern.triangles = { 0, 1, 2, 3, 4, 5 };
    pattern.Mesh2D::triangleCount = 2;
    pattern.Mesh3D::positions = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 12, 0, h }, { 30, 0, h }, { 12, 20, h } };
    pattern.Mesh3D::vertexCount = 6;
    AddPin(pattern, 2, 1);
}

TEST_F(PatternTest, PinnedVertexWinsUnlessAHitIsFiveUnitsNearer)
{
    // The ray passes 6 units beside the pinned vertex, 20 above it.
    for (const auto& [height, picked] : { std::pair { 3.0f, 0 }, { 6.0f, 1 } }) {
        Pattern pattern;
        PinnedPickScene(pattern, height);
        Vector3 hit;
        EXPECT_EQ(pattern.PickTriangle({ 16, 10, 20 }, { 0, 0, -1 }, hit), picked) << height;
        if (picked == 0) {
            EXPECT_EQ(hit.x, 0.0f);
            EXPECT_EQ(hit.y, 1.0f);
            EXPECT_NEAR(hit.z, 20.0f, 1e-4f);
        } else {
            EXPECT_NEAR(hit.z, 20.0f - height, 1e-4f);
        }
    }
}

TEST_F(PatternTest, FarMissStillGivesTheNearestEdgeButNotWithinTolerance)
{
    Pattern pattern;
    GiveSquareMesh(pattern);
    Vector3 hit;
    EXPECT_GE(pattern.PickTriangle({ 500, 5, 20 }, { 0, 0, -1 }, hit), 0);
    // A corner within 7 of the ray is taken before any edge.
    EXPECT_EQ(pattern.PickTriangle({ 0, -3, 20 }, { 0, 0, -1 }, hit), 0);
    EXPECT_EQ(hit.x, 0.0f);
    EXPECT_EQ(hit.y, 0.0f);
    EXPECT_EQ(pattern.PickTriangleOrEdge({ 500, 5, 20 }, { 0, 0, -1 }, hit, 0.01f, 100.0f), -1);
}

// ---- Cloth-window vertex selection ----

TEST_F(PatternTest, PinnedVerticesStayOutOfSetSelectionButNotOutOfSingleToggles)
{
    Pattern pattern;
    pattern.pinVertexMarks.assign(10, 0);
    pattern.pinVertexMarks[5] = 1;
    pattern.SelectClothWindowVertices({ 2, 5, 9 });
    EXPECT_EQ(pattern.clothWindowSelection, (std::set<uint32_t> { 2, 9 }));
    pattern.DeselectClothWindowVertices({ 9, 7 });
    pattern.ToggleClothWindowVertices({ 2, 5 });
    EXPECT_TRUE(pattern.clothWindowSelection.empty());
    pattern.ToggleClothWindowVertex(5);
    EXPECT_EQ(pattern.clothWindowSelection, (std::set<uint32_t> { 5 }));
}

TEST_F(PatternTest, VertexSelectionQueryDependsOnTheToolMode)
{
    Pattern pattern({ 0, 0 }, 2, 2, 0);
    pattern.clothWindowSelection = { 3 };
    library.current3DTool = 15;
    EXPECT_TRUE(pattern.IsVertexSelected(3));
    EXPECT_FALSE(pattern.IsVertexSelected(4));
    library.current3DTool = 6;
    EXPECT_FALSE(pattern.IsVertexSelected(3));
    pattern.points[0]->selected = true;
    EXPECT_TRUE(pattern.IsVertexSelected(4));
}

TEST_F(PatternTest, CollectedVerticesCarryThePiecesIndexInItsCloth)
{
    Pattern other;
    Pattern pattern;
    pattern.clothWindowSelection = { 1, 4 };
    std::set<std::pair<int32_t, uint32_t>> out { { 9, 9 } };
    pattern.CollectClothWindowVertices(out);
    EXPECT_EQ(out.size(), 1u);

    ClothController cloth;
    cloth.patterns.push_back(&other);
    cloth.patterns.push_back(&pattern);
    pattern.clothController = &cloth;
    pattern.CollectClothWindowVertices(out);
    EXPECT_EQ(out, (std::set<std::pair<int32_t, uint32_t>> { { 1, 1 }, { 1, 4 }, { 9, 9 } }));
    cloth.patterns.clear();
}

TEST_F(PatternTest, ResetPickStateDeselectsEveryPinAndForgetsThePick)
{
    Pattern pattern;
    Pin* pin = AddPin(pattern, 0, 1);
    pin->selected = true;
    pattern.clothWindowSelection = { 2 };
    pattern.pickedTriangle = 3;
    pattern.ResetPickState();
    EXPECT_FALSE(pin->selected);
    EXPECT_TRUE(pattern.clothWindowSelection.empty());
    EXPECT_EQ(pattern.pickedTriangle, -1);
}

} // namespace
