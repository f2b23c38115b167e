// Pieces from outside: a garment added beside the open one and a garment DXF file, each one undoable
// step; the DXF export of the pieces.

#include "Common/BinaryFile.h"
#include "Common/DXFLoadOptions.h"
#include "Common/GarmentFileVersion.h"
#include "DXF/DXFWriter.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Tessaly;

namespace {

std::vector<Vector2> square(float x0, float size = 100.0f)
{
    return { { x0, 0 }, { x0 + size, 0 }, { x0 + size, size }, { x0, size } };
}

class PatternImportTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        library.root.AddChild(&editor);
    }
    void TearDown() override
    {
        source.ClearUndoStack();
        source.ClothItems::DeleteContents();
        editor.ClearUndoStack();
        editor.ClothItems::DeleteContents();
        library.root.RemoveChild(&editor);
        PatternFixture::TearDown();
    }

    Pattern* AddPiece(float x0, const char* name, PatternEditor* to = nullptr)
    {
        auto* piece = new Pattern(square(x0));
        piece->name = QString::fromLatin1(name);
        (to ? to : &editor)->RecordSinglePatternChange(piece, false, nullptr);
        return piece;
    }

    // The garment section as a garment file holds it, written from the source editor's pieces and
    // the Library's fabrics.
    QString WriteSection(const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
        EXPECT_NE(file, nullptr);
        if (!file)
            return path;
        bool ok = source.garmentDescription.Write(file);
        ok = ok && WriteValue(file, int32_t(1)) && WriteValue(file, int32_t(0));
        ok = ok && WriteValue(file, int32_t(library.fabricList.size()));
        for (Fabric* f : library.fabricList)
            ok = ok && f->WriteToStream(file);
        ok = ok && WriteValue(file, int32_t(0)) && WriteValue(file, int32_t(0)) && WriteValue(file, int32_t(0));
        ok = ok && source.WriteGarmentSection(file);
        std::fclose(file);
        EXPECT_TRUE(ok);
        return path;
    }
    bool ReadSection(const QString& path, bool merge)
    {
        FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!file)
            return false;
        DXFLoadOptions options;
        options.kind = 0;
        options.addToGarment = merge;
        options.path = path;
        const bool ok = editor.LoadPatterns(file, unsigned(kGarmentFileVersion), options, false, false);
        std::fclose(file);
        return ok;
    }
    bool ImportDxf(const QString& path, bool merge)
    {
        DXFLoadOptions options;
        options.kind = 1;
        options.addToGarment = merge;
        options.path = path;
        return editor.LoadPatterns(nullptr, unsigned(kGarmentFileVersion), options, false, true);
    }

    QTemporaryDir folder;
    PatternEditor source;
    PatternEditor editor;
    Tessaly::Test::MessageSpy spy;
};

TEST_F(PatternImportTest, AGarmentAddedBesideTheOpenOneIsOneStepWithItsFabricsAfterThoseThere)
{
    // The added garment: two pieces sewn together, both on the Library's first fabric.
    Pattern* a = AddPiece(0.0f, "Sleeve", &source);
    Pattern* b = AddPiece(200.0f, "Cuff", &source);
    a->SetFabric(fabric);
    b->SetFabric(fabric);
    SeamLine first;
    SeamLine second;
    first.InitSeamAllowance(a, first.color, a->lines[1], a->lines[1], 0.0f, 1.0f, true);
    second.InitSeamAllowance(b, second.color, b->lines[3], b->lines[3], 1.0f, 0.0f, false);
    ASSERT_TRUE(source.RecordSeamLinePairsAdded({ new SeamLinePair(first, second, true) }));
    const QString path = WriteSection("added.pac");

    // The open garment: one piece.
    Pattern* open = AddPiece(-300.0f, "Front");
    open->SetFabric(fabric);
    const size_t steps = editor.commandStack.size();
    const size_t fabrics = library.fabricList.size();

    ASSERT_TRUE(ReadSection(path, true));
    ASSERT_EQ(editor.patterns.size(), 3u);
    EXPECT_EQ(editor.patterns[0], open);
    ASSERT_EQ(editor.seamLinePairs.size(), 1u);
    EXPECT_EQ(editor.commandStack.size(), steps + 1) << "one undoable step";
    // Every fabric of the added garment is new and its pieces' indices count after the fabrics there.
    ASSERT_EQ(library.fabricList.size(), fabrics + 1);
    Fabric* added = library.fabricList[fabrics];
    EXPECT_NE(added, fabric);
    EXPECT_EQ(editor.patterns[1]->GetFabric(), added);
    EXPECT_EQ(editor.patterns[2]->GetFabric(), added);
    EXPECT_EQ(open->GetFabric(), fabric);
    EXPECT_TRUE(editor.patterns[1]->IsSelected()) << "the added pieces are selected";

    editor.Undo();
    EXPECT_EQ(editor.patterns.size(), 1u);
    EXPECT_TRUE(editor.seamLinePairs.empty());
    EXPECT_EQ(library.fabricList.size(), fabrics);
    editor.Redo();
    EXPECT_EQ(editor.patterns.size(), 3u);
    EXPECT_EQ(editor.seamLinePairs.size(), 1u);
}

TEST_F(PatternImportTest, ADamagedAddedGarmentLeavesTheOpenOneAlone)
{
    AddPiece(0.0f, "Sleeve", &source);
    const QString path = WriteSection("added.pac");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 40));
    file.close();

    Pattern* open = AddPiece(-300.0f, "Front");
    const size_t steps = editor.commandStack.size();
    const size_t fabrics = library.fabricList.size();
    EXPECT_FALSE(ReadSection(path, true));
    ASSERT_EQ(editor.patterns.size(), 1u);
    EXPECT_EQ(editor.patterns[0], open);
    EXPECT_EQ(editor.commandStack.size(), steps);
    EXPECT_EQ(library.fabricList.size(), fabrics);
}

TEST_F(PatternImportTest, ExportedDxfComesBackAsOneStepBesideOrInsteadOfTheOpenPieces)
{
    AddPiece(0.0f, "Front");
    AddPiece(200.0f, "Back");
    const QString path = folder.filePath(QStringLiteral("coat.dxf"));
    ASSERT_TRUE(editor.ExportDXF(path, DXFExportOptions()));
    ASSERT_TRUE(QFile::exists(path));

    struct Case
    {
        const char* name;
        bool merge;
        size_t pieces;
    };
    const Case cases[] = { { "added beside", true, 4 }, { "instead of", false, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t steps = c.merge ? editor.commandStack.size() : 0;
        ASSERT_TRUE(ImportDxf(path, c.merge));
        ASSERT_EQ(editor.patterns.size(), c.pieces);
        EXPECT_EQ(editor.commandStack.size(), steps + 1) << "one undoable step";
        const QString last = editor.patterns.back()->name;
        EXPECT_TRUE(last == QLatin1String("Front") || last == QLatin1String("Back")) << last.toStdString();
        if (c.merge) {
            // The imported pieces lie beside the open ones.
            editor.patterns[2]->UpdateBoundingBox(true);
            EXPECT_GT(editor.patterns[2]->boundingRectangle.minX, 300.0f);
        } else {
            EXPECT_EQ(editor.savedStackPos, editor.stackPos) << "a freshly imported garment counts as saved";
        }
        editor.Undo();
        EXPECT_EQ(editor.patterns.size(), c.pieces - 2);
        editor.Redo();
        EXPECT_EQ(editor.patterns.size(), c.pieces);
    }
}

TEST_F(PatternImportTest, AnUnreadableDxfChangesNothingAndAnEmptyEditorExportsNothing)
{
    Pattern* open = AddPiece(0.0f, "Front");
    const size_t steps = editor.commandStack.size();
    const QString broken = folder.filePath(QStringLiteral("broken.dxf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    file.close();
    for (const QString& path : { broken, folder.filePath(QStringLiteral("missing.dxf")) }) {
        spy.clear();
        EXPECT_FALSE(ImportDxf(path, false));
        ASSERT_EQ(editor.patterns.size(), 1u);
        EXPECT_EQ(editor.patterns[0], open);
        EXPECT_EQ(editor.commandStack.size(), steps);
        ASSERT_EQ(spy.messages().size(), 1);
        EXPECT_EQ(spy.messages().front().text, QStringLiteral("Failed to load DXF file."));
    }

    PatternEditor empty;
    const QString path = folder.filePath(QStringLiteral("nothing.dxf"));
    EXPECT_FALSE(empty.ExportDXF(path, DXFExportOptions()));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
