#include "Cloth/Trim/PipingPattern.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/Triangulate.h"
#include "PatternEditor/Line.h"

#include <cmath>
#include <cstdlib>

namespace Tessaly {

namespace {
// Interior grid points sit this far along the strip from their row.
constexpr double kInteriorShift = 0.1;

template<class T> T* Allocate(size_t count)
{
    return static_cast<T*>(std::calloc(count == 0 ? 1 : count, sizeof(T)));
}

const std::vector<uint32_t>* LinePoints(const LineList& lines, size_t index)
{
    return index < lines.size() && lines[index] ? &lines[index]->meshPointIndices : nullptr;
}
} // namespace

PipingPattern::PipingPattern()
{
    type = 15;
}

PipingPattern::PipingPattern(float stripWidth, float stripHeight, int32_t kind)
    : Pattern(Vector2 {}, stripWidth, stripHeight, 0.0f)
    , width(stripWidth)
    , height(stripHeight)
    , pipingKind(kind)
{
    type = 15;
    name = QStringLiteral("PipingPattern_%1").arg(id);
    firstEndLineIndex = kind == 1 ? 2 : 1;
    secondEndLineIndex = kind == 1 ? 5 : 3;
}

bool PipingPattern::Save(FILE* file)
{
    return file && WriteF32(file, width) && WriteF32(file, height) && Pattern::Save(file);
}

bool PipingPattern::Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
                         std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
                         int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge)
{
    return file && ReadF32(file, width) && ReadF32(file, height)
        && Pattern::Load(file, version, garmentPath, startIndex, passThrough, fabrics, fabricOffset, buttonStyleOffset,
                         buttonholeStyleOffset, redundantFabricAnswer, merge);
}

int PipingPattern::SetupPipingMesh(triangulateio* in, triangulateio* out)
{
    gridRows = gridColumns = 0;
    if (!in || !out || !in->pointlist)
        return TriangulateBadInput;
    KT_ASSERT(pipingKind != 1);
    const std::vector<uint32_t>* start = LinePoints(lines, 0);
    const std::vector<uint32_t>* edgeA = LinePoints(lines, 1);
    const std::vector<uint32_t>* far = LinePoints(lines, 2);
    const std::vector<uint32_t>* edgeB = LinePoints(lines, 3);
    const bool shaped = pipingKind != 1 && start && edgeA && far && edgeB;
    const size_t c = shaped ? start->size() : 0;
    const size_t r = shaped ? edgeA->size() : 0;
    KT_ASSERT(!shaped || far->size() == c);
    KT_ASSERT(!shaped || edgeB->size() == r);
    KT_ASSERT(c > 1 && r > 1);
    if (!shaped || far->size() != c || edgeB->size() != r || c < 2 || r < 2)
        return TriangulateBadInput;
    const int u = in->numberofpoints;
    const auto inputIndex = [&](uint32_t index) {
        return int64_t(index) < int64_t(u);
    };
    for (const std::vector<uint32_t>* list : { start, edgeA, far, edgeB })
        for (uint32_t index : *list)
            if (!inputIndex(index)) {
                KT_ASSERT(false);
                return TriangulateBadInput;
            }

    // The grid of vertex indices: the outline lines on its border, new points inside.
    std::vector<int> grid(r * c, -1);
    const auto at = [&](size_t row, size_t column) -> int& {
        return grid[row * c + column];
    };
    for (size_t k = 0; k < c; ++k) {
        at(0, k) = int((*start)[k]);
        at(r - 1, c - 1 - k) = int((*far)[k]);
    }
    for (size_t j = 0; j < r; ++j) {
        at(j, c - 1) = int((*edgeA)[j]);
        at(r - 1 - j, 0) = int((*edgeB)[j]);
    }
    int next = u;
    for (size_t i = 1; i + 1 < r; ++i)
        for (size_t k = 1; k + 1 < c; ++k)
            at(i, k) = next++;
    (void)next;
    const int total = int(r * c);
    // The input is the border and nothing else (corners shared by two lines); otherwise the new
    // points would take the numbers of input points.
    if (u != int(2 * (r + c) - 4)) {
        KT_ASSERT(false);
        return TriangulateBadInput;
    }

    const double* points = in->pointlist;
    std::vector<double> xs(r);
    std::vector<double> ys(c);
    for (size_t j = 0; j < r; ++j) {
        xs[j] = points[2 * (*edgeA)[j]];
        KT_ASSERT(std::fabs(xs[j] - points[2 * (*edgeB)[r - 1 - j]]) < 0.1);
    }
    for (size_t k = 0; k < c; ++k) {
        ys[k] = points[2 * (*start)[k] + 1];
        KT_ASSERT(std::fabs(ys[k] - points[2 * (*far)[c - 1 - k] + 1]) < 0.1);
    }

    const size_t triangleCount = 2 * (r - 1) * (c - 1);
    double* outPoints = Allocate<double>(size_t(total) * 2);
    int* outTriangles = Allocate<int>(triangleCount * 3);
    if (!outPoints || !outTriangles) {
        std::free(outPoints);
        std::free(outTriangles);
        return TriangulateOutOfMemory;
    }
    for (int i = 0; i < 2 * u; ++i)
        outPoints[i] = points[i];
    const size_t inner = c - 2;
    for (int q = 0; q < total - u; ++q) {
        outPoints[2 * (u + q)] = xs[size_t(q) / inner + 1] + kInteriorShift;
        outPoints[2 * (u + q) + 1] = ys[size_t(q) % inner + 1];
    }
    size_t t = 0;
    const auto addTriangle = [&](int a, int b, int d) {
        outTriangles[3 * t] = a;
        outTriangles[3 * t + 1] = b;
        outTriangles[3 * t + 2] = d;
        ++t;
    };
    for (size_t i = 0; i + 1 < r; ++i)
        for (size_t k = 0; k + 1 < c; ++k) {
            // The diagonal alternates from row to row.
            if (i % 2 == 0) {
                addTriangle(at(i, k), at(i + 1, k), at(i, k + 1));
                addTriangle(at(i, k + 1), at(i + 1, k), at(i + 1, k + 1));
            } else {
                addTriangle(at(i, k), at(i + 1, k), at(i + 1, k + 1));
                addTriangle(at(i + 1, k + 1), at(i, k + 1), at(i, k));
            }
        }
    out->pointlist = outPoints;
    out->numberofpoints = total;
    out->trianglelist = outTriangles;
    out->numberoftriangles = int(triangleCount);
    out->numberofcorners = 3;
    gridRows = int32_t(r);
    gridColumns = int32_t(c);
    return TriangulateOk;
}

bool PipingPattern::StoreGridMesh(const triangulateio* out)
{
    if (!out || !out->pointlist || !out->trianglelist || out->numberoftriangles <= 0 || out->numberofpoints <= 0)
        return false;
    const int triangleCount = out->numberoftriangles;
    KT_ASSERT(triangleCount % 2 == 0);
    const int quadTotal = triangleCount / 2;
    KT_ASSERT((gridRows - 1) * (gridColumns - 1) == quadTotal);
    if (triangleCount % 2 != 0 || gridColumns < 2 || (gridRows - 1) * (gridColumns - 1) != quadTotal)
        return false;
    const int* tri = out->trianglelist;
    std::vector<int32_t> cells;
    cells.reserve(size_t(quadTotal) * 4);
    for (int q = 0; q < quadTotal; ++q) {
        const int* six = tri + 6 * q;
        const int row = q / (gridColumns - 1);
        // Both forms give the cell's corners (i, k), (i + 1, k), (i + 1, k + 1), (i, k + 1).
        if (row % 2 == 0)
            cells.insert(cells.end(), { six[0], six[1], six[5], six[2] });
        else
            cells.insert(cells.end(), { six[0], six[1], six[2], six[4] });
    }
    Mesh2D::vertexCount = uint32_t(out->numberofpoints);
    Mesh2D::triangleCount = uint32_t(triangleCount);
    Mesh2D::positions.resize(Mesh2D::vertexCount);
    for (uint32_t i = 0; i < Mesh2D::vertexCount; ++i)
        Mesh2D::positions[i] = { float(out->pointlist[2 * i]), float(out->pointlist[2 * i + 1]) };
    triangles.assign(tri, tri + size_t(triangleCount) * 3);
    isQuadMesh = true;
    quadCount = uint32_t(quadTotal);
    quads = std::move(cells);
    return true;
}

} // namespace Tessaly
