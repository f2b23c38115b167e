#pragma once
// Pattern tests start from an empty Library with one current fabric and one colourway.

#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "Support/LibraryFixture.h"

#include <vector>

namespace Tessaly::Test {

class PatternFixture : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        fabric = new Fabric();
        library.fabricList.push_back(fabric);
        library.currentFabric = fabric;
        library.colorwayList.assign(1, ColorWay());
        library.currentColorwayIndex = 0;
        library.current3DTool = 0;
        Pin::nextPinGroupId = 0;
    }
    void TearDown() override
    {
        library.colorwayList.assign(1, ColorWay());
        library.currentColorwayIndex = 0;
        LibraryFixture::TearDown();
    }

    // Two triangles over the square (x0, y0)-(x0 + size, y0 + size) in the plane z = 0, corners
    // counter-clockwise seen from +z.
    static void GiveSquareMesh(FabricShape2D& shape, float x0 = 0.0f, float y0 = 0.0f, float size = 10.0f)
    {
        shape.Mesh2D::positions = { { x0, y0 }, { x0 + size, y0 }, { x0 + size, y0 + size }, { x0, y0 + size } };
        shape.Mesh2D::vertexCount = 4;
        shape.triangles = { 0, 1, 2, 0, 2, 3 };
        shape.Mesh2D::triangleCount = 2;
        shape.Mesh3D::positions.clear();
        for (const Vector2& p : shape.Mesh2D::positions)
            shape.Mesh3D::positions.push_back({ p.x, p.y, 0.0f });
        shape.Mesh3D::vertexCount = 4;
    }

    Fabric* fabric = nullptr;
};

} // namespace Tessaly::Test
