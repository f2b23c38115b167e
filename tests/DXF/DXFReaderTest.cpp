#include "DXF/DXFDrawing.h"

#include <QFile>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

QByteArray Groups(std::initializer_list<std::pair<int, const char*>> groups, const char* end = "\r\n")
{
    QByteArray out;
    for (const auto& [code, value] : groups)
        out += QByteArray::number(code).rightJustified(3, ' ') + end + value + end;
    return out;
}

QByteArray Wrap(const QByteArray& entities, const QByteArray& blocks = {})
{
    QByteArray out = Groups({ { 0, "SECTION" }, { 2, "HEADER" }, { 9, "$ACADVER" }, { 1, "AC1009" }, { 0, "ENDSEC" } });
    if (!blocks.isEmpty())
        out += Groups({ { 0, "SECTION" }, { 2, "BLOCKS" } }) + blocks + Groups({ { 0, "ENDSEC" } });
    out += Groups({ { 0, "SECTION" }, { 2, "ENTITIES" } }) + entities + Groups({ { 0, "ENDSEC" }, { 0, "EOF" } });
    return out;
}

QByteArray FixtureBytes(const char* name)
{
    QFile file(QStringLiteral(TESSALYNE_DXF_FIXTURE_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

const QByteArray kTwoLines = Groups({ { 0, "LINE" }, { 8, "14" }, { 10, "1.5" }, { 20, "2" }, { 11, "3" }, { 21, "4" },
                                      { 0, "MTEXT" }, { 8, "1" }, { 1, "skipped" }, { 0, "LINE" }, { 8, "abc" },
                                      { 10, "5" }, { 20, "6" }, { 11, "7" }, { 21, "8" } });

TEST(DXFReader, LineEndsOfEveryKindGiveTheSameEntities)
{
    for (const char* end : { "\r\n", "\n", "\r" }) {
        QByteArray bytes = Wrap(kTwoLines);
        bytes.replace("\r\n", end);
        auto drawing = CreateDXFDrawing();
        ASSERT_TRUE(LoadDXFBytes(drawing.get(), bytes)) << end;
        ASSERT_EQ(drawing->entities.records.size(), 2u) << "the MTEXT between the lines is skipped";
        const DXFEntityRecord& first = drawing->entities.records[0];
        EXPECT_EQ(first.header.kind, DXFKindLine);
        EXPECT_EQ(first.data.layerNumber, 14);
        EXPECT_DOUBLE_EQ(first.data.p[0][0], 1.5);
        EXPECT_DOUBLE_EQ(first.data.p[1][1], 4.0);
        EXPECT_EQ(drawing->entities.records[1].data.layerNumber, 0) << "a layer name that is no number";
        EXPECT_EQ(first.header.id, 16) << "the first id of an empty drawing";
    }
}

TEST(DXFReader, PolylineLayersAndClosedFlags)
{
    const QByteArray entities = Groups({
        // Vertices on layer 1 under a header on layer 0.
        { 0, "POLYLINE" }, { 8, "0" }, { 66, "1" }, { 70, "1" }, { 250, "2" },
        { 0, "VERTEX" }, { 8, "1" }, { 10, "0" }, { 20, "0" },
        { 0, "VERTEX" }, { 8, "1" }, { 10, "1" }, { 20, "0" }, { 0, "SEQEND" },
        // Vertices that name no layer keep the polyline's.
        { 0, "POLYLINE" }, { 8, "14" }, { 66, "1" }, { 70, "128" },
        { 0, "VERTEX" }, { 10, "0" }, { 20, "0" }, { 0, "VERTEX" }, { 10, "2" }, { 20, "2" }, { 0, "SEQEND" },
        // An LWPOLYLINE keeps its layer and its closed bit.
        { 0, "LWPOLYLINE" }, { 5, "2A" }, { 100, "AcDbEntity" }, { 8, "11" }, { 90, "2" }, { 70, "1" },
        { 10, "3" }, { 20, "4" }, { 10, "5" }, { 20, "6" },
    });
    auto drawing = CreateDXFDrawing();
    ASSERT_TRUE(LoadDXFBytes(drawing.get(), Wrap(entities)));
    const auto& records = drawing->entities.records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].data.layerNumber, 1);
    EXPECT_EQ(records[0].data.styleCode, 2);
    EXPECT_EQ(records[0].data.vertices.size(), 2u);
    EXPECT_EQ(records[1].data.layerNumber, 14);
    EXPECT_EQ(records[1].data.flags, 128);
    EXPECT_EQ(records[2].data.layerNumber, 11);
    EXPECT_EQ(records[2].data.flags & 1, 1);
    ASSERT_EQ(records[2].data.vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(records[2].data.vertices[1].y, 6.0);
}

TEST(DXFReader, BlocksInsertsAndDuplicateNames)
{
    const QByteArray block = Groups({ { 0, "BLOCK" }, { 8, "0" }, { 2, "P" }, { 70, "0" }, { 10, "7.9" }, { 20, "0" },
                                      { 0, "POINT" }, { 8, "13" }, { 10, "1" }, { 20, "2" }, { 0, "ENDBLK" } });
    const QByteArray empty = Groups({ { 0, "BLOCK" }, { 2, "E" }, { 0, "ENDBLK" } });
    const QByteArray inserts = Groups({ { 0, "INSERT" }, { 8, "1" }, { 2, "P" }, { 10, "5" }, { 20, "6" },
                                        { 0, "INSERT" }, { 8, "1" }, { 2, "MISSING" }, { 10, "5" }, { 20, "6" } });
    auto drawing = CreateDXFDrawing();
    ASSERT_TRUE(LoadDXFBytes(drawing.get(), Wrap(inserts, block + empty + block)));
    ASSERT_EQ(drawing->blocks.size(), 3u);
    EXPECT_DOUBLE_EQ(drawing->blocks[0].base[0], 7.0) << "base points are read as whole numbers";
    EXPECT_EQ(drawing->blocks[0].entities.records.size(), 1u);
    EXPECT_TRUE(drawing->blocks[1].entities.records.empty());
    EXPECT_TRUE(drawing->blocks[2].name.startsWith("P_Add")) << drawing->blocks[2].name.constData();
    ASSERT_EQ(drawing->entities.records.size(), 1u) << "an INSERT of an unknown block is not filed";
    EXPECT_EQ(drawing->entities.records[0].blockId, drawing->blocks[0].id);
    DXFEntityRecord record;
    EXPECT_NE(GetDXFEntity(*drawing, record, DXFFindFirst), 0);
    EXPECT_EQ(GetDXFEntity(*drawing, record, DXFFindNext), 0);
}

TEST(DXFReader, TablesAreReadAndLayersNeedTheirLineType)
{
    const QByteArray bytes = FixtureBytes("pattern_program.dxf");
    auto drawing = CreateDXFDrawing();
    ASSERT_TRUE(LoadDXFBytes(drawing.get(), bytes));
    EXPECT_EQ(drawing->lineTypes.size(), 1u);
    EXPECT_EQ(drawing->layers.size(), 10u);
    EXPECT_EQ(drawing->styles.size(), 1u);
    EXPECT_EQ(drawing->codePage, QByteArray("ANSI_1252"));
    EXPECT_EQ(drawing->blocks.size(), 3u);
    EXPECT_NE(drawing->blocks[0].entities.records.front().header.layerId, 0);
}

// A file cut anywhere before its end fails; nothing hangs or reads past the bytes.
TEST(DXFReader, TruncatedFilesFailCleanly)
{
    for (const char* name : { "pattern_program.dxf", "graded.dxf", "inch.dxf" }) {
        const QByteArray bytes = FixtureBytes(name);
        ASSERT_FALSE(bytes.isEmpty());
        auto whole = CreateDXFDrawing();
        EXPECT_TRUE(LoadDXFBytes(whole.get(), bytes)) << name;
        const int lastEof = int(bytes.lastIndexOf("EOF"));
        for (int cut = 0; cut < lastEof + 2; cut += (cut < 64 ? 1 : 7)) {
            auto drawing = CreateDXFDrawing();
            EXPECT_FALSE(LoadDXFBytes(drawing.get(), bytes.left(cut))) << name << " cut at " << cut;
        }
    }
}

TEST(DXFReader, NoDrawingAndNoFile)
{
    auto drawing = CreateDXFDrawing();
    EXPECT_FALSE(LoadDXFBytes(drawing.get(), QByteArray()));
    EXPECT_FALSE(LoadDXFBytes(drawing.get(), QByteArray("garbage\n\n\n")));
    EXPECT_FALSE(LoadDXFFile(drawing.get(), "/nonexistent/file.dxf"));
    EXPECT_FALSE(LoadDXFFile(drawing.get(), QByteArray()));
}

} // namespace
} // namespace Tessaly
