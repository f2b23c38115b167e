// The garment DXF reader and the whole piece road behind it (assembly, sizes, reduction, segment
// lists), and the RUL rule reader on the same bytes.
#include "FuzzSupport.h"

#include "DXF/DXFLoader.h"
#include "DXF/GradeRuleTable.h"

#include <QFile>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    for (const char* name : { "pattern_program.dxf", "graded.dxf", "graded.RUL", "inch.dxf" }) {
        QFile file(QStringLiteral(TESSALYNE_TEST_DATA_DIR "/../DXF/fixtures/") + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            Fuzz::WriteSeed(folder, name, file.readAll().toStdString());
    }
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DXFLoadOptions options;
    DXFLoader loader(options);
    if (LoadDXFBytes(loader.drawing.get(), bytes)) {
        loader.Load();
        std::vector<std::vector<DXFSegment>> segments;
        for (const DXFPiece& piece : loader.pieces)
            for (const DXFBlock& block : piece.blocks)
                block.BuildSegmentLists(segments);
        GradeRuleTable table;
        ReadRulText(table, bytes);
        loader.ApplySizes(size % 2 ? &table : nullptr);
        loader.FinalizePieces();
        loader.GetTotalOutlineArea();
        loader.UsesInsertPositions();
    }
}
