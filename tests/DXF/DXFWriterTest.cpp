#include "DXF/DXFLoader.h"
#include "DXF/DXFWriter.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Point.h"
#include "Support/PatternFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace Tessaly {
namespace {

class DXFWriterTest : public Test::PatternFixture
{
protected:
    void TearDown() override
    {
        editor.patterns.clear();
        pieces.clear();
        PatternFixture::TearDown();
    }

    Pattern* AddRectangle(const QString& name, float width, float height)
    {
        auto pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { width, 0 }, { width, height }, { 0, height } });
        pattern->name = name;
        editor.patterns.push_back(pattern.get());
        pieces.push_back(std::move(pattern));
        return pieces.back().get();
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PatternEditor editor;
    std::vector<std::unique_ptr<Pattern>> pieces;
    QTemporaryDir folder;
};

TEST_F(DXFWriterTest, AamaFileOfOnePiece)
{
    AddRectangle(QStringLiteral("Front"), 100.0f, 50.0f);
    const QString path = folder.filePath(QStringLiteral("coat.dxf"));
    ASSERT_TRUE(ExportDXF(&editor, path, DXFExportOptions()));
    const QByteArray bytes = Read(path);
    EXPECT_TRUE(bytes.startsWith("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1006\r\n"));
    EXPECT_TRUE(bytes.endsWith("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n")) << "every line ends CR LF";
    const qsizetype block = bytes.indexOf("  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nFront_M\r\n  70\r\n64\r\n  10\r\n0\r\n  20\r\n0\r\n");
    ASSERT_GE(block, 0);
    const qsizetype end = bytes.indexOf("ENDBLK", block);
    EXPECT_GT(bytes.indexOf("PIECE NAME: Front", block), block);
    EXPECT_LT(bytes.indexOf("PIECE NAME: Front", block), end);
    EXPECT_GT(bytes.indexOf("  1\r\nSTYLE NAME: coat\r\n"), end);
    // The boundary: four vertices of the 100 x 50 box, corner first.
    EXPECT_GE(bytes.indexOf("  0\r\nVERTEX\r\n  8\r\n1\r\n  10\r\n0.000000\r\n  20\r\n0.000000\r\n"), 0);
    EXPECT_GE(bytes.indexOf("  10\r\n100.000000\r\n  20\r\n50.000000\r\n"), 0);

    // What the file reads back as.
    DXFLoadOptions options;
    options.path = path;
    auto loader = LoadGarmentDXF(options, false);
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->ownFile);
    ASSERT_EQ(loader->pieces.size(), 1u);
    EXPECT_EQ(loader->pieces[0].blocks[0].blockName, QStringLiteral("Front_M"));
    EXPECT_EQ(loader->pieces[0].blocks[0].outline.points.size(), 4u);
}

TEST_F(DXFWriterTest, NothingToExportLeavesTheFileAlone)
{
    const QString path = folder.filePath(QStringLiteral("old.dxf"));
    const QByteArray old("  0\r\nEOF\r\n precious");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    EXPECT_FALSE(ExportDXF(&editor, path, DXFExportOptions()));
    EXPECT_EQ(Read(path), old);
    EXPECT_FALSE(ExportDXF(nullptr, path, DXFExportOptions()));
    EXPECT_EQ(Read(path), old);
    AddRectangle(QStringLiteral("Front"), 100.0f, 50.0f);
    EXPECT_FALSE(ExportDXF(&editor, folder.filePath(QStringLiteral("missing/folder/x.dxf")), DXFExportOptions()))
        << "a file that cannot be written is reported";
}

TEST_F(DXFWriterTest, GradedAstmFileReadsBackAsOnePiece)
{
    Pattern* front = AddRectangle(QStringLiteral("Front"), 100.0f, 50.0f);
    for (Point* point : front->points) {
        const Vector2 p = point->position;
        point->sizePositions = { p * 0.9f, p, p * 1.1f };
    }
    Pattern* twin = AddRectangle(QStringLiteral("Front"), 80.0f, 40.0f);
    editor.patterns.sizeNames = { QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") };
    editor.patterns.currentSizeIndex = 1;
    DXFExportOptions options;
    options.format = 1;
    const QString path = folder.filePath(QStringLiteral("graded.dxf"));
    ASSERT_TRUE(ExportDXF(&editor, path, options));
    EXPECT_EQ(twin->GetName(), QStringLiteral("Front")) << "export never renames a piece";
    EXPECT_FLOAT_EQ(front->points[1]->position.x, front->points[1]->sizePositions[1].x) << "back in its size";

    DXFLoadOptions load;
    load.path = path;
    auto loader = LoadGarmentDXF(load, false);
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->ownFile);
    ASSERT_GE(loader->pieces.size(), 1u);
    const DXFPiece& piece = loader->pieces[0];
    ASSERT_EQ(piece.blocks.size(), 3u);
    EXPECT_EQ(piece.blocks[0].blockName, QStringLiteral("Front_S"));
    EXPECT_EQ(piece.blocks[1].blockName, QStringLiteral("Front_M"));
    EXPECT_EQ(piece.blocks[2].blockName, QStringLiteral("Front_L"));
    for (const DXFBlock& block : piece.blocks)
        EXPECT_EQ(block.outline.points.size(), piece.blocks[0].outline.points.size());
    EXPECT_FLOAT_EQ(piece.blocks[2].outline.points[1].x, 110.0f);
    // The second piece of the same name gets blocks told apart by its id.
    EXPECT_TRUE(Read(path).contains(QStringLiteral("Front_S_%1").arg(twin->id).toLatin1()));
    loader->ApplySizes(nullptr);
    EXPECT_TRUE(loader->pieces[0].graded);
}

TEST_F(DXFWriterTest, BoundingBoxBlocks)
{
    AddRectangle(QStringLiteral("BoundingBox"), 100.0f, 50.0f);
    AddRectangle(QStringLiteral("BoundingBox_0"), 10.0f, 10.0f);
    DXFExportOptions options;
    options.boundingBox = 1;
    DXFWriter single(options, &editor);
    const QByteArray bytes = single.Build(QStringLiteral("x.dxf"));
    const qsizetype first = bytes.indexOf("  0\r\nBLOCK\r\n");
    EXPECT_EQ(bytes.indexOf("  2\r\nBoundingBox_1\r\n"), first + 20) << "the first free name, first block";
    EXPECT_GE(bytes.indexOf("  10\r\n130.000000\r\n  20\r\n80.000000\r\n"), 0) << "15 wider on every side";
    options.boundingBox = 2;
    DXFWriter separate(options, &editor);
    const QByteArray boxes = separate.Build(QStringLiteral("x.dxf"));
    EXPECT_GE(boxes.indexOf("  10\r\n-5.000000\r\n  20\r\n-5.000000\r\n"), 0);
    EXPECT_GE(boxes.indexOf("  10\r\n105.000000\r\n  20\r\n55.000000\r\n"), 0);
}

// The notch tick points across the outline in the editor's frame, so a turned piece turns its notches.
TEST_F(DXFWriterTest, NotchAnglesFollowThePiecesRotation)
{
    Pattern* front = AddRectangle(QStringLiteral("Front"), 100.0f, 50.0f);
    Line* bottom = nullptr;
    for (Line* line : front->lines)
        if (line->startPoint->position.y == line->endPoint->position.y && line->startPoint->position.x < line->endPoint->position.x)
            bottom = line;
    ASSERT_TRUE(bottom);
    bottom->notches.emplace_back(bottom, 0.5f);
    auto notchAngle = [&]() {
        DXFWriter writer(DXFExportOptions(), &editor);
        const QList<QByteArray> lines = writer.Build(QStringLiteral("x.dxf")).split('\n');
        for (int i = 0; i + 9 < lines.size(); ++i)
            if (lines[i].trimmed() == "POINT" && lines[i + 2].trimmed() == "4")
                return lines[i + 8].trimmed().toDouble();
        return -1.0;
    };
    const double straight = notchAngle();
    front->UpdateBoundingBox(true);
    front->Rotate(90.0f, front->GetBoundingBoxCenter(), false);
    const double turned = notchAngle();
    ASSERT_GE(straight, 0.0);
    EXPECT_NEAR(std::fmod(turned - straight + 360.0, 360.0), 90.0, 1e-3);
}

} // namespace
} // namespace Tessaly
