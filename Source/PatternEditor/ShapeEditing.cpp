// Shape2D: geometry update, twins, point moves and displacements, whole-shape transforms,
// line merging, selection bits, kind colour and the bond and skive layer.

#include "Common/ColorAndStyle.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Element.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Tessaly {

namespace {
const char* const kSource = "ShapeEditing.cpp";

Matrix3 Linear(Matrix3 m)
{
    m.m[6] = 0.0f;
    m.m[7] = 0.0f;
    return m;
}

Vector2 UnitOrX(Vector2 v)
{
    Normalize2(v);
    return v;
}

template<typename List> bool AllSelected(const List& list)
{
    if (list.empty())
        return false;
    for (const auto* element : list)
        if (!element || !element->IsSelected())
            return false;
    return true;
}

} // namespace

// Geometry update

void Shape2D::UpdateGeometry(bool alsoTwin)
{
    lines.UpdateSamples();
    lines.UpdateParameters(GetWorldMatrix());
    UpdateBoundingBox(true);
    auto* other = dynamic_cast<Shape2D*>(twin);
    if (!other || !alsoTwin)
        return;
    if (SymmetricElement* former = ReleaseSymmetricPair())
        SetSymmetricPair(former);
    other->UpdateGeometry(false);
}

bool Shape2D::MergeLinesAtPoint(Point* point, LineList& createdLines, std::vector<Line*>& removedLines,
                                int32_t curveType)
{
    if (!point)
        return false;
    points.RenumberPoints();
    const int32_t b = point->outlineIndex;
    if (!lines.IsClosed() && (b == 0 || b == int32_t(points.size()) - 1))
        return false;
    Line* first = lines.FindLineByEndPoint(point);
    Line* second = lines.FindLineByStartPoint(point);
    if (!first || !second)
        return false;
    const int32_t i1 = lines.IndexOf(first);
    const int32_t i2 = lines.IndexOf(second);
    if (i1 < 0 || i2 < 0) {
        ktAssert(false, kSource, __LINE__);
        return false;
    }
    removedLines.push_back(first);
    removedLines.push_back(second);
    std::vector<Vector2> notchPositions;
    first->CollectNotchPositions(notchPositions);
    second->CollectNotchPositions(notchPositions);
    std::vector<Vector2> curve;
    if (first->curveType != Line::Straight)
        first->AppendCurveSamples(curve);
    curve.push_back(point->position);
    if (second->curveType != Line::Straight)
        second->AppendCurveSamples(curve);
    auto* merged = new Line(first->startPoint, second->endPoint, curve, curveType, ElementTag {}, tag);
    createdLines.push_back(merged);
    if (const auto found = std::find(points.begin(), points.end(), point); found != points.end())
        points.erase(found);
    lines.erase(lines.begin() + std::max(i1, i2));
    lines.erase(lines.begin() + std::min(i1, i2));
    if (i2 != 0)
        lines.insert(lines.begin() + std::min<size_t>(size_t(i1), lines.size()), merged);
    else
        lines.insert(lines.begin(), merged);
    points.RenumberPoints();
    UpdateGeometry(true);
    if (!notchPositions.empty()) {
        LineList created;
        created.push_back(merged);
        AttachNotchesToNearestLines(notchPositions, created);
    }
    return true;
}

// Twins

void Shape2D::SetSymmetricPair(SymmetricElement* other)
{
    SymmetricElement::SetSymmetricPair(other);
    auto* shape = dynamic_cast<Shape2D*>(other);
    if (!shape)
        return;
    if (lines.size() == shape->lines.size()) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] && shape->lines[i])
                lines[i]->SetSymmetricPair(shape->lines[i]);
    }
    if (points.size() == shape->points.size()) {
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i] && shape->points[i])
                points[i]->SetSymmetricPair(shape->points[i]);
    }
}

SymmetricElement* Shape2D::ReleaseSymmetricPair()
{
    auto* former = dynamic_cast<Shape2D*>(twin);
    if (!former)
        return nullptr;
    twin = nullptr;
    former->twin = nullptr;
    for (Line* line : lines)
        if (line)
            line->ReleaseSymmetricPair();
    for (Point* point : points)
        if (point)
            point->ReleaseSymmetricPair();
    return former;
}

Vector2 Shape2D::MapTwinPoint(const Vector2& partnerWorld) const
{
    const auto* partner = dynamic_cast<const Shape2D*>(twin);
    if (!partner) {
        ktAssert(false, kSource, __LINE__);
        return partnerWorld;
    }
    const Vector2 local = TransformPoint2D(partner->GetInverseWorldMatrix(), partnerWorld);
    return TransformPoint2D(GetWorldMatrix(), local);
}

bool MatchShapeOutlines(Shape2D& a, Shape2D& b, float tolerance, std::map<Line*, Line*>& lineMap,
                        std::map<Shape2D*, Shape2D*>& shapeMap, float& angle)
{
    const size_t n = a.lines.size();
    if (n != b.lines.size() || n == 0)
        return false;
    struct Entry
    {
        float length;
        Line* line;
    };
    const auto listing = [](Shape2D& shape, bool truncateReverse, bool& forward) {
        forward = shape.GetOutlineOrientation();
        const Matrix3 world = shape.GetWorldMatrix();
        std::vector<Entry> list;
        const size_t count = shape.lines.size();
        for (size_t k = 0; k < count; ++k) {
            Line* line = shape.lines[forward ? k : count - 1 - k];
            float length = line ? line->GetLength(world) : 0.0f;
            if (!forward && truncateReverse)
                length = std::trunc(length);
            list.push_back({ length, line });
        }
        return list;
    };
    bool forwardA = true;
    bool forwardB = true;
    std::vector<Entry> listA = listing(a, true, forwardA);
    const std::vector<Entry> listB = listing(b, false, forwardB);
    std::vector<std::map<Line*, Line*>> candidates;
    for (size_t r = 0; r < n; ++r) {
        std::map<Line*, Line*> candidate;
        size_t k = 0;
        while (k < n && std::fabs(listA[k].length - listB[k].length) <= tolerance) {
            candidate[listB[k].line] = listA[k].line;
            ++k;
        }
        if (k == n)
            candidates.push_back(candidate);
        std::rotate(listA.begin(), listA.begin() + 1, listA.end());
    }
    if (candidates.empty())
        return false;
    shapeMap[&b] = &a;
    const Matrix3 worldA = a.GetWorldMatrix();
    const Matrix3 worldB = b.GetWorldMatrix();
    const auto direction = [](const Line* line, const Matrix3& world) {
        return UnitOrX(TransformPoint2D(world, line->endPoint->position)
                       - TransformPoint2D(world, line->startPoint->position));
    };
    size_t chosen = 0;
    float best = 180.0f;
    for (size_t c = 0; c < candidates.size(); ++c) {
        if (candidates[c].empty()) {
            ktAssert(false, kSource, __LINE__);
            continue;
        }
        const auto& [lineB, lineA] = *candidates[c].begin();
        Vector2 dB = direction(lineB, worldB);
        Vector2 dA = direction(lineA, worldA);
        if (forwardA != forwardB)
            dA = -dA;
        float value = AngleBetween2D(dA, dB);
        if (value > 180.0f)
            value -= 360.0f;
        if (std::fabs(value) < best) {
            best = std::fabs(value);
            chosen = c;
            angle = value;
        }
    }
    for (const auto& entry : candidates[chosen])
        lineMap.insert(entry);
    return true;
}

// Moves, directions and the shape overrides

void Shape2D::UpdateChildIndices()
{
    points.RenumberPoints();
    lines.UpdateLineIndices();
}

bool Shape2D::IsFullySelected(bool withChildren)
{
    if (!AllSelected(points) || !lines.AreAllSelected())
        return false;
    if (!withChildren)
        return true;
    for (Transformer* node : children) {
        auto* child = dynamic_cast<Shape2D*>(node);
        if (!child)
            continue;
        if (child->deactivated)
            continue;
        if (!child->IsFullySelected(false))
            return false;
    }
    return true;
}

void Shape2D::SetSizeIndex(int32_t sizeIndex)
{
    points.SetSizeIndex(sizeIndex);
    for (Line* line : lines)
        if (line)
            line->SetSizeIndex(sizeIndex, true);
    UpdateGeometry(true);
}

void Shape2D::CollectDirectionsAtPoint(Point* point, std::vector<Line*>& outLines, std::vector<Vector2>& outDirections)
{
    if (!point) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    const size_t firstNew = outLines.size();
    for (Line* line : lines)
        if (line && (line->startPoint == point || line->endPoint == point))
            outLines.push_back(line);
    const Matrix3 world = GetWorldMatrix();
    for (size_t i = firstNew; i < outLines.size(); ++i) {
        const Line* line = outLines[i];
        const Vector2 at = TransformPoint2D(world, point->position);
        if (line->curveType == Line::Straight || line->samples.size() < 2) {
            outDirections.push_back(TransformPoint2D(world, line->endPoint->position)
                                    - TransformPoint2D(world, line->startPoint->position));
        } else if (line->startPoint == point) {
            outDirections.push_back(at - TransformPoint2D(world, line->samples[1]->position));
        } else {
            outDirections.push_back(at - TransformPoint2D(world, line->samples[line->samples.size() - 2]->position));
        }
    }
}

void Shape2D::DisplaceSelectedPoints(const Vector2& worldDisplacement, int32_t mode)
{
    const Vector2 local = TransformPoint2D(Linear(GetInverseWorldMatrix()), worldDisplacement);
    PointList moving;
    PointList curve;
    if (mode == 0 || mode == 2)
        moving.CollectSelectedLinePoints(lines);
    if (mode == 0 || mode == 1 || (mode == 2 && moving.empty()))
        curve.CollectLinePoints(lines, mode);
    std::vector<Vector2> displacements;
    BuildDisplacements(moving, displacements, local, mode);
    size_t k = 0;
    for (PointList* list : { &moving, &curve }) {
        for (Point* p : *list) {
            if (k >= displacements.size())
                return;
            if (p)
                p->Move(displacements[k], true);
            ++k;
        }
    }
}

void Shape2D::BuildDisplacements(const PointList& moving, std::vector<Vector2>& out, const Vector2& t, int32_t mode)
{
    UpdateChildIndices();
    Shape2D* other = sourceId != 0 ? dynamic_cast<Shape2D*>(Element::FindRegistered(sourceId)) : nullptr;
    const Vector2 worldT = TransformPoint2D(Linear(GetWorldMatrix()), t);
    const Vector2 md = TransformPoint2D(Linear(GetInverseWorldMatrix()), Vector2 { -worldT.x, worldT.y });
    const auto lineOf = [&](size_t i) -> Line* {
        return other && i < other->lines.size() ? other->lines[i] : nullptr;
    };
    const auto lineSelected = [&](size_t i) {
        const Line* line = lineOf(i);
        return line && line->IsSelected();
    };

    std::vector<bool> marks(points.size(), false);
    if (other && (mode == 0 || mode == 2)) {
        other->UpdateChildIndices();
        PointList selected;
        selected.CollectSelectedLinePoints(other->lines);
        for (const Point* p : selected)
            if (p && p->outlineIndex >= 0 && size_t(p->outlineIndex) < marks.size())
                marks[size_t(p->outlineIndex)] = true;
    }
    const auto appendPoints = [&] {
        for (const Point* p : moving) {
            const bool marked
                = p && p->outlineIndex >= 0 && size_t(p->outlineIndex) < marks.size() && marks[size_t(p->outlineIndex)];
            out.push_back(!other || marked ? t : md);
        }
    };

    if (mode == 0) {
        appendPoints();
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line* line = lines[i];
            if (!line)
                continue;
            const bool mirrored = other && !lineSelected(i);
            if (line->curveType == Line::Quadratic) {
                if (line->IsSelected())
                    out.push_back(mirrored ? md : t);
            } else if (line->curveType >= Line::CubicCurve && line->curveType <= Line::Arc) {
                if (line->IsSelected()) {
                    for (size_t k = 0; k < line->curvePoints.size(); ++k)
                        out.push_back(mirrored ? md : t);
                } else if ((line->startPoint && line->startPoint->IsSelected())
                           || (line->endPoint && line->endPoint->IsSelected())) {
                    const Line* counterpart = lineOf(i);
                    const bool counterpartEndSelected = counterpart
                        && ((counterpart->startPoint && counterpart->startPoint->IsSelected())
                            || (counterpart->endPoint && counterpart->endPoint->IsSelected()));
                    const Vector2 v = other && !counterpartEndSelected ? md : t;
                    AppendCurveFalloffDisplacements(*line, pickedPosition, out, v);
                }
            }
        }
    } else if (mode == 1) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line* line = lines[i];
            if (!line || !line->IsSelected())
                continue;
            const Vector2 v = other && !lineSelected(i) ? md : t;
            if (line->curveType == Line::Quadratic)
                out.push_back(v);
            else if (line->curveType == Line::CubicCurve)
                AppendCurveFalloffDisplacements(*line, pickedPosition, out, v);
        }
    } else if (mode == 2) {
        appendPoints();
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line* line = lines[i];
            if (!line)
                continue;
            const Line* counterpart = lineOf(i);
            for (size_t k = 0; k < line->curvePoints.size(); ++k) {
                const Point* p = line->curvePoints[k];
                if (!p || !p->IsSelected())
                    continue;
                const bool counterpartSelected = counterpart && k < counterpart->curvePoints.size()
                    && counterpart->curvePoints[k] && counterpart->curvePoints[k]->IsSelected();
                out.push_back(other && !counterpartSelected ? md : t);
            }
        }
    }
}

void Shape2D::AppendCurveFalloffDisplacements(const Line& line, const Vector2& anchor, std::vector<Vector2>& out,
                                              const Vector2& v) const
{
    float b = 0.0f;
    if (line.startPoint && line.startPoint->IsSelected()) {
        b = 1e-5f;
    } else if (line.endPoint && line.endPoint->IsSelected()) {
        b = 0.99999f;
    } else {
        Vector2 nearest;
        line.FindNearestPoint(anchor, nearest, b);
    }
    for (size_t k = 0; k < line.curvePoints.size(); ++k) {
        const float c = line.GetCurvePointParameter(int(k));
        float w = 0.0f;
        if (c < b) {
            if (b == 0.0f)
                b = 1e-5f;
            w = c / b;
        } else {
            if (b == 1.0f)
                b -= 1e-5f;
            w = 1.0f - (c - b) / (1.0f - b);
        }
        out.push_back(v * w);
    }
}

// Moving and transforming

void Shape2D::ScaleAboutPoint(const Vector2& factors, const Vector2& pivot)
{
    const auto* parent2D = dynamic_cast<const Transformer2D*>(parent);
    const Matrix3 parentInverse = parent2D ? parent2D->GetInverseWorldMatrix() : Matrix3::Identity();
    Matrix3 scale;
    scale.m[0] = factors.x;
    scale.m[4] = factors.y;
    const Matrix3 aboutPivot = Multiply(Translation(pivot), Multiply(scale, Translation(-pivot)));
    localMatrix = Multiply(parentInverse, Multiply(aboutPivot, GetWorldMatrix()));
}

void Shape2D::SetLocalMatrix(const Matrix3& matrix, const Matrix3& twinMatrix, bool alsoTwin)
{
    localMatrix = matrix;
    UpdateBoundingBox(true);
    if (auto* other = dynamic_cast<Shape2D*>(twin); other && alsoTwin)
        other->SetLocalMatrix(twinMatrix, matrix, false);
}

void Shape2D::Translate(const Vector2& offset, bool alsoTwin)
{
    TranslateInWorld(offset);
    UpdateBoundingBox(true);
    if (auto* other = dynamic_cast<Shape2D*>(twin); other && alsoTwin && type != 15)
        other->Translate({ -offset.x, offset.y }, false);
}

void Shape2D::MoveSelectedPoints(const Vector2& offset, int32_t mode)
{
    DisplaceSelectedPoints(offset, mode);
    UpdateGeometry(true);
}

void Shape2D::Rotate(float degrees, const Vector2& pivot, bool alsoTwin)
{
    auto* other = alsoTwin ? dynamic_cast<Shape2D*>(twin) : nullptr;
    const Vector2 twinPivot = other ? other->MapTwinPoint(pivot) : Vector2 {};
    RotateAboutPoint(degrees, pivot);
    UpdateBoundingBox(true);
    if (other)
        other->Rotate(-degrees, twinPivot, false);
}

void Shape2D::Scale(const Vector2& factors, const Vector2& pivot, bool alsoTwin)
{
    auto* other = alsoTwin ? dynamic_cast<Shape2D*>(twin) : nullptr;
    const Vector2 twinPivot = other ? other->MapTwinPoint(pivot) : Vector2 {};
    ScaleAboutPoint(factors, pivot);
    UpdateGeometry(false);
    if (other)
        other->Scale(factors, twinPivot, false);
}

// Selection bits, selected-line count and kind colour

bool Shape2D::CollectSelectionBits(std::vector<bool>& pointBits, std::vector<bool>& lineBits,
                                   std::vector<std::vector<bool>>& curvePointBits) const
{
    pointBits.clear();
    lineBits.clear();
    curvePointBits.clear();
    bool any = false;
    for (const Point* p : points) {
        pointBits.push_back(p && p->IsSelected());
        any = any || pointBits.back();
    }
    for (const Line* line : lines) {
        lineBits.push_back(line && line->IsSelected());
        any = any || lineBits.back();
    }
    for (const Line* line : lines) {
        if (!line || line->curveType == Line::Straight)
            continue;
        std::vector<bool> bits;
        for (const Point* p : line->curvePoints) {
            bits.push_back(p && p->IsSelected());
            any = any || bits.back();
        }
        curvePointBits.push_back(std::move(bits));
    }
    return any;
}

int32_t Shape2D::CountSelectedLines() const
{
    return int32_t(std::count_if(lines.begin(), lines.end(), [](const Line* l) { return l && l->IsSelected(); }));
}

void Shape2D::ApplyKindColour()
{
    const float* source = type == 15 ? ColorAndStyle::PatternColor
        : isHole                     ? ColorAndStyle::DartColor
        : type == 31                 ? ColorAndStyle::BaseLineColor
                                     : ColorAndStyle::InternalShapeColor;
    std::copy(source, source + 3, colour);
}

// Bond and skive

void Shape2D::SetBond(bool on)
{
    if (!on) {
        delete fabric;
        fabric = nullptr;
        return;
    }
    isBond = true;
    if (!GetPattern()) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    auto* made = new Fabric();
    made->SetFusibleRigid();
    delete fabric;
    fabric = made;
    GetPattern()->ApplyFabricPhysicalProperties();
}

void Shape2D::SetSkive(bool on)
{
    if (!on) {
        delete fabric;
        fabric = nullptr;
        return;
    }
    isBond = false;
    Pattern* pattern = GetPattern();
    if (!pattern) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    const Fabric* source = pattern->fabric;
    auto* made = source ? new Fabric(*source) : new Fabric();
    delete fabric;
    fabric = made;
    SetSkivePercent(skivePercent);
}

void Shape2D::SetSkivePercent(int32_t percent)
{
    if (!fabric)
        return;
    skivePercent = percent;
    if (!GetPattern()) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    // A bond stays the rigid layer it was made as; only a skive follows the pattern's fabric.
    if (isBond)
        return;
    DerivePhysicalFromPattern(*this, percent);
    GetPattern()->ApplyFabricPhysicalProperties();
}

void Shape2D::DerivePhysicalFromPattern(Shape2D& shape, int32_t percent)
{
    Pattern* pattern = shape.GetPattern();
    if (!shape.fabric || !pattern)
        return;
    const Fabric* source = pattern->fabric;
    PhysicalProperty physical;
    if (source)
        physical = source->physicalProperty;
    const float factor = float(percent) * 0.01f - 1.0f;
    physical.density *= factor;
    physical.stretchWeft *= factor;
    physical.stretchWarp *= factor;
    physical.shear *= factor;
    physical.bendingWeft *= factor;
    physical.bendingWarp *= factor;
    // The values only: the shape's fabric keeps its own property name.
    static_cast<PhysicalProperty&>(shape.fabric->physicalProperty) = physical;
}

} // namespace Tessaly
