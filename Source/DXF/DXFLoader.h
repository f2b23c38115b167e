#pragma once
// Turns a garment DXF drawing into piece records: every block one size of a piece, interpreted by
// the layer numbers and key texts of the AAMA/ASTM convention.

#include "Common/DXFLoadOptions.h"
#include "DXF/DXFDrawing.h"
#include "DXF/DXFRecords.h"

#include <QString>

#include <memory>
#include <vector>

namespace Tessaly {

class GradeRuleTable;

// Decodes a text of the drawing by its code page ("ANSI_1252" and the like), else as UTF-8.
QString DecodeDXFText(const QByteArray& bytes, const QByteArray& codePage);

class DXFLoader
{
public:
    explicit DXFLoader(const DXFLoadOptions& options);
    ~DXFLoader();
    DXFLoader(const DXFLoader&) = delete;
    DXFLoader& operator=(const DXFLoader&) = delete;

    // The import scale of a drawing unit, by the length-unit codes of the preferences
    // (0 metre, 1 foot, 2 inch, 3 centimetre, 4 millimetre).
    static float ScaleForLengthUnit(int unit);

    int32_t Load();
    void ApplySizes(const GradeRuleTable* table);
    void FinalizePieces();
    float GetTotalOutlineArea() const;
    bool HasNoOutline() const;
    bool UsesInsertPositions() const;
    QString GetFilePath() const { return filePath; }
    DXFDrawing* Drawing() { return drawing.get(); }

    QString author;
    int32_t version = 0;
    int32_t currentPolylineLayer = 0;
    QString sampleSize;
    QString gradeRuleTableName;
    bool swapOutline = false;
    bool ownFile = false;
    float scale = 1.0f;
    std::unique_ptr<DXFDrawing> drawing;
    std::vector<DXFPiece> pieces;
    bool hasInserts = false;
    bool autoTrace = false;
    QString filePath;
    float rotationAngle = 0.0f;

private:
    DXFPiece* FindPiece(const QString& name);
    void AddBlock(const DXFBlock& block);
    void ReadBlockEntity(DXFBlock& block, const DXFEntityRecord& record);
    void ReadFileEntity(DXFBlock& block, const DXFEntityRecord& record);
    void AddLine(int32_t layer, DXFBlock& block, double x1, double y1, double x2, double y2);
    void AddPoint(DXFBlock& block, double x, double y, int32_t layer, double angle);
    void AddPolyline(DXFBlock& block, const std::vector<DXFVertex>& vertices, int32_t flags, int32_t layer,
                     int32_t styleCode);
    void PlaceInsert(const QString& name, double x, double y, double rotation);
    void ReadAnnotationText(DXFBlock& block, const QString& text, double x, double y);
    void PrepareBlocks();
    Vector2 Scaled(double x, double y) const { return { float(x * scale), float(y * scale) }; }
};

// Reads the file at path into a new loader and runs Load. Null, with the message shown, when the
// file cannot be read as a complete drawing.
std::unique_ptr<DXFLoader> LoadGarmentDXF(const DXFLoadOptions& options, bool showMessage = true);

} // namespace Tessaly
