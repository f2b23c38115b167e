// Meshing a whole garment: 50 pieces of realistic outlines (bodices with neck and armhole curves,
// sleeves with curved caps, skirt panels with a waist dart and a pocket hole, collars, cuffs and
// pockets) remeshed at the default particle distance and at half of it.
#include "PatternEditor/Pattern.h"

#include "../tests/PatternEditor/MeshInputBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace Tessaly;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends points of the curve f(t), t in (0, 1], about step apart along a chord of the given length.
template<class F> void AppendCurve(std::vector<Vector2>& out, float length, float step, F f)
{
    const int pieces = std::max(2, int(length / step));
    for (int k = 1; k <= pieces; ++k)
        out.push_back(f(float(k) / float(pieces)));
}

std::vector<Vector2> Bodice(float scale)
{
    const float w = 260.0f * scale;
    const float h = 620.0f * scale;
    std::vector<Vector2> p { { 0, 0 }, { w, 0 } };
    // Side seam up to the armhole, then the armhole curving in to the shoulder.
    p.push_back({ w, h * 0.62f });
    AppendCurve(p, 220.0f * scale, 12.0f, [&](float t) {
        const float a = t * kPi / 2;
        return Vector2 { w - 70.0f * scale * std::sin(a), h * 0.62f + (h * 0.33f) * (1 - std::cos(a)) * 0.9f };
    });
    const Vector2 shoulder = p.back();
    p.push_back({ w * 0.45f, h });
    // Neckline: a quarter ellipse down to the centre front.
    AppendCurve(p, 160.0f * scale, 12.0f, [&](float t) {
        const float a = t * kPi / 2;
        return Vector2 { w * 0.45f * std::cos(a), h - 90.0f * scale * std::sin(a) };
    });
    (void)shoulder;
    p.pop_back();
    p.push_back({ 0, h - 90.0f * scale });
    return p;
}

std::vector<Vector2> Sleeve(float scale)
{
    const float w = 360.0f * scale;
    const float cuff = 250.0f * scale;
    const float length = 580.0f * scale;
    const float cap = 150.0f * scale;
    std::vector<Vector2> p { { (w - cuff) / 2, 0 }, { (w + cuff) / 2, 0 }, { w, length - cap } };
    // The cap: a bell from the right underarm over the top to the left underarm.
    AppendCurve(p, w * 1.3f, 12.0f, [&](float t) {
        const float x = w * (1 - t);
        const float s = std::sin(t * kPi);
        return Vector2 { x, length - cap + cap * s * s };
    });
    p.pop_back();
    p.push_back({ 0, length - cap });
    return p;
}

std::vector<Vector2> SkirtPanel(float scale)
{
    const float waist = 360.0f * scale;
    const float hem = 520.0f * scale;
    const float length = 620.0f * scale;
    const float inset = (hem - waist) / 2;
    std::vector<Vector2> p;
    // The hem curves slightly down at the middle.
    p.push_back({ 0, 0 });
    AppendCurve(p, hem, 15.0f, [&](float t) { return Vector2 { hem * t, -12.0f * std::sin(t * kPi) }; });
    p.push_back({ hem - inset, length });
    // The waist with a dart: two legs meeting 110 mm down.
    const float dartX = hem / 2;
    p.push_back({ dartX + 15.0f * scale, length });
    p.push_back({ dartX, length - 110.0f * scale });
    p.push_back({ dartX - 15.0f * scale, length });
    p.push_back({ inset, length });
    return p;
}

std::vector<Vector2> RoundedRectangle(float w, float h, float r)
{
    std::vector<Vector2> p;
    const Vector2 centres[4] = { { w - r, r }, { w - r, h - r }, { r, h - r }, { r, r } };
    for (int c = 0; c < 4; ++c)
        AppendCurve(p, r * 1.6f, 8.0f, [&](float t) {
            const float a = (float(c) - 0.5f + t) * kPi / 2;
            return centres[c] + Vector2 { r * std::cos(a), r * std::sin(a) };
        });
    return p;
}

Shape2D* Hole(const std::vector<Vector2>& outline)
{
    auto* hole = new Shape2D(outline, nullptr, true, true, false);
    hole->isHole = true;
    return hole;
}

struct Garment
{
    std::vector<std::unique_ptr<Pattern>> pieces;
};

Garment MakeGarment()
{
    Garment garment;
    for (int i = 0; i < 50; ++i) {
        const float scale = 0.85f + 0.03f * float(i % 10);
        std::unique_ptr<Pattern> piece;
        switch (i % 5) {
        case 0:
            piece = std::make_unique<Pattern>(Bodice(scale));
            break;
        case 1:
            piece = std::make_unique<Pattern>(Sleeve(scale));
            break;
        case 2: {
            piece = std::make_unique<Pattern>(SkirtPanel(scale));
            std::vector<Vector2> pocket = RoundedRectangle(120.0f * scale, 30.0f * scale, 10.0f * scale);
            for (Vector2& q : pocket)
                q += Vector2 { 200.0f * scale, 300.0f * scale };
            piece->internalShapes.push_back(Hole(pocket));
            piece->RefreshListPairs();
            break;
        }
        case 3:
            piece = std::make_unique<Pattern>(RoundedRectangle(420.0f * scale, 90.0f * scale, 30.0f * scale));
            break;
        default: {
            piece = std::make_unique<Pattern>(RoundedRectangle(180.0f * scale, 200.0f * scale, 25.0f * scale));
            std::vector<Vector2> buttonhole = RoundedRectangle(24.0f, 8.0f, 3.0f);
            for (Vector2& q : buttonhole)
                q += Vector2 { 80.0f * scale, 160.0f * scale };
            piece->internalShapes.push_back(Hole(buttonhole));
            piece->RefreshListPairs();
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
        Test::BuildMeshSegments(*piece, particleDistance);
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
        Test::BuildMeshSegments(*piece, 20.0f);
        piece->GenerateMesh(false, true);
    }
    for (auto _ : state) {
        for (auto& piece : garment.pieces)
            piece->GenerateMesh(true, false);
    }
}
BENCHMARK(BM_RemeshGarmentKeepingShape)->Unit(benchmark::kMillisecond);

} // namespace
