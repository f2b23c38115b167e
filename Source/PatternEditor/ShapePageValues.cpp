// The values the pattern page reads and writes on shapes, their selected lines and pieces.

#include "Common/LengthUnit.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2D.h"

#include <cmath>

namespace Tessaly {

namespace {

constexpr float kPiF = 3.1415927f;

// The lines that take part: selected themselves or through the twin's line of the same index.
std::vector<Line*> PartakingLines(Shape2D& shape)
{
    std::vector<Line*> out;
    const auto* other = dynamic_cast<const Shape2D*>(shape.twin);
    for (size_t i = 0; i < shape.lines.size(); ++i) {
        Line* line = shape.lines[i];
        if (!line)
            continue;
        const bool twinSelected =
            other && i < other->lines.size() && other->lines[i] && other->lines[i]->IsSelected();
        if (line->IsSelected() || twinSelected)
            out.push_back(line);
    }
    return out;
}

template<typename T, typename F> std::vector<T> Gather(Shape2D& shape, F read)
{
    std::vector<T> out;
    for (Line* line : PartakingLines(shape))
        out.push_back(read(*line));
    return out;
}

// Writes into the partaking lines and the twin's lines of the same index.
template<typename F> void FillWithTwin(Shape2D& shape, F write)
{
    auto* other = dynamic_cast<Shape2D*>(shape.twin);
    for (size_t i = 0; i < shape.lines.size(); ++i) {
        Line* line = shape.lines[i];
        if (!line)
            continue;
        Line* twinLine = other && i < other->lines.size() ? other->lines[i] : nullptr;
        if (!line->IsSelected() && !(twinLine && twinLine->IsSelected()))
            continue;
        write(*line);
        if (twinLine)
            write(*twinLine);
    }
}

// Truncation of a shown whole number after a small epsilon, so that a stored 0.9 shows 90, not 89.
int32_t TruncateShown(float value)
{
    return int32_t(value + (value >= 0.0f ? 1e-3f : -1e-3f));
}

float UnitFactor()
{
    return MillimetresPerUnit(int(TheLibrary().lengthUnit));
}

} // namespace

std::vector<bool> Shape2D::GetSelectedLineElastic()
{
    return Gather<bool>(*this, [](const Line& l) { return l.elastic; });
}

void Shape2D::FillSelectedLineElastic(bool on)
{
    for (Line* line : PartakingLines(*this))
        line->elastic = on;
}

std::vector<int32_t> Shape2D::GetSelectedLineElasticStrength()
{
    return Gather<int32_t>(*this, [](const Line& l) { return TruncateShown(l.elasticStrength / 1000000.0f); });
}

void Shape2D::FillSelectedLineElasticStrength(int32_t millions)
{
    for (Line* line : PartakingLines(*this))
        line->elasticStrength = float(millions) * 1000000.0f;
}

std::vector<int32_t> Shape2D::GetSelectedLineElasticRatio()
{
    return Gather<int32_t>(*this, [](const Line& l) { return TruncateShown(l.elasticRatio * 100.0f); });
}

void Shape2D::FillSelectedLineElasticRatio(int32_t percent)
{
    FillWithTwin(*this, [percent](Line& l) { l.elasticRatio = float(percent) / 100.0f; });
}

std::vector<float> Shape2D::GetSelectedLineSegmentLength()
{
    const Matrix3 world = GetWorldMatrix();
    const float factor = UnitFactor();
    return Gather<float>(*this, [&](const Line& l) { return l.GetLength(world) * l.elasticRatio / factor; });
}

void Shape2D::FillSelectedLineSegmentLength(float length)
{
    const Matrix3 world = GetWorldMatrix();
    const float wanted = length * UnitFactor();
    for (Line* line : PartakingLines(*this)) {
        const float plain = line->GetLength(world);
        // A line of no length keeps its ratio: no ratio gives it a length.
        if (plain > 1e-5f)
            line->elasticRatio = wanted / plain;
    }
}

std::vector<bool> Shape2D::GetSelectedLineSeamTaping()
{
    return Gather<bool>(*this, [](const Line& l) { return l.seamTaping; });
}

void Shape2D::FillSelectedLineSeamTaping(bool on)
{
    FillWithTwin(*this, [on](Line& l) { l.seamTaping = on; });
}

std::vector<float> Shape2D::GetSelectedLineSeamTapingWidth()
{
    return Gather<float>(*this, [](const Line& l) { return l.tapingWidth; });
}

void Shape2D::FillSelectedLineSeamTapingWidth(float width)
{
    FillWithTwin(*this, [width](Line& l) { l.tapingWidth = width; });
}

std::vector<bool> Shape2D::GetSelectedLineCurvedSide()
{
    return Gather<bool>(*this, [](const Line& l) { return l.curved; });
}

void Shape2D::FillSelectedLineCurvedSide(bool on)
{
    FillWithTwin(*this, [on](Line& l) { l.curved = on; });
}

std::vector<int32_t> Shape2D::GetSelectedLineCurvature()
{
    return Gather<int32_t>(*this, [](const Line& l) { return l.curved ? l.curvature : 0; });
}

void Shape2D::FillSelectedLineCurvature(int32_t percent)
{
    FillWithTwin(*this, [percent](Line& l) { l.curvature = percent; });
}

std::vector<bool> Shape2D::GetSelectedLineDoubleSided()
{
    return Gather<bool>(*this, [](const Line& l) { return l.doubleSided != 0; });
}

void Shape2D::FillSelectedLineDoubleSided(bool on)
{
    FillWithTwin(*this, [on](Line& l) { l.doubleSided = on ? 1 : 0; });
}

bool Shape2D::HasOwnSelectedLine() const
{
    for (const Line* line : lines)
        if (line && line->IsSelected())
            return true;
    return false;
}

void Shape2D::SetFoldStrengthLevel(int32_t level)
{
    if (type != 17 || !GetPattern())
        return;
    innerBKScale = float(level) / 5.0f;
}

int32_t Shape2D::GetFoldAngleDegrees() const
{
    return 180 - TruncateShown(std::asin(foldAngle) / -kPiF * 360.0f);
}

void Shape2D::SetFoldAngleDegrees(int32_t degrees)
{
    if (type != 17)
        return;
    foldAngle = std::sin(float(degrees - 180) / 360.0f * kPiF);
}

void Shape2D::SetFoldRenderingOfShape(bool on)
{
    if (type == 17)
        renderFold = on;
}

QString Pattern::GetFaceCountText() const
{
    return QString::number(Mesh2D::quadCount != 0 ? Mesh2D::quadCount : Mesh2D::triangleCount);
}

QString Pattern::GetVertexCountText() const
{
    return QString::number(Mesh2D::vertexCount);
}

} // namespace Tessaly
