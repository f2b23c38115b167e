#pragma once
// A 30 x 10 piece of the current garment cloth with its render shape: two rows of four vertices,
// 0-3 along the bottom line and 4-7 along the top, and an internal line from vertex 1 to vertex 5.

#include "Cloth/ClothController.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/Line.h"
#include "Renderer/ClothShape.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"
#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"

#include <memory>

namespace Tessaly::Test {

class RenderedPieceFixture : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 30, 0 }, { 30, 10 }, { 0, 10 } });
        GiveMesh(*pattern, { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 }, { 0, 10 }, { 10, 10 }, { 20, 10 }, { 30, 10 } },
                 { 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6 });
        for (uint32_t i = 0; i < 8; ++i)
            pattern->textureCoordinates.push_back({ float(i), 100.0f + float(i) });
        pattern->lines[0]->meshPointIndices = { 0, 1, 2, 3 };
        pattern->lines[1]->meshPointIndices = { 3, 7 };
        pattern->lines[2]->meshPointIndices = { 7, 6, 5, 4 };
        pattern->lines[3]->meshPointIndices = { 4, 0 };
        inner = std::make_unique<Shape2D>(std::vector<Vector2> { { 10, 0 }, { 10, 10 } }, nullptr, false, false, false);
        inner->lines[0]->meshPointIndices = { 1, 5 };
        pattern->internalShapes.push_back(inner.get());
        cloth.patterns.push_back(pattern.get());
        cloth.sideStripSegmentCount = 2;
        cloth.renderNode = &node;
        pattern->clothController = &cloth;
        library.currentClothController = &cloth;
    }
    void TearDown() override
    {
        pattern->internalShapes.clear();
        pattern->printTextures.clear();
        cloth.patterns.clear();
        cloth.renderNode = nullptr;
        // Detached one by one so no held shape keeps pointing at the node after the fixture ends.
        while (!node.sceneObjects.empty())
            node.RemoveSceneObject(node.sceneObjects.back());
        library.currentClothController = nullptr;
        PatternFixture::TearDown();
    }

    // The render shape in the layout of the display mode: 0 thick, any other thin.
    MatShape* Build(int displayMode)
    {
        cloth.displayState.displayMode = displayMode;
        return cloth.CreatePatternRenderShape(pattern.get());
    }
    ClothShape* RenderShape() const
    {
        return pattern->matShape ? dynamic_cast<ClothShape*>(pattern->matShape->shape) : nullptr;
    }
    static Vector3 At(const float* data, uint32_t i) { return { data[3 * i], data[3 * i + 1], data[3 * i + 2] }; }

    // Sheet vertices: 8 mesh vertices and the two ends of the internal line.
    static constexpr uint32_t kSheet = 10;
    // Boundary slots: 4 + 1, 2 + 1, 4 + 1 and 2 + 1 over the four outline lines.
    static constexpr uint32_t kSlots = 16;

    ClothController cloth;
    Transformer3D node;
    std::unique_ptr<Pattern> pattern;
    std::unique_ptr<Shape2D> inner;
};

} // namespace Tessaly::Test
