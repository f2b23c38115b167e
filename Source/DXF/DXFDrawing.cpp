#include "DXF/DXFDrawing.h"

#include "Common/KTMessage.h"

#include <QFile>
#include <QObject>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace Tessaly {

// The whole file is held in memory; a file position is an index into it. The mark is the position a
// record loop goes back to when the group that ended a record must be read again.
struct DXFReader
{
    QByteArray bytes;
    int64_t cursor = 0;
    int64_t mark = 0;
    int32_t section = DXFNoSection;
    int32_t table = DXFNoTable;
    bool insideBlock = false;
    // The group most recently read by a record loop; shared by the entity readers.
    int32_t code = 0;
    QByteArray value;
    int64_t Size() const { return bytes.size(); }
};

namespace {

std::atomic<int> g_blockRenameCounter { 0 };

// One line: LF, CR and CR LF each end it. False when the file had ended before the first byte.
bool ReadLine(DXFReader& r, QByteArray& out, int limit)
{
    out.clear();
    if (r.cursor >= r.Size())
        return false;
    const char* data = r.bytes.constData();
    while (r.cursor < r.Size()) {
        const char c = data[r.cursor++];
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (r.cursor < r.Size() && data[r.cursor] == '\n')
                ++r.cursor;
            return true;
        }
        if (out.size() < limit)
            out.append(c);
    }
    return true;
}

const char* SkipBlanks(const char* s)
{
    while (*s == ' ' || *s == '\t')
        ++s;
    return s;
}

int32_t ParseInt(const QByteArray& text)
{
    const QByteArray copy = text; // zero-terminated
    return int32_t(std::strtol(SkipBlanks(copy.constData()), nullptr, 10));
}

// Decimal reals in the C form whatever the locale; text that is no number reads as 0.
double ParseReal(const QByteArray& text)
{
    const char* s = SkipBlanks(text.constData());
    const char* end = text.constData() + text.size();
    if (s < end && *s == '+')
        ++s;
    double value = 0.0;
    const auto result = std::from_chars(s, end, value);
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

// Code line then value line. False at the end of the file.
bool ReadGroup(DXFReader& r, int32_t& code, QByteArray& value)
{
    QByteArray codeLine;
    if (!ReadLine(r, codeLine, kDXFCodeLimit))
        return false;
    code = ParseInt(codeLine);
    ReadLine(r, value, kDXFValueLimit);
    return true;
}

// A group inside a record loop: a blank code line keeps the previous group. False at the end of the file.
bool ReadRecordGroup(DXFReader& r)
{
    QByteArray codeLine;
    if (!ReadLine(r, codeLine, kDXFCodeLimit))
        return false;
    if (!codeLine.isEmpty()) {
        r.code = ParseInt(codeLine);
        ReadLine(r, r.value, kDXFValueLimit);
    }
    return true;
}

QByteArray Name(const QByteArray& value)
{
    return value.left(kDXFNameLimit);
}

int16_t ToShort(int32_t v)
{
    return int16_t(v);
}

bool IsCode0(const DXFReader& r, const char* value)
{
    return r.code == 0 && r.value == value;
}

// Reads groups of the current record until a group of code 0; calls store for every other group.
// The reader is left at the start of that group (the mark). False when the file ended.
template<typename Store>
bool ReadRecordGroups(DXFReader& r, Store store)
{
    for (;;) {
        r.mark = r.cursor;
        if (!ReadRecordGroup(r))
            return false;
        if (r.code == 0)
            return true;
        store(r.code, r.value);
    }
}

void ReadCommonGroup(DXFEntityCommon& common, int32_t code, const QByteArray& value)
{
    switch (code) {
    case 6: common.lineTypeName = Name(value); break;
    case 8: common.layerName = Name(value); break;
    case 39: common.thickness = ParseReal(value); break;
    case 48: common.lineTypeScale = ParseReal(value); break;
    case 62: common.colour = ToShort(ParseInt(value)); break;
    default: break;
    }
}

void SetCoordinate(double p[3], int axis, const QByteArray& value)
{
    p[axis] = ParseReal(value);
}

// Groups 10-13, 20-23, 30-33 into the four points.
bool ReadPointGroup(DXFEntityData& d, int32_t code, const QByteArray& value)
{
    if (code >= 10 && code <= 13) {
        SetCoordinate(d.p[code - 10], 0, value);
        return true;
    }
    if (code >= 20 && code <= 23) {
        SetCoordinate(d.p[code - 20], 1, value);
        return true;
    }
    if (code >= 30 && code <= 33) {
        SetCoordinate(d.p[code - 30], 2, value);
        return true;
    }
    return false;
}

// LINE, POINT, CIRCLE, ELLIPSE, TEXT, ARC, SOLID, INSERT, DIMENSION: the record's groups up to the
// next code 0, which stays the current group.
void ReadSimpleEntity(DXFReader& r, DXFEntityCommon& common, DXFEntityData& d, int16_t kind)
{
    common.kind = kind;
    d = DXFEntityData();
    r.mark = r.cursor;
    if (!ReadRecordGroup(r))
        return;
    while (r.code != 0) {
        const int32_t code = r.code;
        const QByteArray& value = r.value;
        ReadCommonGroup(common, code, value);
        if (code == 8 && (kind == DXFKindLine || kind == DXFKindPoint))
            d.layerNumber = ToShort(ParseInt(value));
        switch (kind) {
        case DXFKindLine:
        case DXFKindSolid:
            ReadPointGroup(d, code, value);
            break;
        case DXFKindPoint:
            if (!ReadPointGroup(d, code, value) && code == 50)
                d.angle = ParseReal(value);
            break;
        case DXFKindCircle:
            if (!ReadPointGroup(d, code, value) && code == 40)
                d.radius = ParseReal(value);
            break;
        case DXFKindEllipse:
            if (!ReadPointGroup(d, code, value) && code == 40)
                d.radius = ParseReal(value);
            break;
        case DXFKindArc:
            if (ReadPointGroup(d, code, value))
                break;
            if (code == 40)
                d.radius = ParseReal(value);
            else if (code == 50)
                d.angle = ParseReal(value);
            else if (code == 51)
                d.endAngle = ParseReal(value);
            break;
        case DXFKindText:
            if (ReadPointGroup(d, code, value))
                break;
            if (code == 40)
                d.height = ParseReal(value);
            else if (code == 50)
                d.angle = ParseReal(value);
            else if (code == 41)
                d.widthFactor = ParseReal(value);
            else if (code == 72)
                d.justification = int16_t((d.justification & 0xff00) | (ParseInt(value) & 0xff));
            else if (code == 73)
                d.justification = int16_t((d.justification & 0x00ff) | ((ParseInt(value) & 0xff) << 8));
            else if (code == 7)
                d.name = Name(value);
            else if (code == 1)
                d.text = value.left(kDXFValueLimit);
            break;
        case DXFKindInsert:
            if (ReadPointGroup(d, code, value))
                break;
            if (code >= 41 && code <= 43)
                d.scale[code - 41] = ParseReal(value);
            else if (code == 50)
                d.angle = ParseReal(value);
            else if (code == 2)
                d.name = Name(value);
            break;
        case DXFKindDimension:
            if (code == 2)
                d.name = value.left(15);
            else if (code == 1)
                d.text = value.left(1023);
            break;
        default:
            break;
        }
        r.mark = r.cursor;
        if (!ReadRecordGroup(r))
            return;
    }
}

// POLYLINE with its VERTEX records up to the first group that is not 0/VERTEX (normally SEQEND).
// Vertices that name no layer leave the polyline on its own layer.
void ReadPolyline(DXFReader& r, DXFEntityCommon& common, DXFEntityData& d)
{
    common.kind = DXFKindPolyline;
    d = DXFEntityData();
    r.mark = r.cursor;
    if (!ReadRecordGroup(r))
        return;
    while (r.code != 0) {
        ReadCommonGroup(common, r.code, r.value);
        if (r.code == 70)
            d.flags = ToShort(ParseInt(r.value));
        else if (r.code == 250)
            d.styleCode = ToShort(ParseInt(r.value));
        r.mark = r.cursor;
        if (!ReadRecordGroup(r))
            break;
    }
    bool vertexLayer = false;
    int16_t layer = 0;
    while (IsCode0(r, "VERTEX")) {
        DXFVertex v;
        const bool more = ReadRecordGroups(r, [&](int32_t code, const QByteArray& value) {
            switch (code) {
            case 8:
                layer = ToShort(ParseInt(value));
                vertexLayer = true;
                break;
            case 10: v.x = ParseReal(value); break;
            case 20: v.y = ParseReal(value); break;
            case 30: v.z = ParseReal(value); break;
            case 42: v.bulge = ParseReal(value); break;
            default: break;
            }
        });
        d.vertices.push_back(v);
        if (!more)
            break;
    }
    d.layerNumber = vertexLayer ? layer : ToShort(ParseInt(common.layerName));
}

// LWPOLYLINE and SPLINE: a point per 10/20 pair; the layer and the closed bit are kept.
void ReadPointList(DXFReader& r, DXFEntityCommon& common, DXFEntityData& d)
{
    common.kind = DXFKindPolyline;
    d = DXFEntityData();
    double pendingX = 0.0;
    ReadRecordGroups(r, [&](int32_t code, const QByteArray& value) {
        ReadCommonGroup(common, code, value);
        if (code == 10) {
            pendingX = ParseReal(value);
        } else if (code == 20) {
            d.vertices.push_back({ pendingX, ParseReal(value), 0.0, 0.0 });
        } else if (code == 70) {
            d.flags = ToShort(ParseInt(value) & 1);
        }
    });
    d.layerNumber = ToShort(ParseInt(common.layerName));
}

bool DispatchEntity(DXFReader& r, DXFEntityCommon& common, DXFEntityData& d)
{
    static const struct
    {
        const char* name;
        int16_t kind;
    } kSimple[] = { { "LINE", DXFKindLine },   { "POINT", DXFKindPoint }, { "CIRCLE", DXFKindCircle }, { "ELLIPSE", DXFKindEllipse },
                    { "TEXT", DXFKindText },   { "ARC", DXFKindArc },     { "SOLID", DXFKindSolid },   { "INSERT", DXFKindInsert },
                    { "DIMENSION", DXFKindDimension } };
    for (const auto& entry : kSimple) {
        if (r.value == entry.name) {
            ReadSimpleEntity(r, common, d, entry.kind);
            return true;
        }
    }
    if (r.value == "POLYLINE") {
        ReadPolyline(r, common, d);
        return true;
    }
    if (r.value == "LWPOLYLINE" || r.value == "SPLINE") {
        ReadPointList(r, common, d);
        return true;
    }
    return false;
}

// After the 0/ENDBLK of a block: the next group decides whether the section ends too.
void CloseBlock(DXFReader& r)
{
    r.insideBlock = false;
    for (;;) {
        r.mark = r.cursor;
        if (!ReadRecordGroup(r))
            return;
        if (r.code == 0)
            break;
    }
    if (r.value == "ENDSEC")
        r.section = DXFNoSection;
    else
        RewindDXFReader(r);
}

} // namespace

std::unique_ptr<DXFReader> OpenDXFReaderFromBytes(const QByteArray& bytes)
{
    auto reader = std::make_unique<DXFReader>();
    reader->bytes = bytes;
    return reader;
}

std::unique_ptr<DXFReader> OpenDXFReader(const QByteArray& path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    if (file.size() > kDXFMaxFileSize)
        return nullptr;
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return nullptr;
    return OpenDXFReaderFromBytes(bytes);
}

int32_t GetDXFSection(const DXFReader* reader)
{
    return reader ? reader->section : DXFNoSection;
}

bool RewindDXFReader(DXFReader& reader)
{
    reader.cursor = reader.mark;
    return true;
}

bool SeekDXFGroup(DXFReader& r, const char* name)
{
    const int64_t start = r.cursor;
    int32_t code = 0;
    QByteArray value;
    while (r.cursor < r.Size()) {
        if (!ReadGroup(r, code, value))
            break;
        if (code == 0 && value == name)
            return true;
    }
    r.cursor = start;
    r.mark = start;
    return false;
}

int32_t NextDXFSection(DXFReader& r)
{
    r.section = DXFNoSection;
    r.table = DXFNoTable;
    if (!SeekDXFGroup(r, "SECTION"))
        return DXFNoSection;
    if (r.cursor < r.Size()) {
        QByteArray codeLine;
        QByteArray name;
        ReadLine(r, codeLine, kDXFCodeLimit);
        ReadLine(r, name, kDXFCodeLimit);
        if (name == "HEADER")
            r.section = DXFHeaderSection;
        else if (name == "TABLES")
            r.section = DXFTablesSection;
        else if (name == "BLOCKS")
            r.section = DXFBlocksSection;
        else if (name == "ENTITIES")
            r.section = DXFEntitiesSection;
        else
            r.section = DXFOtherSection;
    }
    return r.section;
}

bool NextDXFEntity(DXFReader& r, DXFEntityCommon& common, DXFEntityData& d)
{
    if (!(r.section == DXFEntitiesSection || (r.section == DXFBlocksSection && r.insideBlock)))
        return false;
    r.mark = r.cursor;
    if (!ReadGroup(r, r.code, r.value) || r.code != 0) {
        RewindDXFReader(r);
        return false;
    }
    common = DXFEntityCommon();
    bool found = DispatchEntity(r, common, d);
    while (!found) {
        // An entity of no interest: pass over its groups up to the next code 0.
        bool more = true;
        do {
            more = ReadRecordGroup(r);
        } while (more && r.code != 0);
        if (!more)
            return false;
        if (IsCode0(r, "ENDBLK") || IsCode0(r, "ENDSEC")) {
            if (r.section == DXFBlocksSection && r.insideBlock && r.value == "ENDBLK")
                CloseBlock(r);
            else if (r.value == "ENDSEC")
                r.section = DXFNoSection;
            return false;
        }
        common = DXFEntityCommon();
        found = DispatchEntity(r, common, d);
    }
    if (r.section == DXFBlocksSection && r.insideBlock && IsCode0(r, "ENDBLK")) {
        CloseBlock(r);
    } else if (r.section == DXFEntitiesSection && IsCode0(r, "ENDSEC")) {
        r.section = DXFNoSection;
    } else {
        RewindDXFReader(r);
    }
    return true;
}

namespace {

// ---- tables ----

int32_t ReadTableType(DXFReader& r)
{
    int32_t code = 0;
    QByteArray value;
    ReadRecordGroup(r);
    value = r.value;
    (void)code;
    if (value == "LAYER")
        r.table = DXFLayerTable;
    else if (value == "LTYPE")
        r.table = DXFLineTypeTable;
    else if (value == "STYLE")
        r.table = DXFStyleTable;
    else if (value == "DIMSTYLE")
        r.table = DXFDimStyleTable;
    else
        r.table = DXFOtherTable;
    return r.table;
}

int32_t NextId(DXFDrawing& drawing)
{
    return ++drawing.idCounter;
}

template<typename Records>
const auto* FindByName(const Records& records, const QByteArray& name)
{
    const typename Records::value_type* found = nullptr;
    for (const auto& record : records)
        if (record.name == name)
            found = &record;
    return found;
}

template<typename Records>
bool HasId(const Records& records, int32_t id)
{
    for (const auto& record : records)
        if (record.id == id)
            return true;
    return false;
}

void ReadLayerEntry(DXFReader& r, DXFDrawing& drawing)
{
    DXFLayerRecord record;
    QByteArray lineType;
    ReadRecordGroups(r, [&](int32_t code, const QByteArray& value) {
        if (code == 2)
            record.name = Name(value);
        else if (code == 70)
            record.flags = int8_t(ParseInt(value));
        else if (code == 62)
            record.colour = ToShort(ParseInt(value));
        else if (code == 6)
            lineType = Name(value);
    });
    RewindDXFReader(r);
    if (const auto* type = FindByName(drawing.lineTypes, lineType))
        record.lineTypeId = type->id;
    if (FindByName(drawing.layers, record.name) || int(drawing.layers.size()) >= kDXFMaxLayers
        || !HasId(drawing.lineTypes, record.lineTypeId))
        return;
    record.id = NextId(drawing);
    drawing.layers.push_back(record);
}

void ReadLineTypeEntry(DXFReader& r, DXFDrawing& drawing)
{
    DXFLineTypeRecord record;
    int dash = 0;
    ReadRecordGroups(r, [&](int32_t code, const QByteArray& value) {
        if (code == 2)
            record.name = Name(value);
        else if (code == 70)
            record.flags = int8_t(ParseInt(value));
        else if (code == 3)
            record.description = Name(value);
        else if (code == 73)
            record.dashCount = ToShort(ParseInt(value));
        else if (code == 40)
            record.patternLength = ParseReal(value);
        else if (code == 49 && dash < kDXFMaxDashes)
            record.dashes[dash++] = ParseReal(value);
    });
    RewindDXFReader(r);
    if (FindByName(drawing.lineTypes, record.name) || int(drawing.lineTypes.size()) >= kDXFMaxLineTypes)
        return;
    record.id = NextId(drawing);
    drawing.lineTypes.push_back(record);
}

void ReadStyleEntry(DXFReader& r, DXFDrawing& drawing)
{
    DXFTextStyleRecord record;
    ReadRecordGroups(r, [&](int32_t code, const QByteArray& value) {
        switch (code) {
        case 2: record.name = Name(value); break;
        case 3: record.fontFile = Name(value); break;
        case 70: record.flags = int8_t(ParseInt(value)); break;
        case 71: record.generationFlags = uint8_t(ParseInt(value)); break;
        case 40: record.fixedHeight = ParseReal(value); break;
        case 41: record.widthFactor = ParseReal(value); break;
        case 42: record.lastHeight = ParseReal(value); break;
        case 50: record.obliqueAngle = ParseReal(value); break;
        default: break;
        }
    });
    RewindDXFReader(r);
    if (FindByName(drawing.styles, record.name) || int(drawing.styles.size()) >= kDXFMaxStyles)
        return;
    record.id = NextId(drawing);
    drawing.styles.push_back(record);
}

void ReadDimStyleEntry(DXFReader& r, DXFDrawing& drawing)
{
    DXFDimStyleRecord record;
    ReadRecordGroups(r, [&](int32_t code, const QByteArray& value) {
        switch (code) {
        case 2: record.name = Name(value); break;
        case 70: record.flags = int8_t(ParseInt(value)); break;
        case 176: record.dimLineColour = ToShort(ParseInt(value)); break;
        case 46: record.dimLineExtension = ParseReal(value); break;
        case 177: record.extLineColour = ToShort(ParseInt(value)); break;
        case 44: record.extLineExtension = ParseReal(value); break;
        case 42: record.extLineOffset = ParseReal(value); break;
        case 6: record.arrowBlock1 = value.left(15); break;
        case 7: record.arrowBlock2 = value.left(15); break;
        case 41: record.arrowSize = ParseReal(value); break;
        case 178: record.textColour = ToShort(ParseInt(value)); break;
        case 140: record.textHeight = ParseReal(value); break;
        case 77: record.textVerticalPosition = uint8_t(ParseInt(value)); break;
        case 147: record.textGap = ParseReal(value); break;
        default: break;
        }
    });
    RewindDXFReader(r);
    // The text style name is never read, so only a STYLE entry with an empty name can match.
    if (const auto* style = FindByName(drawing.styles, QByteArray()))
        record.textStyleId = style->id;
    if (FindByName(drawing.dimStyles, record.name) || int(drawing.dimStyles.size()) >= kDXFMaxDimStyles
        || !HasId(drawing.styles, record.textStyleId))
        return;
    record.id = NextId(drawing);
    drawing.dimStyles.push_back(record);
}

void ReadTables(DXFReader& r, DXFDrawing& drawing)
{
    while (r.section == DXFTablesSection) {
        if (!SeekDXFGroup(r, "TABLE"))
            return;
        const int32_t kind = ReadTableType(r);
        const char* entryName = nullptr;
        switch (kind) {
        case DXFLayerTable: entryName = "LAYER"; break;
        case DXFLineTypeTable: entryName = "LTYPE"; break;
        case DXFStyleTable: entryName = "STYLE"; break;
        case DXFDimStyleTable: entryName = "DIMSTYLE"; break;
        default: break;
        }
        if (!entryName)
            continue;
        // Entries up to the table's ENDTAB; each entry starts with 0/<entry name>.
        for (;;) {
            r.mark = r.cursor;
            int32_t code = 0;
            QByteArray value;
            if (!ReadGroup(r, code, value))
                return;
            if (code != 0)
                continue;
            if (value == entryName) {
                switch (kind) {
                case DXFLayerTable: ReadLayerEntry(r, drawing); break;
                case DXFLineTypeTable: ReadLineTypeEntry(r, drawing); break;
                case DXFStyleTable: ReadStyleEntry(r, drawing); break;
                default: ReadDimStyleEntry(r, drawing); break;
                }
                continue;
            }
            if (value == "ENDTAB") {
                r.table = DXFNoTable;
                break;
            }
            if (value == "ENDSEC") {
                r.section = DXFNoSection;
                return;
            }
            // Any other record inside the table (a foreign entry) is passed over.
        }
        // ENDTAB directly followed by ENDSEC ends the section.
        r.mark = r.cursor;
        int32_t code = 0;
        QByteArray value;
        if (ReadGroup(r, code, value) && code == 0 && value == "ENDSEC")
            r.section = DXFNoSection;
        else
            RewindDXFReader(r);
    }
}

// The header variables the import uses.
void ReadHeader(DXFReader& r, DXFDrawing& drawing)
{
    int32_t code = 0;
    QByteArray value;
    QByteArray variable;
    while (ReadGroup(r, code, value)) {
        if (code == 0 && value == "ENDSEC")
            break;
        if (code == 9) {
            variable = value;
        } else if (variable == "$DWGCODEPAGE" && code == 3) {
            drawing.codePage = value.trimmed();
        } else if (variable == "$ACADVER" && code == 1) {
            drawing.acadVersion = value.trimmed();
        }
    }
    r.section = DXFNoSection;
}

bool AddEntity(DXFDrawing& drawing, DXFEntityList& list, const DXFEntityCommon& common, DXFEntityData&& data)
{
    if (common.kind == DXFKindEllipse || common.kind == DXFKindDimension)
        return false;
    DXFEntityRecord record;
    record.header.kind = common.kind;
    record.header.colour = common.colour;
    record.header.thickness = common.thickness;
    record.header.lineTypeScale = common.lineTypeScale;
    std::memcpy(record.header.extrusion, common.extrusion, sizeof(common.extrusion));
    if (!common.layerName.isEmpty())
        record.header.layerId = FindDXFLayerId(drawing, common.layerName);
    if (!common.lineTypeName.isEmpty())
        if (const auto* type = FindByName(drawing.lineTypes, common.lineTypeName))
            record.header.lineTypeId = type->id;
    if (common.kind == DXFKindText) {
        if (const auto* style = FindByName(drawing.styles, data.name))
            record.styleId = style->id;
    } else if (common.kind == DXFKindInsert) {
        const int32_t index = FindDXFBlock(drawing, data.name);
        if (index < 0)
            return false;
        record.blockId = drawing.blocks[size_t(index)].id;
    }
    record.header.id = drawing.idCounter + 1;
    record.data = std::move(data);
    list.records.push_back(std::move(record));
    ++drawing.idCounter;
    return true;
}

void ReadEntities(DXFReader& r, DXFDrawing& drawing, int32_t blockIndex)
{
    DXFEntityCommon common;
    DXFEntityData data;
    while (NextDXFEntity(r, common, data)) {
        DXFEntityList& list = blockIndex >= 0 ? drawing.blocks[size_t(blockIndex)].entities : drawing.entities;
        AddEntity(drawing, list, common, std::move(data));
        data = DXFEntityData();
    }
}

void ReadBlocks(DXFReader& r, DXFDrawing& drawing)
{
    while (r.section == DXFBlocksSection) {
        r.mark = r.cursor;
        if (!SeekDXFGroup(r, "BLOCK")) {
            RewindDXFReader(r);
            return;
        }
        DXFBlockRecord block;
        QByteArray layerName;
        const bool more = ReadRecordGroups(r, [&](int32_t code, const QByteArray& value) {
            switch (code) {
            case 2:
            case 3: block.name = Name(value); break;
            case 8: layerName = Name(value); break;
            case 70: block.flags = uint8_t(ParseInt(value)); break;
            case 10:
            case 20:
            case 30: block.base[(code - 10) / 10] = double(ParseInt(value)); break;
            default: break;
            }
        });
        if (!more)
            return;
        if (r.value == "ENDBLK") {
            // An empty block.
            r.insideBlock = false;
            CloseBlock(r);
        } else {
            RewindDXFReader(r);
            r.insideBlock = true;
        }
        block.layerId = FindDXFLayerId(drawing, layerName);
        int32_t index = -1;
        if (int(drawing.blocks.size()) < kDXFMaxBlocks) {
            if (FindDXFBlock(drawing, block.name) >= 0)
                block.name = (block.name + "_Add" + QByteArray::number(g_blockRenameCounter++)).left(kDXFNameLimit);
            block.id = NextId(drawing);
            drawing.blocks.push_back(std::move(block));
            index = int32_t(drawing.blocks.size()) - 1;
        }
        if (r.insideBlock)
            ReadEntities(r, drawing, index);
    }
}

} // namespace

std::unique_ptr<DXFDrawing> CreateDXFDrawing()
{
    return std::make_unique<DXFDrawing>();
}

int32_t FindDXFBlock(DXFDrawing& drawing, const QByteArray& name)
{
    for (size_t i = 0; i < drawing.blocks.size(); ++i) {
        if (drawing.blocks[i].name == name) {
            drawing.currentBlock = int32_t(i);
            return int32_t(i);
        }
    }
    return -1;
}

int32_t FindDXFLayerId(const DXFDrawing& drawing, const QByteArray& name)
{
    const auto* layer = FindByName(drawing.layers, name);
    return layer ? layer->id : 0;
}

int32_t GetDXFEntity(DXFDrawing& drawing, DXFEntityRecord& out, int32_t flags)
{
    DXFEntityList& list = drawing.entities;
    if (list.records.empty())
        return 0;
    if (flags & DXFFindFirst)
        list.readCursor = 0;
    else if (!(flags & DXFFindNext))
        return 0;
    if (list.readCursor >= list.records.size())
        return 0;
    out = list.records[list.readCursor++];
    return out.header.id;
}

namespace {

// Every complete drawing ends with the group 0/EOF; a file cut anywhere before it is refused.
bool EndsWithEof(const QByteArray& bytes)
{
    int end = int(bytes.size());
    auto isSpace = [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0' || c == 0x1a; };
    while (end > 0 && isSpace(bytes[end - 1]))
        --end;
    int start = end;
    while (start > 0 && bytes[start - 1] != '\n' && bytes[start - 1] != '\r')
        --start;
    if (bytes.mid(start, end - start).trimmed() != "EOF")
        return false;
    int codeEnd = start;
    while (codeEnd > 0 && (bytes[codeEnd - 1] == '\n' || bytes[codeEnd - 1] == '\r'))
        --codeEnd;
    int codeStart = codeEnd;
    while (codeStart > 0 && bytes[codeStart - 1] != '\n' && bytes[codeStart - 1] != '\r')
        --codeStart;
    const QByteArray code = bytes.mid(codeStart, codeEnd - codeStart).trimmed();
    return code == "0";
}

bool LoadFromReader(DXFDrawing* drawing, std::unique_ptr<DXFReader> reader)
{
    if (!drawing) {
        ShowTypedMessageBox(QObject::tr("Failed to initialize DXF loader."), 2);
        return false;
    }
    if (!reader)
        return false;
    DXFReader& r = *reader;
    // A file with no section at all is no drawing.
    bool anySection = false;
    while (NextDXFSection(r) != DXFNoSection) {
        anySection = true;
        switch (r.section) {
        case DXFHeaderSection: ReadHeader(r, *drawing); break;
        case DXFTablesSection: ReadTables(r, *drawing); break;
        case DXFBlocksSection: ReadBlocks(r, *drawing); break;
        case DXFEntitiesSection: ReadEntities(r, *drawing, -1); break;
        default: break;
        }
    }
    return anySection && EndsWithEof(r.bytes);
}

} // namespace

bool LoadDXFFile(DXFDrawing* drawing, const QByteArray& path)
{
    if (!drawing)
        return LoadFromReader(drawing, nullptr);
    if (path.isEmpty())
        return false;
    return LoadFromReader(drawing, OpenDXFReader(path));
}

bool LoadDXFBytes(DXFDrawing* drawing, const QByteArray& bytes)
{
    return LoadFromReader(drawing, OpenDXFReaderFromBytes(bytes));
}

} // namespace Tessaly
