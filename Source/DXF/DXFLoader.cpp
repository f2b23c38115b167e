#include "DXF/DXFLoader.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "DXF/GradeRuleTable.h"

#include <QObject>
#include <QTextCodec>

#include <cmath>

namespace Tessaly {

QString DecodeDXFText(const QByteArray& bytes, const QByteArray& codePage)
{
    const QByteArray page = codePage.trimmed().toUpper();
    if (page.startsWith("ANSI_")) {
        const QByteArray number = page.mid(5);
        QTextCodec* codec = QTextCodec::codecForName("windows-" + number);
        if (!codec)
            codec = QTextCodec::codecForName("CP" + number);
        if (codec)
            return codec->toUnicode(bytes);
    }
    return QString::fromUtf8(bytes);
}

DXFLoader::DXFLoader(const DXFLoadOptions& options)
    : swapOutline(options.swapOutline)
    , scale(options.scale)
    , drawing(CreateDXFDrawing())
    , autoTrace(options.autoTrace)
    , filePath(options.path)
    , rotationAngle(options.rotation)
{
}

DXFLoader::~DXFLoader() = default;

float DXFLoader::ScaleForLengthUnit(int unit)
{
    switch (unit) {
    case 0: return 1000.0f;
    case 1: return 304.8f;
    case 2: return 25.4f;
    case 3: return 10.0f;
    default: return 1.0f;
    }
}

int32_t DXFLoader::Load()
{
    if (!drawing)
        return 0;
    for (const DXFBlockRecord& record : drawing->blocks) {
        if (record.id == 0)
            break;
        if (record.entities.records.empty())
            continue;
        DXFBlock block;
        block.blockName = DecodeDXFText(record.name, drawing->codePage);
        for (const DXFEntityRecord& entity : record.entities.records)
            if (entity.header.skip == 0)
                ReadBlockEntity(block, entity);
        AddBlock(block);
    }
    for (const DXFEntityRecord& entity : drawing->entities.records) {
        DXFBlock scratch;
        if (entity.header.skip == 0)
            ReadFileEntity(scratch, entity);
    }
    PrepareBlocks();
    return int32_t(pieces.size());
}

void DXFLoader::ReadBlockEntity(DXFBlock& block, const DXFEntityRecord& record)
{
    const DXFEntityData& d = record.data;
    switch (record.header.kind) {
    case DXFKindLine:
        AddLine(d.layerNumber, block, d.p[0][0], d.p[0][1], d.p[1][0], d.p[1][1]);
        break;
    case DXFKindPoint:
        AddPoint(block, d.p[0][0], d.p[0][1], d.layerNumber, d.angle);
        break;
    case DXFKindCircle:
        block.circles.push_back({ Scaled(d.p[0][0], d.p[0][1]), float(d.radius * scale) });
        break;
    case DXFKindText:
        ReadAnnotationText(block, DecodeDXFText(d.text, drawing->codePage).trimmed(), d.p[0][0], d.p[0][1]);
        break;
    case DXFKindPolyline:
        AddPolyline(block, d.vertices, d.flags, d.layerNumber, d.styleCode);
        break;
    default:
        break;
    }
}

void DXFLoader::ReadFileEntity(DXFBlock& block, const DXFEntityRecord& record)
{
    const DXFEntityData& d = record.data;
    switch (record.header.kind) {
    case DXFKindText:
        ReadAnnotationText(block, DecodeDXFText(d.text, drawing->codePage).trimmed(), d.p[0][0], d.p[0][1]);
        break;
    case DXFKindInsert:
        for (const DXFBlockRecord& target : drawing->blocks) {
            if (target.id == record.blockId) {
                PlaceInsert(DecodeDXFText(target.name, drawing->codePage), d.p[0][0], d.p[0][1], d.angle);
                break;
            }
        }
        break;
    case DXFKindPolyline:
        AddPolyline(block, d.vertices, d.flags, d.layerNumber, d.styleCode);
        break;
    default:
        break;
    }
}

void DXFLoader::AddLine(int32_t layer, DXFBlock& block, double x1, double y1, double x2, double y2)
{
    const Vector2 p1 = Scaled(x1, y1);
    const Vector2 p2 = Scaled(x2, y2);
    DXFPolyline line = MakeDXFPolyline({ p1, p2 }, false, 8, 0);
    if (layer == 7) {
        Vector2 up { 0.0f, 1.0f };
        Vector2 direction = p2 - p1;
        block.grainAngle = AngleBetween2D(up, direction);
        block.grainLineSegments.push_back(std::move(line));
    } else if (layer == 4 || (layer >= 80 && layer <= 83)) {
        block.notchLines.push_back(std::move(line));
    } else {
        block.internalPolylines.push_back(std::move(line));
    }
}

void DXFLoader::AddPoint(DXFBlock& block, double x, double y, int32_t layer, double angle)
{
    const Vector2 p = Scaled(x, y);
    if (layer == 3) {
        switch (currentPolylineLayer) {
        case 1: block.boundaryCurvePoints.push_back(p); break;
        case 8: block.internalCurvePoints.push_back(p); break;
        case 11: block.cutoutCurvePoints.push_back(p); break;
        case 14:
        case 84: block.sewCurvePoints.push_back(p); break;
        default: break;
        }
    } else if (layer == 4 || (layer >= 80 && layer <= 83)) {
        block.notches.push_back({ p, float(angle) });
    } else if (layer == 13) {
        block.drillHoles.push_back(p);
    }
}

void DXFLoader::AddPolyline(DXFBlock& block, const std::vector<DXFVertex>& vertices, int32_t flags, int32_t layer,
                            int32_t styleCode)
{
    currentPolylineLayer = layer;
    if (vertices.empty())
        return;
    std::vector<Vector2> points;
    points.reserve(vertices.size());
    for (const DXFVertex& v : vertices)
        points.push_back(Scaled(v.x, v.y));
    // Only bit 1 of the flags says closed; other bits describe the kind of polyline.
    DXFPolyline polyline = MakeDXFPolyline(std::move(points), (flags & 1) != 0, layer, styleCode);
    switch (layer) {
    case 1: block.boundaryPolylines.push_back(std::move(polyline)); break;
    case 8: block.internalPolylines.push_back(std::move(polyline)); break;
    case 11: block.cutoutPolylines.push_back(std::move(polyline)); break;
    case 14: block.sewPolylines.push_back(std::move(polyline)); break;
    case 84: block.boundaryCheckCurves.push_back(std::move(polyline)); break;
    case 85: block.internalCheckCurves.push_back(std::move(polyline)); break;
    case 86: block.cutoutCheckCurves.push_back(std::move(polyline)); break;
    case 87: block.sewCheckCurves.push_back(std::move(polyline)); break;
    default: block.otherPolylines.push_back(std::move(polyline)); break;
    }
}

namespace {

int32_t ReadInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void DXFLoader::ReadAnnotationText(DXFBlock& block, const QString& text, double x, double y)
{
    if (text.contains(QLatin1Char(':'))) {
        const QStringList parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            return;
        const QString& value = parts[1];
        auto has = [&](const char* key) { return text.contains(QLatin1String(key), Qt::CaseInsensitive); };
        if (has("PIECE NAME")) {
            block.pieceName = value.trimmed();
        } else if (has("SAMPLE SIZE")) {
            sampleSize = value.trimmed();
        } else if (has("SIZE")) {
            block.sizeName = value.trimmed();
        } else if (has("ANNOTATION")) {
            block.annotations.push_back({ value, Scaled(x, y) });
        } else if (has("AUTHOR")) {
            author = value;
            ownFile = value.contains(QLatin1String("Tessaly"), Qt::CaseInsensitive)
                || value.contains(QLatin1String("KIZ"), Qt::CaseInsensitive);
        } else if (has("VERSION")) {
            version = ReadInteger(value);
        } else if (has("QUANTITY")) {
            block.quantity = ReadInteger(value);
        } else if (has("CATEGORY")) {
            block.category = value;
        } else if (has("Grade Rule Table")) {
            gradeRuleTableName = value;
        }
        return;
    }
    if (text.contains(QLatin1Char('#'))) {
        const QStringList parts = text.split(QLatin1Char('#'), Qt::SkipEmptyParts);
        if (parts.size() == 1)
            block.gradeLabels.push_back({ ReadInteger(parts[0]), Scaled(x, y) });
    }
}

DXFPiece* DXFLoader::FindPiece(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (DXFPiece& piece : pieces)
        if (piece.name.compare(name, Qt::CaseInsensitive) == 0)
            return &piece;
    return nullptr;
}

void DXFLoader::AddBlock(const DXFBlock& block)
{
    DXFPiece* piece = FindPiece(block.pieceName);
    if (piece && piece->AcceptsBlock(block)) {
        piece->AddBlock(block);
        return;
    }
    DXFPiece fresh;
    fresh.AddBlock(block);
    pieces.push_back(std::move(fresh));
}

void DXFLoader::PlaceInsert(const QString& name, double x, double y, double rotation)
{
    hasInserts = true;
    for (DXFPiece& piece : pieces) {
        for (DXFBlock& block : piece.blocks) {
            if (block.blockName.compare(name, Qt::CaseInsensitive) == 0) {
                block.insertPosition = Scaled(x, y);
                block.insertRawPosition = { float(x), float(y) };
                block.insertRotation = float(rotation);
                return;
            }
        }
    }
}

void DXFLoader::PrepareBlocks()
{
    for (DXFPiece& piece : pieces)
        piece.PrepareBlocks(ownFile && version == 0, swapOutline);
}

void DXFLoader::ApplySizes(const GradeRuleTable* table)
{
    for (DXFPiece& piece : pieces) {
        if (table)
            piece.ApplyGradeRules(*table, scale);
        else
            piece.SelectSampleSize(sampleSize);
    }
}

void DXFLoader::FinalizePieces()
{
    for (DXFPiece& piece : pieces)
        piece.Finalize();
}

bool DXFLoader::HasNoOutline() const
{
    for (const DXFPiece& piece : pieces)
        for (const DXFBlock& block : piece.blocks)
            if (!block.outline.points.empty())
                return false;
    return true;
}

bool DXFLoader::UsesInsertPositions() const
{
    if (!hasInserts)
        return false;
    int count = 0;
    for (const DXFPiece& piece : pieces) {
        for (size_t i = 1; i < piece.blocks.size(); ++i) {
            if (Length(piece.blocks[i].insertPosition) < 0.00001f && ++count > 3)
                return false;
        }
    }
    return true;
}

float DXFLoader::GetTotalOutlineArea() const
{
    float total = 0.0f;
    for (const DXFPiece& piece : pieces) {
        if (piece.blocks.empty())
            continue;
        Vector2 minimum, maximum;
        DXFPolylineBounds(piece.blocks.back().outline.points, minimum, maximum);
        total += (maximum.x - minimum.x) * (maximum.y - minimum.y);
    }
    return total;
}

std::unique_ptr<DXFLoader> LoadGarmentDXF(const DXFLoadOptions& options, bool showMessage)
{
    auto loader = std::make_unique<DXFLoader>(options);
    loader->author.clear();
    if (!LoadDXFFile(loader->drawing.get(), options.path.toLocal8Bit())) {
        if (showMessage)
            ShowMessageBox(QObject::tr("Failed to load DXF file."));
        return nullptr;
    }
    loader->Load();
    return loader;
}

} // namespace Tessaly
