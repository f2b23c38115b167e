// Loading an avatar-sized OBJ: a 300,000-triangle body written to a temporary file at start-up
// (positions, normals, texture coordinates, "v/vt/vn" corners), read with guessed units as the
// avatar import does.
#include "Exchange/ObjLoader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace Tessaly;

namespace {

// A wavy (n + 1) x (n + 1) sheet: 2 n^2 triangles.
QByteArray MakeObj(int n)
{
    QByteArray text;
    text.reserve(qsizetype(n + 1) * (n + 1) * 110 + qsizetype(n) * n * 80);
    char line[128];
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = float(i) * 0.002f, z = float(j) * 0.002f;
            text += QByteArray(line, std::snprintf(line, sizeof(line), "v %f %f %f\nvn 0 1 0\nvt %f %f\n", double(x),
                                                   double(0.05f * std::sin(x * 20.0f)), double(z), double(i) / n,
                                                   double(j) / n));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 1, d = c + 1;
            text += QByteArray(line, std::snprintf(line, sizeof(line), "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, c,
                                                   c, c, b, b, b));
            text += QByteArray(line, std::snprintf(line, sizeof(line), "f %d/%d/%d %d/%d/%d %d/%d/%d\n", b, b, b, c,
                                                   c, c, d, d, d));
        }
    return text;
}

void BM_LoadAvatarObj(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/avatar.obj");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeObj(388)) < 0) {
            state.SkipWithError("cannot write the OBJ file");
            return;
        }
    }
    std::size_t triangles = 0;
    for (auto _ : state) {
        ObjLoader loader(path, 1.0f, true, true, 0, 1, 2, false, false, false, false);
        triangles = loader.CountTriangles(false);
        benchmark::DoNotOptimize(loader.positions.data());
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_LoadAvatarObj)->Unit(benchmark::kMillisecond);

} // namespace
