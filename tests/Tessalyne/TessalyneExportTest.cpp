// The File/Export menu writes the scene's shapes through the main frame's exports.

#include "Common/FileDialog.h"
#include "Ingredient/Library.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"
#include "Support/MessageSpy.h"
#include "Support/TestFiles.h"
#include "TessalyneFixture.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

using namespace Tessaly;
using Tessaly::Test::MainWindowTest;
using Tessaly::Test::MessageSpy;

namespace {

class ExportMenuTest : public MainWindowTest
{
protected:
    void AnswerWith(const QString& path)
    {
        previous = GetFileDialogSink();
        SetFileDialogSink([path](const FileDialogRequest&) {
            FileDialogAnswer answer;
            answer.paths << path;
            return answer;
        });
    }
    void TearDown() override
    {
        SetFileDialogSink(previous);
        MainWindowTest::TearDown();
    }
    // A one-triangle shape moved by a controller, as an avatar's skin is.
    void AddSkin()
    {
        Library& library = TheLibrary();
        auto* shape = new Shape;
        shape->sources.push_back(new Source(3, 3, new float[9] { 0, 0, 0, 10, 0, 0, 0, 10, 0 }));
        shape->SetPositionSource(0);
        const uint32_t corners[3] = { 0, 1, 2 };
        shape->meshes.push_back(new IndexedMesh(shape, 4, 3, corners, false));
        shape->driver = &library.animationController;
        library.shapeList.push_back(shape);
        auto* matShape = new MatShape(shape, nullptr, nullptr);
        matShape->name = QStringLiteral("Skin");
        library.renderShapeList.push_back(matShape);
    }

    QTemporaryDir dir;
    FileDialogSink previous;
};

TEST_F(ExportMenuTest, ExportObjWritesTheSkinAndItsLibraries)
{
    MessageSpy spy;
    AddSkin();
    const QString path = dir.filePath(QStringLiteral("scene.obj"));
    AnswerWith(path);
    w()->action_ExportOBJ->trigger();
    const QByteArray obj = Tessaly::Test::readAll(path);
    EXPECT_TRUE(obj.contains("mtllib scene.mtl\n"));
    EXPECT_TRUE(obj.contains("v 10.000000 0.000000 0.000000\n"));
    EXPECT_TRUE(obj.contains("f 1 2 3\n"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("scene.mtl"))));
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(ExportMenuTest, ACacheWithoutRecordingIsRefusedWithAMessage)
{
    MessageSpy spy;
    AddSkin();
    const QString path = dir.filePath(QStringLiteral("scene.pc2"));
    AnswerWith(path);
    w()->actionPoint_Cache->trigger();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("No animation data found."));
}

} // namespace
