#include "DXF/DXFWriter.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Common/AppInfo.h"
#include "Common/SaveFile.h"
#include "Common/VectorMath.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Memo.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/Shape2D.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

namespace Tessaly {

namespace {

// Group writer: "  <code>\r\n<value>\r\n", reals with six decimals whatever the locale.
class GroupStream
{
public:
    void Text(int code, const QByteArray& value)
    {
        bytes += "  " + QByteArray::number(code) + "\r\n" + value + "\r\n";
    }
    void Text(int code, const QString& value) { Text(code, value.toLocal8Bit()); }
    void Text(int code, const char* value) { Text(code, QByteArray(value)); }
    void Int(int code, int64_t value) { Text(code, QByteArray::number(qlonglong(value))); }
    void Real(int code, double value) { Text(code, QByteArray::number(value, 'f', 6)); }
    void Point(int layer, const Vector2& p)
    {
        Text(0, "POINT");
        Int(8, layer);
        Real(10, p.x);
        Real(20, p.y);
    }
    QByteArray bytes;
};

Vector2 Map(const Matrix3& world, const Vector2& origin, const Vector2& p)
{
    return TransformPoint2D(world, p) - origin;
}

Vector2 PositionAt(const Point* point, int32_t sizeIndex)
{
    return point ? point->GetPositionForSize(sizeIndex) : Vector2 {};
}

bool IsSkippedKind(const Pattern* pattern)
{
    const int32_t kind = PatternList::GetPatternKind(pattern);
    return kind == 2 || kind == 3;
}

void EmitPolyline(GroupStream& out, int layer, const std::vector<Vector2>& points, bool closed, int styleCode)
{
    out.Text(0, "POLYLINE");
    out.Int(8, layer);
    out.Int(66, 1);
    out.Int(70, closed ? 1 : 0);
    out.Int(250, styleCode);
    for (const Vector2& p : points) {
        out.Text(0, "VERTEX");
        out.Int(8, layer);
        out.Real(10, p.x);
        out.Real(20, p.y);
    }
    out.Text(0, "SEQEND");
}

void EmitBlockText(GroupStream& out, const Vector2& at, const QString& text)
{
    out.Text(0, "TEXT");
    out.Int(8, 1);
    out.Real(10, at.x);
    out.Real(20, at.y);
    out.Real(40, 8.0);
    out.Text(1, text);
}

void EmitFileText(GroupStream& out, const QString& text)
{
    out.Text(0, "TEXT");
    out.Int(8, 1);
    out.Real(10, 0.0);
    out.Real(20, 0.0);
    out.Real(40, 0.25);
    out.Real(50, 0.0);
    out.Text(1, text);
    out.Text(7, "STANDARD");
}

void EmitShape(GroupStream& out, const DXFWriterShape& shape, int styleCode)
{
    EmitPolyline(out, shape.layer, shape.points, !shape.open, styleCode);
    for (const Vector2& p : shape.turnPoints)
        out.Point(2, p);
    for (const Vector2& p : shape.curvePoints)
        out.Point(3, p);
}

} // namespace

DXFWriter::DXFWriter(const DXFExportOptions& exportOptions, PatternEditor* patternEditor)
    : options(exportOptions)
    , editor(patternEditor)
{
}

void DXFWriter::CollectLine(DXFWriterShape& shape, const Line& line, const Matrix3& world, const Vector2& origin,
                            int32_t s) const
{
    auto map = [&](const Vector2& p) { return Map(world, origin, p); };
    auto samples = [&]() {
        const size_t n = line.samples.size();
        if (n < 2)
            return;
        for (size_t i = 0; i + 1 < n; ++i)
            shape.points.push_back(map(line.samples[i]->position));
        for (size_t i = 1; i + 1 < n; ++i)
            shape.curvePoints.push_back(map(line.samples[i]->position));
    };
    switch (line.curveType) {
    case Line::Straight:
        shape.points.push_back(map(PositionAt(line.startPoint, s)));
        for (const Point* p : line.curvePoints)
            shape.points.push_back(map(PositionAt(p, s)));
        break;
    case Line::Quadratic:
    case Line::CubicBezier:
        samples();
        break;
    case Line::CubicCurve:
        if (options.convertCurves || options.format == 0) {
            samples();
        } else {
            shape.points.push_back(map(PositionAt(line.startPoint, s)));
            for (const Point* p : line.curvePoints) {
                shape.points.push_back(map(PositionAt(p, s)));
                shape.curvePoints.push_back(map(PositionAt(p, s)));
            }
        }
        break;
    default:
        break;
    }
    shape.turnPoints.push_back(map(PositionAt(line.startPoint, s)));
}

void DXFWriter::CollectCheckLine(DXFWriterShape& shape, const Line& line, const Matrix3& world, const Vector2& origin,
                                 int32_t s) const
{
    auto map = [&](const Vector2& p) { return Map(world, origin, p); };
    if (line.curveType == Line::Straight) {
        shape.checkPoints.push_back(map(PositionAt(line.startPoint, s)));
        for (const Point* p : line.curvePoints)
            shape.checkPoints.push_back(map(PositionAt(p, s)));
        return;
    }
    const size_t n = line.samples.size();
    if (n < 2)
        return;
    for (size_t i = 0; i + 1 < n; ++i)
        shape.checkPoints.push_back(map(line.samples[i]->position));
    for (size_t i = 1; i + 1 < n; ++i)
        shape.checkCurvePoints.push_back(map(line.samples[i]->position));
}

void DXFWriter::CollectShape(DXFWriterShape& record, const Shape2D& shape, const Matrix3& world, const Vector2& origin,
                             int32_t s) const
{
    if (shape.lines.empty())
        return;
    for (const Line* line : shape.lines) {
        if (!line)
            continue;
        CollectLine(record, *line, world, origin, s);
        if (options.format != 0)
            CollectCheckLine(record, *line, world, origin, s);
    }
    const Line* first = shape.lines.front();
    const Line* last = shape.lines.back();
    if (!first || !last)
        return;
    if (first->startPoint == last->endPoint) {
        record.points.push_back(Map(world, origin, PositionAt(first->startPoint, s)));
        record.open = false;
    } else {
        record.points.push_back(Map(world, origin, PositionAt(last->endPoint, s)));
        record.open = true;
    }
}

void DXFWriter::CollectNotches(DXFWriterShape& shape, const Line& line, const Matrix3& world, const Vector2& origin) const
{
    float previousAngle = 0.0f;
    for (const Notch& notch : line.notches) {
        const float t = notch.parameter;
        const Vector2 p = line.GetPointAtParameter(t);
        Vector2 r;
        line.GetDirectionReferencePoint(t, r);
        // The direction is taken in the editor's frame, so a rotated piece keeps its notches across the outline.
        Vector2 d = TransformPoint2D(world, p) - TransformPoint2D(world, r);
        const float length = Length(d);
        const Vector2 u = length > 1e-5f ? d / length : Vector2 { 1.0f, 0.0f };
        const float angle = Angle2D(-u.y, u.x);
        const Vector2 at = Map(world, origin, p);
        shape.notches.emplace_back(at.x, at.y, angle);
        previousAngle = angle;
    }
    (void)previousAngle;
}

void DXFWriter::BuildPieceBlock(std::vector<DXFWriterBlock>& blocks, std::set<QString>& usedNames, Pattern& pattern,
                                int32_t s, const QString& sizeName)
{
    DXFWriterBlock block;
    block.pattern = &pattern;
    block.pieceName = pattern.pieceName.isEmpty() ? pattern.GetName() : pattern.pieceName;
    QString name = QStringLiteral("%1_%2").arg(pattern.GetName(), sizeName).trimmed();
    // A second piece of the same name is told apart by its id; the piece itself keeps its name.
    if (usedNames.count(name))
        name = (name + QStringLiteral("_") + QString::number(pattern.id)).trimmed();
    usedNames.insert(name);
    block.blockName = name;
    block.sizeName = sizeName;

    pattern.UpdateBoundingBox(true);
    const BoundingRectangle& box = pattern.boundingRectangle;
    const Vector2 origin { box.minX, box.minY };
    const Matrix3 world = pattern.GetWorldMatrix();
    block.layer = options.swapOutline ? 14 : 1;
    for (const Line* line : pattern.lines) {
        if (!line)
            continue;
        CollectLine(block, *line, world, origin, s);
        if (options.format != 0)
            CollectCheckLine(block, *line, world, origin, s);
    }
    for (const Line* line : pattern.lines)
        if (line)
            CollectNotches(block, *line, world, origin);

    for (DummyShape2D* dummy : pattern.dummyShapes) {
        if (!dummy || dummy->dummyKind != DummyShape2D::Marker)
            continue;
        dummy->UpdateBoundingBox(false);
        const BoundingRectangle& b = dummy->boundingRectangle;
        block.drillHoles.push_back(Vector2 { (b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f } - origin);
    }
    auto addShape = [&](Shape2D* shape) {
        DXFWriterShape record;
        const Matrix3 shapeWorld = Multiply(world, shape->localMatrix);
        CollectShape(record, *shape, shapeWorld, origin, s);
        if (record.points.empty())
            return;
        record.layer = 8;
        if (shape->isDummy) {
            block.dummyShapes.push_back(std::move(record));
        } else {
            record.layer = shape->isHole ? 11 : 8;
            block.shapes.push_back(std::move(record));
        }
    };
    for (Shape2D* shape : pattern.internalShapes)
        if (shape)
            addShape(shape);
    for (PrintTexture* print : pattern.printTextures)
        if (print && !dynamic_cast<ButtonHole*>(print))
            addShape(print);
    for (DummyShape2D* dummy : pattern.dummyShapes)
        if (dummy && dummy->dummyKind != 2 && dummy->dummyKind != DummyShape2D::Marker)
            addShape(dummy);

    if (options.boundingBox == 2) {
        DXFWriterShape record;
        const Matrix3 inverse = pattern.GetInverseWorldMatrix();
        const Vector2 p = TransformPoint2D(inverse, Vector2 { box.minX - 5.0f, box.minY - 5.0f });
        const Vector2 q = TransformPoint2D(inverse, Vector2 { box.maxX + 5.0f, box.maxY + 5.0f });
        for (const Vector2& corner : { p, Vector2 { q.x, p.y }, q, Vector2 { p.x, q.y } }) {
            record.points.push_back(Map(world, origin, corner));
            record.turnPoints.push_back(Map(world, origin, corner));
        }
        record.open = false;
        block.shapes.push_back(std::move(record));
    }

    // The grain arrow through the box centre, 0.8 of the box height long, turned by the grain angle
    // and the piece's rotation; angle 0 points along +y.
    const Vector2 centre { (box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f };
    const float half = 0.4f * (box.maxY - box.minY);
    const float a = (pattern.GetGrainDirection() + pattern.GetWorldRotation()) * 3.14159265358979f / 180.0f;
    Vector2 direction { -std::sin(a), std::cos(a) };
    if (pattern.grainLine.mirrored)
        direction.x = -direction.x;
    block.grainLine = { centre - direction * half - origin, centre + direction * half - origin };
    for (const Memo* memo : pattern.memos)
        if (memo)
            block.annotations.emplace_back(memo->text, memo->GetWorldPosition() - origin);
    block.insertPoint = origin;
    blocks.push_back(std::move(block));
}

void DXFWriter::BuildBoundingBoxBlock(std::vector<DXFWriterBlock>& blocks)
{
    std::set<QString> taken;
    for (Pattern* pattern : editor->patterns)
        if (pattern)
            taken.insert(pattern->GetName());
    QString name = QStringLiteral("BoundingBox");
    // A bounded search: the first free number wins.
    for (int n = 0; taken.count(name); ++n)
        name = QStringLiteral("BoundingBox_%1").arg(n);
    DXFWriterBlock block;
    block.blockName = block.pieceName = name;
    block.layer = options.swapOutline ? 14 : 1;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool any = false;
    for (Pattern* pattern : editor->patterns) {
        if (!pattern || IsSkippedKind(pattern))
            continue;
        pattern->UpdateBoundingBox(true);
        const BoundingRectangle& b = pattern->boundingRectangle;
        if (!any) {
            minX = b.minX, minY = b.minY, maxX = b.maxX, maxY = b.maxY;
            any = true;
        } else {
            minX = std::min(minX, b.minX), minY = std::min(minY, b.minY);
            maxX = std::max(maxX, b.maxX), maxY = std::max(maxY, b.maxY);
        }
    }
    const Vector2 low { minX - 15.0f, minY - 15.0f };
    const Vector2 high { maxX + 15.0f, maxY + 15.0f };
    for (const Vector2& corner : { low, Vector2 { high.x, low.y }, high, Vector2 { low.x, high.y } }) {
        block.points.push_back(corner - low);
        block.turnPoints.push_back(corner - low);
    }
    block.open = false;
    block.insertPoint = low;
    blocks.push_back(std::move(block));
}

QByteArray DXFWriter::Build(const QString& path)
{
    if (!editor || editor->patterns.empty())
        return {};
    std::vector<DXFWriterBlock> blocks;
    std::set<QString> usedNames;
    if (options.boundingBox == 1)
        BuildBoundingBoxBlock(blocks);
    const std::vector<QString> sizes = editor->patterns.sizeNames;
    const int32_t current = editor->patterns.currentSizeIndex;
    const bool graded = !sizes.empty() && !options.withoutGrading;
    QString oneName = QStringLiteral("M");
    int32_t oneIndex = 0;
    if (!graded && !sizes.empty() && current >= 0 && size_t(current) < sizes.size()) {
        oneName = sizes[size_t(current)];
        oneIndex = current;
    }
    for (Pattern* pattern : editor->patterns) {
        if (!pattern || IsSkippedKind(pattern))
            continue;
        pattern->UpdateBoundingBox(true);
        if (graded) {
            for (size_t j = 0; j < sizes.size(); ++j) {
                pattern->SetSizeIndex(int32_t(j));
                BuildPieceBlock(blocks, usedNames, *pattern, int32_t(j), sizes[j]);
            }
            pattern->SetSizeIndex(current);
            pattern->UpdateBoundingBox(true);
        } else {
            BuildPieceBlock(blocks, usedNames, *pattern, oneIndex, oneName);
        }
    }
    return EmitFile(path, blocks);
}

QByteArray DXFWriter::EmitFile(const QString& path, const std::vector<DXFWriterBlock>& blocks) const
{
    GroupStream out;
    out.Text(0, "SECTION");
    out.Text(2, "HEADER");
    out.Text(9, "$ACADVER");
    out.Text(1, "AC1006");
    out.Text(9, "$INSBASE");
    out.Real(10, 0.0);
    out.Real(20, 0.0);
    out.Real(30, 0.0);
    out.Text(9, "$EXTMIN");
    out.Real(10, 0.0);
    out.Real(20, 0.0);
    out.Text(9, "$EXTMAX");
    out.Real(10, 1000.0);
    out.Real(20, 1000.0);
    out.Text(0, "ENDSEC");
    out.Text(0, "SECTION");
    out.Text(2, "BLOCKS");
    for (const DXFWriterBlock& block : blocks) {
        out.Text(0, "BLOCK");
        out.Int(8, 0);
        out.Text(2, block.blockName);
        out.Int(70, 64);
        out.Int(10, 0);
        out.Int(20, 0);
        EmitPolyline(out, block.layer, block.points, true, 2);
        for (const Vector2& p : block.turnPoints)
            out.Point(2, p);
        for (const Vector2& p : block.curvePoints)
            out.Point(3, p);
        for (const auto& [x, y, angle] : block.notches) {
            out.Point(4, { x, y });
            out.Real(50, angle);
        }
        for (const Vector2& p : block.drillHoles)
            out.Point(13, p);
        if (block.grainLine.size() >= 2) {
            out.Text(0, "LINE");
            out.Int(8, 7);
            out.Real(10, block.grainLine[0].x);
            out.Real(20, block.grainLine[0].y);
            out.Real(11, block.grainLine[1].x);
            out.Real(21, block.grainLine[1].y);
        }
        if (options.format != 0) {
            EmitPolyline(out, 84, block.checkPoints, true, 2);
            for (const Vector2& p : block.turnPoints)
                out.Point(2, p);
            for (const Vector2& p : block.checkCurvePoints)
                out.Point(3, p);
        }
        for (const DXFWriterShape& shape : block.shapes)
            EmitShape(out, shape, 1);
        for (const DXFWriterShape& shape : block.dummyShapes)
            EmitShape(out, shape, 0);
        const Vector2 anchor = block.pattern ? Vector2 {} : block.insertPoint;
        EmitBlockText(out, anchor - Vector2 { 0.0f, 20.0f }, QStringLiteral("PIECE NAME: ") + block.pieceName);
        EmitBlockText(out, anchor - Vector2 { 0.0f, 30.0f }, QStringLiteral("SIZE: ") + block.sizeName);
        for (const auto& [text, at] : block.annotations)
            EmitBlockText(out, at, QStringLiteral("ANNOTATION: ") + text);
        const int32_t quantity = block.pattern && block.pattern->quantity > 0 ? block.pattern->quantity : 1;
        EmitBlockText(out, anchor - Vector2 { 0.0f, 40.0f }, QStringLiteral("QUANTITY: %1").arg(quantity));
        if (block.pattern && !block.pattern->category.isEmpty())
            EmitBlockText(out, anchor - Vector2 { 0.0f, 50.0f }, QStringLiteral("CATEGORY: ") + block.pattern->category);
        out.Text(0, "ENDBLK");
    }
    out.Text(0, "ENDSEC");
    out.Text(0, "SECTION");
    out.Text(2, "ENTITIES");
    const QDateTime now = QDateTime::currentDateTime();
    const AppInfo& info = AppInfo::Instance();
    QString base = QFileInfo(path).fileName();
    base = base.left(base.indexOf(QLatin1Char('.')) < 0 ? base.size() : base.indexOf(QLatin1Char('.')));
    EmitFileText(out, QStringLiteral("STYLE NAME: %1").arg(base));
    EmitFileText(out, QStringLiteral("CREATION DATE: ") + now.toString(QStringLiteral("dd-MM-yyyy")));
    EmitFileText(out, QStringLiteral("CREATION TIME: ") + now.toString(QStringLiteral("hh:mm")));
    EmitFileText(out, QStringLiteral("AUTHOR: Kizline Inc."));
    EmitFileText(out, QStringLiteral("PRODUCT: ") + info.GetProductName() + QStringLiteral(" ")
                          + QStringLiteral("%1.%2.%3").arg(info.majorVersion).arg(info.minorVersion).arg(info.patchVersion));
    EmitFileText(out, QStringLiteral("VERSION: 2"));
    EmitFileText(out, QStringLiteral("SAMPLE SIZE: M"));
    EmitFileText(out, QStringLiteral("UNITS: METRIC"));
    for (const DXFWriterBlock& block : blocks) {
        out.Text(0, "INSERT");
        out.Int(8, 1);
        out.Text(2, block.blockName);
        out.Real(10, block.insertPoint.x);
        out.Real(20, block.insertPoint.y);
    }
    out.Text(0, "ENDSEC");
    out.Text(0, "EOF");
    return out.bytes;
}

bool DXFWriter::Write(const QString& path)
{
    const QByteArray bytes = Build(path);
    if (bytes.isEmpty())
        return false;
    return SaveFileContents(path, bytes);
}

bool ExportDXF(PatternEditor* editor, const QString& path, const DXFExportOptions& options)
{
    DXFWriter writer(options, editor);
    return writer.Write(path);
}

} // namespace Tessaly
