#pragma once
// The text DXF reader and the drawing store the garment import reads from: tables, blocks with their
// entities and the ENTITIES section, every name already turned into an id. Values stay the file's
// bytes; the loader decides how to decode texts.

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessaly {

enum DXFSectionKind : int32_t {
    DXFNoSection = 0,
    DXFHeaderSection = 1,
    DXFTablesSection = 4,
    DXFBlocksSection = 8,
    DXFEntitiesSection = 16,
    DXFOtherSection = 64
};

enum DXFTableKind : int32_t {
    DXFNoTable = 0,
    DXFDimStyleTable = 4,
    DXFLayerTable = 8,
    DXFLineTypeTable = 16,
    DXFStyleTable = 32,
    DXFOtherTable = 512
};

enum DXFEntityKind : int16_t {
    DXFKindLine = 1,
    DXFKindPoint = 2,
    DXFKindCircle = 3,
    DXFKindEllipse = 5,
    DXFKindText = 7,
    DXFKindArc = 8,
    DXFKindSolid = 11,
    DXFKindInsert = 14,
    DXFKindPolyline = 19, // POLYLINE, LWPOLYLINE and SPLINE
    DXFKindDimension = 23
};

enum DXFFindFlags : int32_t { DXFFindFirst = 1, DXFFindNext = 4, DXFFindByName = 0x200, DXFFindById = 0x400 };

// Limits of the store; what does not fit is left out and reading goes on.
constexpr int kDXFMaxLayers = 128;
constexpr int kDXFMaxLineTypes = 128;
constexpr int kDXFMaxStyles = 128;
constexpr int kDXFMaxDimStyles = 64;
constexpr int kDXFMaxBlocks = 1024;
constexpr int kDXFMaxDashes = 30;
// Names are cut to this many bytes, texts to the value-line limit.
constexpr int kDXFNameLimit = 511;
constexpr int kDXFValueLimit = 2047;
constexpr int kDXFCodeLimit = 31;
// Files beyond this are refused rather than read into memory.
constexpr int64_t kDXFMaxFileSize = int64_t(1) << 30;

struct DXFVertex
{
    double x = 0.0, y = 0.0, z = 0.0, bulge = 0.0;
};

struct DXFEntityCommon
{
    int16_t kind = 0;
    QByteArray layerName;
    QByteArray lineTypeName;
    int16_t colour = 256;
    double thickness = 0.0;
    double lineTypeScale = 1.0;
    double extrusion[3] = { 0.0, 0.0, 1.0 };
};

// One entity of any kind; the kind tells which fields mean something.
struct DXFEntityData
{
    int16_t layerNumber = 0; // LINE, POINT, POLYLINE: group 8 read as a number
    double p[4][3] = {}; // LINE start/end; POINT, CIRCLE, ARC, TEXT, INSERT: p[0]; SOLID corners; TEXT alignment p[1]
    double radius = 0.0; // CIRCLE, ARC; ELLIPSE ratio
    double angle = 0.0; // POINT 50, TEXT rotation, INSERT rotation, ARC start
    double endAngle = 0.0; // ARC end
    double height = 0.0; // TEXT
    double widthFactor = 0.0; // TEXT
    int16_t justification = 0; // TEXT: low byte 72, high byte 73
    double scale[3] = { 1.0, 1.0, 1.0 }; // INSERT
    QByteArray name; // INSERT block name, TEXT style name, DIMENSION block name
    QByteArray text; // TEXT value
    std::vector<DXFVertex> vertices; // POLYLINE family
    int16_t flags = 0; // POLYLINE family: group 70
    int16_t styleCode = 0; // POLYLINE: group 250
};

struct DXFRecordHeader
{
    int16_t kind = 0;
    int32_t id = 0;
    int32_t layerId = 0;
    int32_t lineTypeId = 0;
    uint8_t skip = 0;
    int16_t colour = 256;
    double thickness = 0.0;
    double lineTypeScale = 1.0;
    double extrusion[3] = { 0.0, 0.0, 1.0 };
};

struct DXFEntityRecord
{
    DXFRecordHeader header;
    DXFEntityData data;
    int32_t styleId = 0; // TEXT
    int32_t blockId = 0; // INSERT
};

struct DXFEntityList
{
    std::vector<DXFEntityRecord> records;
    size_t readCursor = 0;
};

struct DXFLayerRecord
{
    int32_t id = 0;
    QByteArray name;
    int8_t flags = 0;
    int16_t colour = 0;
    int32_t lineTypeId = 0;
};

struct DXFLineTypeRecord
{
    int32_t id = 0;
    QByteArray name;
    int8_t flags = 0;
    QByteArray description;
    int16_t dashCount = 0;
    double dashes[kDXFMaxDashes] = {};
    double patternLength = 0.0;
};

struct DXFTextStyleRecord
{
    int32_t id = 0;
    QByteArray name;
    int8_t flags = 0;
    uint8_t generationFlags = 0;
    QByteArray fontFile;
    double obliqueAngle = 0.0, fixedHeight = 0.0, widthFactor = 0.0, lastHeight = 0.0;
};

struct DXFDimStyleRecord
{
    int32_t id = 0;
    QByteArray name;
    int8_t flags = 0;
    double arrowSize = 0.0;
    QByteArray arrowBlock1, arrowBlock2; // 15 bytes at most
    int16_t dimLineColour = 0, extLineColour = 0, textColour = 0;
    double dimLineExtension = 0.0, extLineExtension = 0.0, extLineOffset = 0.0, textGap = 0.0, textHeight = 0.0;
    uint8_t textVerticalPosition = 0;
    int32_t textStyleId = 0;
};

struct DXFBlockRecord
{
    int32_t id = 0;
    QByteArray name;
    uint8_t flags = 0;
    double base[3] = {};
    int32_t layerId = 0;
    DXFEntityList entities;
};

// Everything of one DXF file the garment import can use.
struct DXFDrawing
{
    std::vector<DXFLayerRecord> layers;
    std::vector<DXFLineTypeRecord> lineTypes;
    std::vector<DXFTextStyleRecord> styles;
    std::vector<DXFDimStyleRecord> dimStyles;
    DXFEntityList entities;
    std::vector<DXFBlockRecord> blocks;
    int32_t currentBlock = 0;
    int32_t idCounter = 15;
    // Header variables the import reads: the drawing's code page ("ANSI_1252"), empty when none.
    QByteArray codePage;
    QByteArray acadVersion;
};

struct DXFReader;

// Reader entry points (one reader per open file; the driver below owns it).
std::unique_ptr<DXFReader> OpenDXFReader(const QByteArray& path);
std::unique_ptr<DXFReader> OpenDXFReaderFromBytes(const QByteArray& bytes);
int32_t NextDXFSection(DXFReader& reader);
int32_t GetDXFSection(const DXFReader* reader);
bool SeekDXFGroup(DXFReader& reader, const char* name);
bool RewindDXFReader(DXFReader& reader);
// Reads the next entity of the current block or of the ENTITIES section into the two records.
bool NextDXFEntity(DXFReader& reader, DXFEntityCommon& common, DXFEntityData& data);

std::unique_ptr<DXFDrawing> CreateDXFDrawing();
// False when the file cannot be opened, is too large or is no readable drawing at all.
bool LoadDXFFile(DXFDrawing* drawing, const QByteArray& path);
// The same from bytes in memory (tests and the fuzz target).
bool LoadDXFBytes(DXFDrawing* drawing, const QByteArray& bytes);

int32_t FindDXFBlock(DXFDrawing& drawing, const QByteArray& name);
// Id of the entity copied out, 0 at the end of the ENTITIES-section list.
int32_t GetDXFEntity(DXFDrawing& drawing, DXFEntityRecord& out, int32_t flags);
// Id of the LAYER record of that name, 0 when none.
int32_t FindDXFLayerId(const DXFDrawing& drawing, const QByteArray& name);

} // namespace Tessaly
