// Meshing a whole garment: 50 pieces of realistic outlines drawn with the shape model (bodices with
// neck and armhole curves, sleeves with curved caps, skirt panels with a waist dart and a pocket
// hole, collars, cuffs and pockets), prepared as the synchronisation to 3D prepares them and
// remeshed at the default particle distance and at half of it.
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"

#include "../tests/PatternEditor/MeshInputBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Tessaly;

namespace {

// An outline as the shape model takes it: positions with their codes, 0 for a corner and 2 for a
// point a curve passes through.
struct Outline
{
    void Corner(const Vector2& p)
    {
        positions.push_back(p);
        codes.push_back(0);
    }
    // Points of the curve f(t), t in (0, 1], about step apart along a chord of the given length; the
    // curve ends at a corner, and starts at one too with cornerFirst (else at the previous point).
    template<class F> void Curve(float length, float step, bool cornerFirst, F f)
    {
        const int pieces = std::max(3, int(length / step));
        for (int k = 1; k <= pieces; ++k) {
            positions.push_back(f(float(k) / float(pieces)));
            codes.push_back(k == pieces || (cornerFirst && k == 1) ? 0 : 2);
        }
    }
    void Translate(const Vector2& offset)
    {
        for (Vector2& p : positions)
            p += offset;
    }

    std::vector<Vector2> positions;
    std::vector<int32_t> codes;
};

Outline Bodice(float scale)
{
    const float w = 260.0f * scale;
    const float h = 620.0f * scale;
    Outline o;
    o.Corner({ 0, 0 });
    o.Corner({ w, 0 });
    // Side seam up to the armhole, then the armhole curving in to the shoulder.
    o.Corner({ w, h * 0.62f });
    o.Curve(220.0f * scale, 12.0f, false, [&](float t) {
        const float a = t * kPi / 2;
        return Vector2 { w - 70.0f * scale * std::sin(a), h * 0.62f + (h * 0.33f) * (1 - std::cos(a)) * 0.9f };
    });
    o.Corner({ w * 0.45f, h });
    // Neckline: a quarter ellipse down to the centre front.
    o.Curve(160.0f * scale, 12.0f, false, [&](float t) {
        const float a = t * kPi / 2;
        return Vector2 { w * 0.45f * std::cos(a), h - 90.0f * scale * std::sin(a) };
    });
    return o;
}

Outline Sleeve(float scale)
{
    const float w = 360.0f * scale;
    const float cuff = 250.0f * scale;
    const float length = 580.0f * scale;
    const float cap = 150.0f * scale;
    Outline o;
    o.Corner({ (w - cuff) / 2, 0 });
    o.Corner({ (w + cuff) / 2, 0 });
    o.Corner({ w, length - cap });
    // The cap: a bell from the right underarm over the top to the left underarm.
    o.Curve(w * 1.3f, 12.0f, false, [&](float t) {
        const float s = std::sin(t * kPi);
        return Vector2 { w * (1 - t), length - cap + cap * s * s };
    });
    return o;
}

Outline SkirtPanel(float scale)
{
    const float waist = 360.0f * scale;
    const float hem = 520.0f * scale;
    const float length = 620.0f * scale;
    const float inset = (hem - waist) / 2;
    Outline o;
    // The hem curves slightly down at the middle.
    o.Corner({ 0, 0 });
    o.Curve(hem, 15.0f, false, [&](float t) { return Vector2 { hem * t, -12.0f * std::sin(t * kPi) }; });
    o.Corner({ hem - inset, length });
    // The waist with a dart: two legs meeting 110 mm down.
    const float dartX = hem / 2;
    o.Corner({ dartX + 15.0f * scale, length });
    o.Corner({ dartX, length - 110.0f * scale });
    o.Corner({ dartX - 15.0f * scale, length });
    o.Corner({ inset, length });
    return o;
}

// Straight sides joined by quarter-circle corners.
Outline RoundedRectangle(float w, float h, float r)
{
    Outline o;
    const Vector2 centres[4] = { { w - r, r }, { w - r, h - r }, { r, h - r }, { r, r } };
    for (int c = 0; c < 4; ++c) {
        const float from = (float(c) - 1.0f) * kPi / 2;
        o.Corner(centres[c] + Vector2 { r * std::cos(from), r * std::sin(from) });
        o.Curve(r * 1.6f, 8.0f, false, [&](float t) {
            const float a = from + t * kPi / 2;
            return centres[c] + Vector2 { r * std::cos(a), r * std::sin(a) };
        });
    }
    return o;
}

std::unique_ptr<Pattern> Piece(const Outline& outline)
{
    auto piece = std::make_unique<Pattern>();
    piece->CreateFromIndexedPoints(outline.positions, outline.codes, nullptr, true, false, false);
    return piece;
}

void AddHole(Pattern& piece, const Outline& outline)
{
    auto* hole = new Shape2D(outline.positions, outline.codes, &piece, true, true, true);
    piece.AddChild(hole);
    piece.internalShapes.push_back(hole);
    piece.RefreshListPairs();
}

struct Garment
{
    std::vector<std::unique_ptr<Pattern>> pieces;
};

// Pieces take the library's current fabric, as in the editor.
void EnsureCurrentFabric()
{
    Library& library = TheLibrary();
    if (library.currentFabric)
        return;
    auto* fabric = new Fabric();
    library.fabricList.push_back(fabric);
    library.currentFabric = fabric;
    library.colorwayList.assign(1, ColorWay());
    library.currentColorwayIndex = 0;
}

Garment MakeGarment()
{
    EnsureCurrentFabric();
    Garment garment;
    for (int i = 0; i < 50; ++i) {
        const float scale = 0.85f + 0.03f * float(i % 10);
        std::unique_ptr<Pattern> piece;
        switch (i % 5) {
        case 0:
            piece = Piece(Bodice(scale));
            break;
        case 1:
            piece = Piece(Sleeve(scale));
            break;
        case 2: {
            piece = Piece(SkirtPanel(scale));
            Outline pocket = RoundedRectangle(120.0f * scale, 30.0f * scale, 10.0f * scale);
            pocket.Translate({ 200.0f * scale, 300.0f * scale });
            AddHole(*piece, pocket);
            break;
        }
        case 3:
            piece = Piece(RoundedRectangle(420.0f * scale, 90.0f * scale, 30.0f * scale));
            break;
        default: {
            piece = Piece(RoundedRectangle(180.0f * scale, 200.0f * scale, 25.0f * scale));
            Outline buttonhole = RoundedRectangle(24.0f, 8.0f, 3.0f);
            buttonhole.Translate({ 80.0f * scale, 160.0f * scale });
            AddHole(*piece, buttonhole);
            break;
        }
        }
        garment.pieces.push_back(std::move(piece));
    }
    return garment;
}

void BM_MeshGarment(benchmark::State& state)
{
    const float particleDistance = float(state.range(0));
    Garment garment = MakeGarment();
    for (auto& piece : garment.pieces) {
        piece->MeshResolution = particleDistance;
        Test::PrepareForMeshing(*piece);
    }
    uint64_t vertices = 0;
    for (auto _ : state) {
        vertices = 0;
        for (auto& piece : garment.pieces) {
            piece->GenerateMesh(false, true);
            vertices += piece->Mesh2D::vertexCount;
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_MeshGarment)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

// A draped remesh: the shape is carried over to the new mesh.
void BM_RemeshGarmentKeepingShape(benchmark::State& state)
{
    Garment garment = MakeGarment();
    for (auto& piece : garment.pieces) {
        Test::PrepareForMeshing(*piece);
        piece->GenerateMesh(false, true);
    }
    for (auto _ : state) {
        for (auto& piece : garment.pieces)
            piece->GenerateMesh(true, false);
    }
}
BENCHMARK(BM_RemeshGarmentKeepingShape)->Unit(benchmark::kMillisecond);

} // namespace
