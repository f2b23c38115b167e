#pragma once
// Writes the pieces of the pattern editor as a garment DXF file (AAMA or ASTM form): one BLOCK per
// piece and size, the meaning of each entity given by its layer number.

#include "Common/Vector.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace Tessaly {

class Line;
class Pattern;
class PatternEditor;
class Shape2D;
struct Matrix3;

// The options of a garment DXF export, filled by the export dialog or the command socket.
struct DXFExportOptions
{
    bool swapOutline = false; // boundary on the sew-line layer 14
    bool convertCurves = false; // cubic curves as their samples
    int32_t format = 0; // 0 AAMA, anything else ASTM
    int32_t boundingBox = 0; // 0 none, 1 one box round everything, 2 a box per piece
    bool withoutGrading = false;
};

struct DXFWriterShape
{
    bool open = false;
    int32_t layer = 8;
    std::vector<Vector2> points;
    std::vector<Vector2> curvePoints;
    std::vector<Vector2> turnPoints;
    std::vector<std::tuple<float, float, float>> notches;
    std::vector<Vector2> checkPoints;
    std::vector<Vector2> checkCurvePoints;
};

struct DXFWriterBlock : DXFWriterShape
{
    DXFWriterBlock() { layer = 1; }
    Pattern* pattern = nullptr;
    QString blockName;
    QString pieceName;
    QString sizeName;
    std::vector<DXFWriterShape> shapes;
    std::vector<DXFWriterShape> dummyShapes;
    std::vector<Vector2> grainLine;
    std::vector<Vector2> drillHoles;
    Vector2 insertPoint;
    // Annotations in block coordinates, taken when the block was built.
    std::vector<std::pair<QString, Vector2>> annotations;
};

class DXFWriter
{
public:
    DXFWriter(const DXFExportOptions& options, PatternEditor* editor);
    virtual ~DXFWriter() = default;

    // The whole file; empty when the editor has no patterns.
    QByteArray Build(const QString& path);
    // Builds and writes the file through a temporary file; false when there is nothing to write or
    // the file cannot be written (the old file then stays as it was).
    bool Write(const QString& path);

    DXFExportOptions options;
    PatternEditor* editor = nullptr;

private:
    void BuildPieceBlock(std::vector<DXFWriterBlock>& blocks, std::set<QString>& usedNames, Pattern& pattern,
                         int32_t sizeIndex, const QString& sizeName);
    void BuildBoundingBoxBlock(std::vector<DXFWriterBlock>& blocks);
    void CollectLine(DXFWriterShape& shape, const Line& line, const Matrix3& world, const Vector2& origin,
                     int32_t sizeIndex) const;
    void CollectCheckLine(DXFWriterShape& shape, const Line& line, const Matrix3& world, const Vector2& origin,
                          int32_t sizeIndex) const;
    void CollectShape(DXFWriterShape& record, const Shape2D& shape, const Matrix3& world, const Vector2& origin,
                      int32_t sizeIndex) const;
    void CollectNotches(DXFWriterShape& shape, const Line& line, const Matrix3& world, const Vector2& origin) const;
    QByteArray EmitFile(const QString& path, const std::vector<DXFWriterBlock>& blocks) const;
};

// The editor's export entry: false when the editor has no patterns or the file cannot be written.
bool ExportDXF(PatternEditor* editor, const QString& path, const DXFExportOptions& options);

} // namespace Tessaly
