// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The text labels of shapes and lines: outline line lengths in the 2D views and on the 3D mesh,
// and the lengths of the two parts of the split preview.

#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/Shape2D.h"
#include "Renderer/Text.h"

namespace Tessaly {

namespace {

constexpr int kPatternType = 15;

void DrawLabel2D(const Vector2& at, float millimetres)
{
    const Text& font = GlobalText(kLabelFontSize2D);
    if (font.HasError())
        return;
    font.DrawText2D(at.x, at.y, FormatLengthLabel(millimetres).toUtf8().constData());
}

} // namespace

void Shape2D::DrawLineLengthsGL(uint32_t /*value*/, bool all)
{
    if (!all && IsFullySelected(true))
        return;
    const CurrentColourKeeper colourKept;
    if (type == kPatternType)
        glColor3f(0.0f, 0.0f, 0.0f);
    else if (isHole)
        glColor3f(0.0f, 0.0f, 0.8f);
    else
        glColor3f(0.8f, 0.0f, 0.0f);
    const Matrix3 world = GetWorldMatrix();
    const bool printLayout = ProgramMode == kPlacementOnFabricMode;
    const Matrix3 grainFrame = printLayout ? GetGrainFrameMatrix() : Matrix3::Identity();
    for (const Line* line : lines) {
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        if (!all && !line->IsSelected() && !line->HasSelectedPoint())
            continue;
        Vector2 at = TransformPoint2D(world, line->GetPointAtParameter(0.5f));
        if (printLayout)
            at = TransformPoint2D(grainFrame, at);
        DrawLabel2D(at, line->GetLength(world));
    }
}

void Shape2D::DrawLineLengthLabels3D(const std::vector<Vector3>& vertices)
{
    const Matrix3 world = GetWorldMatrix();
    for (const Line* line : lines)
        if (line)
            line->DrawLengthLabel3D(vertices, world);
}

void Shape2D::DrawSplitLabelsGL(const Matrix3& world)
{
    if (!pickedLine || !pickedLine->startPoint || !pickedLine->endPoint)
        return;
    const Line& line = *pickedLine;
    const float length = line.GetLength(world);
    const float t = pickedParam;
    const auto at = [&](float parameter) {
        return TransformPoint2D(world, line.GetPointAtParameter(parameter));
    };
    if (!splitPoints.empty()) {
        const float parts = float(splitPoints.size());
        DrawLabel2D(at(0.5f), length * t);
        DrawLabel2D(at(splitDialogOption ? 0.1f : 1.0f), (1.0f - parts * t) * length);
    } else {
        DrawLabel2D(at(t / 2.0f), length * t);
        DrawLabel2D(at(t / 2.0f + 0.5f), (1.0f - t) * length);
    }
}

void Line::DrawLengthLabel3D(const std::vector<Vector3>& vertices, const Matrix3& transform) const
{
    const size_t n = meshPointIndices.size();
    if (n < 2)
        return;
    const uint32_t a = meshPointIndices[n % 2 == 0 ? n / 2 - 1 : (n - 1) / 2];
    const uint32_t b = meshPointIndices[n % 2 == 0 ? n / 2 : (n - 1) / 2];
    if (a >= vertices.size() || b >= vertices.size())
        return;
    const Vector3 at = (vertices[a] + vertices[b]) * 0.5f;
    const Text& font = GlobalText(kLabelFontSize3D);
    if (font.HasError())
        return;
    font.DrawText3D(at.x, at.y, at.z, FormatLengthLabel(GetLength(transform)).toUtf8().constData());
}

} // namespace Tessaly
