// Partial physical property regions: parts of a piece that behave like another fabric, found on
// the mesh by a flood fill that the region's outline stops.

#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "Common/SliderLevels.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/VertexBuffer.h"
#include "Solver/DeforTessal.h"

#include <deque>
#include <map>
#include <set>

namespace Tessaly {

namespace {

// The bounds of a region's added values: the property page's slider range of each value.
struct PartialSetter
{
    void (DeforTessal::*add)(uint32_t, const uint32_t*, float, float, float);
    float PhysicalProperty::*value;
    int sliderKind;
};

const PartialSetter kPartialSetters[] = {
    { &DeforTessal::AddStretchWeft, &PhysicalProperty::stretchWeft, 1 },
    { &DeforTessal::AddStretchWarp, &PhysicalProperty::stretchWarp, 0 },
    { &DeforTessal::AddBendingWeft, &PhysicalProperty::bendingWeft, 4 },
    { &DeforTessal::AddBendingWarp, &PhysicalProperty::bendingWarp, 3 },
    { &DeforTessal::AddShear, &PhysicalProperty::shear, 2 },
    { &DeforTessal::AddDensity, &PhysicalProperty::density, 10 },
};

} // namespace

void Pattern::ClearPartialPropertyRegions()
{
    partialPhysicalProperties.clear();
    KT_ASSERT(region2DIndices.size() == region3DIndices.size());
    if (GraphicOptions::Instance().useVBOs) {
        KT_ASSERT(region2DIndexBuffers.size() == region2DIndices.size()
                  && region3DIndexBuffers.size() == region3DIndices.size());
        for (IndexBuffer* buffer : region2DIndexBuffers)
            delete buffer;
        for (IndexBuffer* buffer : region3DIndexBuffers)
            delete buffer;
    }
    region2DIndices.clear();
    region3DIndices.clear();
    region2DIndexBuffers.clear();
    region3DIndexBuffers.clear();
}

void Pattern::AddPartialPropertyRegion(const PartialPropertyRegion& region)
{
    std::vector<uint32_t> corners2D;
    std::vector<uint32_t> corners3D;
    const uint32_t* data3D = GetData();
    const size_t triangles2D = std::min<size_t>(Mesh2D::triangleCount, triangles.size() / 3);
    const size_t triangles3D = data3D ? GetTriangleCount() : 0;
    for (uint32_t t : region.second) {
        if (t >= triangles2D || t >= triangles3D) {
            KT_ASSERT(false);
            continue;
        }
        // The lists are drawn from client arrays too: every corner must name a vertex.
        bool valid = true;
        for (int k = 0; k < 3; ++k)
            valid = valid && triangles[3 * size_t(t) + size_t(k)] < Mesh2D::positions.size()
                && (Mesh3D::positions.empty() || data3D[3 * size_t(t) + size_t(k)] < Mesh3D::positions.size());
        if (!valid) {
            KT_ASSERT(false);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            corners2D.push_back(triangles[3 * size_t(t) + size_t(k)]);
            corners3D.push_back(data3D[3 * size_t(t) + size_t(k)]);
        }
    }
    partialPhysicalProperties.push_back(region);
    region2DIndices.push_back(std::move(corners2D));
    region3DIndices.push_back(std::move(corners3D));
    if (GraphicOptions::Instance().useVBOs) {
        region2DIndexBuffers.push_back(IndexBuffer::Create(int32_t(region2DIndices.back().size() * 4)));
        region3DIndexBuffers.push_back(IndexBuffer::Create(int32_t(region3DIndices.back().size() * 4)));
    }
}

void Pattern::BuildPartialPropertyRegions(const std::vector<uint32_t>& shapeIndices,
                                          const std::vector<PatternPhysicalProperty*>& properties,
                                          const std::map<Shape2D*, Shape2D*>& testShapes,
                                          const std::map<Shape2D*, Line*>& boundaryLines)
{
    const uint32_t triangleTotal = std::min<uint32_t>(Mesh2D::triangleCount, uint32_t(triangles.size() / 3));
    Fabric* own = GetOwnFabric();
    if (own && lines.IsClosed() && !isHole) {
        PartialPropertyRegion whole { &own->physicalProperty, {} };
        for (uint32_t t = 0; t < triangleTotal; ++t)
            whole.second.push_back(t);
        AddPartialPropertyRegion(whole);
    }
    if (shapeIndices.empty())
        return;

    HashTable table;
    EdgeRecords records;
    BuildEdgeTable(table, records, false);

    for (size_t i = 0; i < shapeIndices.size(); ++i) {
        if (shapeIndices[i] >= internalShapes.size() || !internalShapes[shapeIndices[i]]) {
            KT_ASSERT(false);
            continue;
        }
        Shape2D* shape = internalShapes[shapeIndices[i]];
        Shape2D* testShape = shape;
        Line* extraLine = nullptr;
        if (const auto mapped = testShapes.find(shape); mapped != testShapes.end() && mapped->second) {
            testShape = mapped->second;
            const auto line = boundaryLines.find(shape);
            KT_ASSERT(line != boundaryLines.end() && line->second);
            if (line != boundaryLines.end())
                extraLine = line->second;
        }

        std::set<std::pair<uint32_t, uint32_t>> barrier;
        const auto addBarrier = [&barrier](const Line* line) {
            if (!line)
                return;
            const auto& vertices = line->meshPointIndices;
            for (size_t k = 0; k + 1 < vertices.size(); ++k) {
                barrier.insert({ vertices[k], vertices[k + 1] });
                barrier.insert({ vertices[k + 1], vertices[k] });
            }
        };
        for (const Line* line : shape->lines)
            addBarrier(line);
        addBarrier(extraLine);

        const int32_t seed = FindRegionSeedTriangle(shape, testShape, table, records);
        if (seed < 0)
            continue;

        std::vector<uint8_t> taken(triangleTotal, 0);
        std::deque<uint32_t> queue { uint32_t(seed) };
        PartialPropertyRegion region { i < properties.size() ? properties[i] : nullptr, {} };
        while (!queue.empty()) {
            const uint32_t t = queue.front();
            queue.pop_front();
            if (t >= triangleTotal || taken[t])
                continue;
            taken[t] = 1;
            region.second.push_back(t);
            const uint32_t* c = triangles.data() + 3 * size_t(t);
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = c[k];
                const uint32_t b = c[(k + 1) % 3];
                if (barrier.count({ a, b }))
                    continue;
                ElementInfo found;
                if (!table.Find(a, b, found) || found.value < 0 || size_t(found.value) >= records.size()) {
                    KT_ASSERT(false);
                    continue;
                }
                for (uint32_t neighbour : records[size_t(found.value)]) {
                    if (neighbour < triangleTotal && !taken[neighbour])
                        queue.push_back(neighbour);
                }
            }
        }
        if (!region.second.empty() && region.first)
            AddPartialPropertyRegion(region);
    }
}

int32_t Pattern::FindRegionSeedTriangle(Shape2D* boundaryShape, Shape2D* testShape, const HashTable& table,
                                        const std::vector<std::vector<uint32_t>>& records) const
{
    if (!boundaryShape || !testShape)
        return -1;
    const size_t vertexTotal = Mesh2D::positions.size();
    const size_t triangleTotal = std::min<size_t>(Mesh2D::triangleCount, triangles.size() / 3);
    std::map<float, std::pair<uint32_t, uint32_t>> sides;
    for (const Line* line : boundaryShape->lines) {
        if (!line)
            continue;
        const auto& vertices = line->meshPointIndices;
        for (size_t k = 0; k + 1 < vertices.size(); ++k) {
            const uint32_t a = vertices[k];
            const uint32_t b = vertices[k + 1];
            if (a >= vertexTotal || b >= vertexTotal)
                continue;
            float key = Length(Mesh2D::positions[a] - Mesh2D::positions[b]);
            while (sides.count(key))
                key += 0.001f;
            sides.emplace(key, std::make_pair(a, b));
        }
    }
    const Matrix3 inverse = boundaryShape->GetInverseWorldMatrix();
    for (auto it = sides.rbegin(); it != sides.rend(); ++it) {
        ElementInfo found;
        if (!table.Find(it->second.first, it->second.second, found) || found.value < 0
            || size_t(found.value) >= records.size())
            continue;
        for (uint32_t t : records[size_t(found.value)]) {
            if (t >= triangleTotal)
                continue;
            const uint32_t* c = triangles.data() + 3 * size_t(t);
            if (c[0] >= vertexTotal || c[1] >= vertexTotal || c[2] >= vertexTotal)
                continue;
            const Vector2& p0 = Mesh2D::positions[c[0]];
            const Vector2& p1 = Mesh2D::positions[c[1]];
            const Vector2& p2 = Mesh2D::positions[c[2]];
            if (Length(p1 - p0) < 0.8f || Length(p2 - p1) < 0.8f || Length(p0 - p2) < 0.8f)
                continue;
            const Vector2 centroid = (p0 + p1 + p2) * 0.3333333f;
            if (testShape->IsPointInside(TransformPoint2D(inverse, centroid)))
                return int32_t(t);
        }
    }
    return -1;
}

void Pattern::ApplyPartialPhysicalProperties()
{
    ClothController* cloth = clothController;
    if (!cloth || !cloth->IsSimulationReady() || IsDeactivated())
        return;
    const int index = cloth->IndexOfPattern(this);
    if (index < 0)
        return;
    KT_ASSERT(GetFabric() != nullptr);
    if (!GetFabric())
        return;
    DeforTessal* solver = cloth->solver;
    for (const PartialPropertyRegion& region : partialPhysicalProperties) {
        if (!region.first)
            continue;
        std::vector<uint32_t> clothTriangles;
        clothTriangles.reserve(region.second.size());
        for (uint32_t t : region.second) {
            const int32_t found = cloth->patterns.FindClothTriangle(PatternList::MakeKey(index, int32_t(t)));
            if (found >= 0 && uint32_t(found) < solver->triangleCount)
                clothTriangles.push_back(uint32_t(found));
        }
        if (clothTriangles.empty())
            continue;
        for (const PartialSetter& setter : kPartialSetters)
            (solver->*setter.add)(uint32_t(clothTriangles.size()), clothTriangles.data(), region.first->*setter.value,
                                  LevelToPhysicalValue(0, setter.sliderKind),
                                  LevelToPhysicalValue(100, setter.sliderKind));
    }
}

} // namespace Tessaly
