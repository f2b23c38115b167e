// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "PatternEditor/DummyShape2D.h"

#include "Common/BinaryFile.h"
#include "Common/CurveFromPoints.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/OutlineThinning.h"
#include "Dialog/ColorAndStyle.h"
#include "Geometry/ParametricChalkPoint.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2DList.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

namespace Tessaly {

namespace {
void copyRgb(float (&to)[3], const float (&from)[4])
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}
// Chalk points along straight lines lie this far apart.
constexpr float kChalkSpacing = 3.0f;
// The smallest binary dummy-shape record: more than the kind and the shape's fixed fields.
constexpr long long kSmallestDummyBytes = 20;

// The first version whose binary record holds the reserved value.
constexpr unsigned kReservedVersion = 65;

// One text line "label v1 v2 ..." with exactly count finite numbers; a trailing CR is allowed.
template<typename T> bool readLabelledLine(FILE* file, std::string_view label, T* values, int count)
{
    char buffer[256] = {};
    if (!std::fgets(buffer, sizeof(buffer), file))
        return false;
    std::string_view text(buffer);
    if (!text.starts_with(label))
        return false;
    text.remove_prefix(label.size());
    const auto skipSpaces = [&text] {
        while (!text.empty()
               && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
            text.remove_prefix(1);
    };
    for (int i = 0; i < count; ++i) {
        skipSpaces();
        T value {};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(double(value)))
            return false;
        values[i] = value;
        text.remove_prefix(size_t(end - text.data()));
    }
    skipSpaces();
    return text.empty();
}
} // namespace

DummyShape2D::DummyShape2D()
{
    Init(nullptr, BaseLine);
}

DummyShape2D::DummyShape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                           Transformer2D* node, int32_t kind, bool closed)
{
    Init(node, kind);
    CreateFromIndexedPoints(positions, codes, node, closed, false, true);
    UpdateChalkLines();
}

DummyShape2D::DummyShape2D(Transformer2D* node, Shape2D* source)
{
    const int32_t kind = ReferenceKindOf(source);
    if (kind == 0) {
        dummyKind = 0;
        return;
    }
    Init(node, kind);
    InitAsReferenceCopy(source);
    for (Point* point : points) {
        if (point) {
            pointPool.push_back(point);
            point->Unhighlight();
        }
    }
    for (Line* line : lines) {
        linePool.push_back(line);
        line->Unhighlight();
    }
}

DummyShape2D::DummyShape2D(Pattern* pattern, const std::vector<ParametricPoint>& run)
{
    Init(pattern, ChalkDrawing);
    if (run.size() < 2) {
        KT_ASSERT(run.size() >= 2);
        return;
    }
    std::vector<Vector2> positions;
    for (const ParametricPoint& p : run)
        positions.push_back(p.localPosition);
    std::vector<int> kinds(run.size(), CurvePoint);
    kinds.front() = LineEndPoint;
    kinds.back() = LineEndPoint;
    std::vector<Vector2> control;
    std::vector<int> controlKinds;
    BuildCurveFromPoints(positions, kinds, control, controlKinds, ColorAndStyle::MIN_DISTANCE_CHALK_DRAW_CURVE_POINT);
    // The ends become chalk points of their own; what lies between shapes the curve.
    const std::vector<Vector2> interior
        = control.size() > 2 ? std::vector<Vector2>(control.begin() + 1, control.end() - 1) : std::vector<Vector2> {};
    auto* first = new ParametricChalkPoint(run.front(), false, 0);
    auto* last = new ParametricChalkPoint(run.back(), false, 0);
    points.push_back(first);
    points.push_back(last);
    points.RenumberPoints();
    lines.push_back(new Line(first, last, interior, Line::CubicCurve, ElementTag {}, ElementTag {}));
    pointPool.push_back(first);
    pointPool.push_back(last);
    linePool.push_back(lines.front());
    lines.UpdateSamples();
    lines.UpdateParameters(GetWorldMatrix());
    UpdateBoundingBox(true);
    UpdateChalkLines();
    UpdateChalkLines();
    AnchorPointsOnMesh();
}

void DummyShape2D::Init(Transformer* node, int32_t kind)
{
    type = 31;
    name = QString::number(id);
    isDummy = true;
    renderFold = false;
    updateLevel = 0;
    reserved = 0;
    parent = node;
    dummyKind = kind;
    if (auto* pattern = dynamic_cast<Pattern*>(node))
        ownerPattern = pattern;
    ApplyKindColour();
}

void DummyShape2D::ApplyKindColour()
{
    copyRgb(colour, isHole ? ColorAndStyle::DartColor : ColorAndStyle::BaseLineColor);
    if (dummyKind == ChalkDrawing)
        copyRgb(colour, ColorAndStyle::CHALK_DRAWING_COLOR);
    else if (dummyKind == PatternReference || dummyKind == ShapeReference)
        copyRgb(colour, ColorAndStyle::REFERENCELINE_COLOR);
}

int32_t DummyShape2D::ReferenceKindOf(const Element* source)
{
    if (!source)
        return 0;
    if (source->type == 15)
        return PatternReference;
    if (source->type == 17)
        return ShapeReference;
    const auto* dummy = dynamic_cast<const DummyShape2D*>(source);
    if (dummy && (dummy->dummyKind == PatternReference || dummy->dummyKind == ShapeReference))
        return dummy->dummyKind;
    return 0;
}

void DummyShape2D::UpdateGeometry(bool alsoTwin)
{
    Shape2D::UpdateGeometry(alsoTwin);
    UpdateChalkLines();
}

int DummyShape2D::UpdateChalkLines()
{
    for (Line* line : lines) {
        if (line && line->curveType == Line::Straight && ownerPattern)
            line->RebuildChalkPoints(kChalkSpacing);
    }
    return int(lines.size());
}

void DummyShape2D::AnchorPointsOnMesh()
{
    const Matrix3 world = GetWorldMatrix();
    for (Point* point : points) {
        if (point)
            point->ApplyMatrix(world);
    }
    for (Line* line : lines) {
        if (!line)
            continue;
        if (line->curveType != Line::Straight) {
            for (Point* sample : line->samples) {
                if (sample)
                    sample->ApplyMatrix(world);
            }
        } else {
            for (ParametricChalkPoint& chalk : line->chalkPoints)
                chalk.ApplyMatrix(world);
        }
    }
}

void DummyShape2D::DrawOnMesh(const float rgb[3], float width) const
{
    glLoadName(id);
    glLineWidth(width);
    glColor3f(rgb[0], rgb[1], rgb[2]);
    glBegin(GL_LINES);
    const auto segment = [](const Point* a, const Point* b) {
        if (!a || !b || !a->IsOnMesh() || !b->IsOnMesh())
            return;
        const Vector3 p = a->GetPosition3D();
        const Vector3 q = b->GetPosition3D();
        glVertex3f(p.x, p.y, p.z);
        glVertex3f(q.x, q.y, q.z);
    };
    for (const Line* line : lines) {
        if (!line)
            continue;
        if (line->curveType == Line::Straight) {
            for (size_t i = 1; i < line->chalkPoints.size(); ++i)
                segment(&line->chalkPoints[i - 1], &line->chalkPoints[i]);
        } else {
            for (size_t i = 1; i < line->samples.size(); ++i)
                segment(line->samples[i - 1], line->samples[i]);
        }
    }
    glEnd();
}

bool DummyShape2D::Read(FILE* file, unsigned version, Pattern* owner, const QString& folder, int32_t bendingWingOffset)
{
    if (version >= kFirstBinaryVersion) {
        parent = owner;
        if (!ReadBinary(file, version, owner, folder, bendingWingOffset) || !ReadKindFields(file, version))
            return false;
        ApplyKindColour();
        isDummy = true;
        UpdateChalkLines();
        return true;
    }
    if (!ReadTextHeader(file, version) || !ReadTransform(file, int(version)))
        return false;
    PointList readPoints(true);
    if (!readPoints.Read(file, version, owner))
        return false;
    LineList readLines(true);
    if (!readLines.ReadBinary(file, version, readPoints, owner ? int32_t(owner->id) : 0))
        return false;
    isDummy = true;
    updateLevel = 0;
    for (Point* point : readPoints)
        AddOutlinePoint(point);
    for (Line* line : readLines)
        AddOutlineLine(line);
    readPoints.owns = false;
    readLines.owns = false;
    UpdateGeometry(true);
    return true;
}

bool DummyShape2D::ReadTextHeader(FILE* file, unsigned version)
{
    float readColour[3] = {};
    int32_t kind = 0;
    int32_t hole = 0;
    int32_t folded = 0;
    if (version <= 48 && !readLabelledLine(file, "Color:", readColour, 3))
        return false;
    if (version == 49 && !readLabelledLine(file, "DummyType:", &kind, 1))
        return false;
    if (!readLabelledLine(file, "IsHole:", &hole, 1))
        return false;
    if (version >= kFoldedFlagVersion && !readLabelledLine(file, "Folded:", &folded, 1))
        return false;
    if (version <= 48) {
        for (int i = 0; i < 3; ++i)
            colour[i] = readColour[i];
    } else {
        // The kind colour is taken before the hole flag of the record is known.
        dummyKind = kind;
        ApplyKindColour();
    }
    isHole = hole != 0;
    if (version >= kFoldedFlagVersion)
        renderFold = folded != 0;
    return true;
}

bool DummyShape2D::ReadKindFields(FILE* file, unsigned version)
{
    int32_t kind = 0;
    int32_t reservedValue = 0;
    if (!ReadI32(file, kind))
        return false;
    if (version >= kReservedVersion && !ReadI32(file, reservedValue))
        return false;
    dummyKind = kind;
    reserved = reservedValue;
    return true;
}

bool DummyShape2D::WriteKindFields(FILE* file) const
{
    const int32_t fields[2] = { dummyKind, 0 };
    return WriteValues(file, fields);
}

void DummyShape2D::DrawMarkerCross()
{
    if (!drawEnabled || dummyKind != Marker)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const Matrix3& m = localMatrix;
    const GLfloat local[16] = { m.m[0], m.m[1], 0.0f, 0.0f, m.m[3], m.m[4], 0.0f, 0.0f,
                                0.0f,   0.0f,   1.0f, 0.0f, m.m[6], m.m[7], 0.0f, 1.0f };
    glMultMatrixf(local);
    glColor3f(colour[0], colour[1], colour[2] + 0.3f);
    const Vector2 centre = TransformPoint2D(GetInverseWorldMatrix(), GetBoundingBoxCenter());
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glVertex2f(centre.x, centre.y + 2.5f);
    glVertex2f(centre.x, centre.y - 2.5f);
    glVertex2f(centre.x - 2.5f, centre.y);
    glVertex2f(centre.x + 2.5f, centre.y);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

void DummyShape2DList::RemoveDeleted()
{
    auto& shapes = static_cast<std::vector<DummyShape2D*>&>(*this);
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                                [](const DummyShape2D* shape) {
                                    return shape
                                        && (shape->lines.AreAllSelected()
                                            || (HasSelectedOutlinePart(*shape) && WouldOutlineCollapse(*shape)));
                                }),
                 shapes.end());
}

bool DummyShape2DList::WriteBinary(FILE* file) const
{
    const int32_t count = static_cast<int32_t>(size());
    if (!WriteI32(file, count))
        return false;
    for (DummyShape2D* shape : *this) {
        if (!shape || !shape->WriteBinary(file) || !shape->WriteKindFields(file))
            return false;
    }
    return true;
}

bool DummyShape2DList::Read(FILE* file, unsigned version, Pattern* owner, const QString& folder,
                            int32_t bendingWingOffset)
{
    int32_t count = 0;
    if (version >= kFirstBinaryVersion) {
        if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), kSmallestDummyBytes))
            return false;
    } else if (!ReadCountLine(file, "DummyShapeCount:", count) || count < 0 || !CountFits(file, uint64_t(count), 1)) {
        return false;
    }
    std::vector<std::unique_ptr<DummyShape2D>> read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = 0;
        if (version < kFirstBinaryVersion && !ReadCountLine(file, "DummyShape[", index))
            return false;
        auto shape = std::make_unique<DummyShape2D>();
        if (!shape->Read(file, version, owner, folder, bendingWingOffset)) {
            shape->parent = nullptr;
            return false;
        }
        read.push_back(std::move(shape));
    }
    for (auto& shape : read)
        push_back(shape.release());
    return true;
}

} // namespace Tessaly
