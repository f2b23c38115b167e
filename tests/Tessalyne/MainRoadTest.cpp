// The main road of the running program: a sewn garment made in the pattern window is saved from
// the File menu, opened again through the open commands, shown in the 2D and 3D windows (grabbed
// pictures), simulated with "Simulate", saved and reopened; a damaged file leaves the garment alone.

#include <GL/glew.h>

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Common/FileDialog.h"
#include "Common/FileKind.h"
#include "Ingredient/Library.h"
#include "KTWidget/KTMainDockWidget.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "Renderer/MatShape.h"
#include "Support/AnswerFileDialogs.h"
#include "Support/GLTestContext.h"
#include "Support/MessageSpy.h"
#include "Tessalyne/QtView2D.h"
#include "Tessalyne/QtView3D.h"
#include "Tessalyne/ViewHostWidgets.h"
#include "TessalyneFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Tessaly;
using Tessaly::Test::AnswerFileDialogs;
using Tessaly::Test::MainWindowTest;
using Tessaly::Test::MessageSpy;

namespace {

// The pattern plane shown by the 2D window: 400 mm across, centred between the two pieces.
const Vector2 kPatternCentre { 0.0f, 1250.0f };
constexpr float kPatternHalfWidth = 200.0f;

class MainRoadTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (Tessaly::Test::GLTestContext::noDisplay())
            GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
        view3D = dynamic_cast<QtView3D*>(w()->Get3DView());
        ASSERT_NE(view3D, nullptr);
        ASSERT_NE(w()->view2D, nullptr);
        editor = w()->view2D->editor;
        frame->resize(1000, 700);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        w()->dummyWindow->resize(900, 600);
        QCoreApplication::processEvents();
        // What the first tick asks of the window: the scene with the shipped avatar.
        w()->InitializeScene();
        ASSERT_NE(TheLibrary().currentAvatar, nullptr) << "the asset folder's default avatar";
        view3D->showBackgroundTexture = false;
        view3D->gridVisible = false;
        std::copy(kBackground, kBackground + 3, view3D->backgroundColor);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        if (editor)
            editor->ClearUndoStack();
        MainWindowTest::TearDown();
    }

    // A 140 x 200 mm piece whose 2D box lies where its 3D place should be: in front of the chest.
    Pattern* AddPiece(float x0, const char* name)
    {
        const float y0 = 1150.0f;
        auto* piece = new Pattern(
            std::vector<Vector2> { { x0, y0 }, { x0 + 140, y0 }, { x0 + 140, y0 + 200 }, { x0, y0 + 200 } });
        piece->name = QString::fromLatin1(name);
        editor->RecordSinglePatternChange(piece, false, nullptr);
        return piece;
    }
    // Front's right edge sewn to Back's left edge, the second line walked backwards.
    void Sew(Pattern* a, Pattern* b)
    {
        auto* pair = new SeamLinePair();
        pair->firstSeamLine.InitSeamAllowance(a, pair->firstSeamLine.color, a->lines[1], a->lines[1], 0.0f, 1.0f, true);
        pair->secondSeamLine.InitSeamAllowance(b, pair->secondSeamLine.color, b->lines[3], b->lines[3], 1.0f, 0.0f,
                                               false);
        ASSERT_TRUE(editor->RecordSeamLinePairsAdded({ pair }));
    }
    void MakeGarment()
    {
        Pattern* front = AddPiece(-160.0f, "Front");
        Pattern* back = AddPiece(20.0f, "Back");
        Sew(front, back);
        ASSERT_NE(TheLibrary().currentClothController, nullptr);
    }

    // ---- pictures ----
    QImage Grab2D()
    {
        QOpenGLWidget* viewport = w()->view2D->viewport;
        editor->camera.SetPosition({ kPatternCentre.x, kPatternCentre.y, 0.0f });
        editor->camera.halfWidth = kPatternHalfWidth;
        editor->camera.viewportWidth = viewport->width();
        editor->camera.viewportHeight = viewport->height();
        return viewport->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
    QPoint PixelOf2D(const QImage& picture, const Vector2& world) const
    {
        const float scale = float(picture.width()) / (2.0f * kPatternHalfWidth);
        const float halfHeight = picture.height() / scale / 2.0f;
        return QPoint(int((world.x - (kPatternCentre.x - kPatternHalfWidth)) * scale),
                      int(((kPatternCentre.y + halfHeight) - world.y) * scale));
    }
    QImage Grab3D()
    {
        view3D->Repaint(true);
        QCoreApplication::processEvents();
        return view3D->GrabFrame().convertToFormat(QImage::Format_RGB32);
    }
    QPoint PixelOf3D(const QImage& picture, const Vector3& point) const
    {
        const Vector2 at = view3D->camera.WorldToScreen(point);
        return QPoint(int(at.x), picture.height() - 1 - int(at.y));
    }
    static bool IsBackground3D(QRgb pixel)
    {
        return std::abs(qRed(pixel) - 51) <= 3 && std::abs(qGreen(pixel) - 77) <= 3 && std::abs(qBlue(pixel) - 128) <= 3;
    }
    static Vector3 CentreOf(const Pattern& piece)
    {
        Vector3 sum {};
        for (const Vector3& p : piece.Mesh3D::positions)
            sum = sum + p;
        return piece.Mesh3D::positions.empty() ? sum : sum / float(piece.Mesh3D::positions.size());
    }
    Pattern* Find(const QString& name) const
    {
        for (Pattern* piece : editor->patterns)
            if (piece && piece->name == name)
                return piece;
        return nullptr;
    }
    QString Title2D() const
    {
        return qobject_cast<KTMainDockWidget*>(w()->window2D)->titleBar->titleLabel->text();
    }
    // Saves the garment through the File menu's save command, the dialog answered with path.
    void SaveThroughMenu(const QString& path)
    {
        AnswerFileDialogs answer(path);
        w()->action_FileSaveCloth->trigger();
        ASSERT_EQ(answer.asked, 1);
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    void OpenThroughMenu(const QString& path)
    {
        AnswerFileDialogs answer(path);
        w()->action_FileLoadCloth->trigger();
        ASSERT_EQ(answer.asked, 1);
    }

    static constexpr float kBackground[3] = { 0.2f, 0.3f, 0.5f };
    QtView3D* view3D = nullptr;
    PatternEditor* editor = nullptr;
    QTemporaryDir dir;
};

TEST_F(MainRoadTest, AGarmentSavedOpenedSimulatedAndReopenedThroughTheWindowKeepsItsPiecesAndShape)
{
    MessageSpy spy;
    MakeGarment();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(w()->HasUnsavedChanges()) << "the garment was made, not saved";

    // Save from the File menu.
    const QString first = dir.filePath(QStringLiteral("shirt.zpac"));
    SaveThroughMenu(first);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(w()->HasUnsavedChanges());
    EXPECT_EQ(w()->CurrentGarmentPath(), first);
    EXPECT_EQ(Title2D(), QStringLiteral("shirt.zpac"));

    // Open it through the File menu: new pieces, the same garment.
    const std::vector<Pattern*> made(editor->patterns.begin(), editor->patterns.end());
    OpenThroughMenu(first);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(w()->m_LastLoadSucceeded);
    for (const MessageRecord& message : spy.messages())
        ADD_FAILURE() << "unexpected message: " << message.text.toStdString();
    ASSERT_EQ(editor->patterns.size(), 2u);
    EXPECT_NE(std::vector<Pattern*>(editor->patterns.begin(), editor->patterns.end()), made) << "read anew";
    Pattern* front = Find(QStringLiteral("Front"));
    Pattern* back = Find(QStringLiteral("Back"));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(editor->seamLinePairs.size(), 1u);
    EXPECT_FALSE(w()->HasUnsavedChanges()) << "an opened garment is what its file holds";
    EXPECT_EQ(w()->CurrentGarmentPath(), first);
    EXPECT_EQ(Title2D(), QStringLiteral("shirt.zpac"));
    EXPECT_EQ(w()->menuRecent->actions().last()->objectName(), first);

    // The garment's cloth sits in the scene: under "3D Simulation", its shapes under "Cloth",
    // colliding with the avatar.
    ClothController* cloth = TheLibrary().currentClothController;
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->renderNode, view3D->clothNode);
    EXPECT_FALSE(cloth->collisionMeshes.empty()) << "the avatar's skins";
    ASSERT_NE(front->matShape, nullptr);
    EXPECT_EQ(front->matShape->sceneParent, view3D->clothNode);

    // The pattern window shows both pieces where they lie, the background around them.
    const QImage pattern = Grab2D();
    ASSERT_FALSE(pattern.isNull());
    const QRgb background2D = qRgb(199, 199, 199);
    EXPECT_EQ(pattern.pixel(3, 3) & 0xffffff, background2D & 0xffffff);
    for (const Vector2 centre : { Vector2 { -90.0f, 1250.0f }, Vector2 { 90.0f, 1250.0f } }) {
        const QPoint at = PixelOf2D(pattern, centre);
        ASSERT_TRUE(pattern.rect().contains(at));
        EXPECT_NE(pattern.pixel(at) & 0xffffff, background2D & 0xffffff)
            << "a piece at " << centre.x << ", " << centre.y;
    }

    // The 3D window shows the avatar and the pieces in front of it.
    QImage picture = Grab3D();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(IsBackground3D(picture.pixel(2, 2)));
    for (Pattern* piece : { front, back }) {
        const QPoint at = PixelOf3D(picture, CentreOf(*piece));
        ASSERT_TRUE(picture.rect().contains(at)) << piece->name.toStdString();
        EXPECT_FALSE(IsBackground3D(picture.pixel(at))) << piece->name.toStdString();
    }
    const Vector3 centre = TheLibrary().currentAvatar->GetCenter();
    EXPECT_FALSE(IsBackground3D(picture.pixel(PixelOf3D(picture, centre)))) << "the avatar";

    // "Simulate" runs the garment: the cloth moves.
    const std::vector<Vector3> before = front->Mesh3D::positions;
    w()->action_SimStop->setChecked(false);
    w()->action_SimStop->trigger();
    ASSERT_TRUE(w()->action_SimStop->isChecked());
    EXPECT_TRUE(cloth->IsActive());
    for (int i = 0; i < 4; ++i) {
        Grab3D();
        view3D->Tick();
    }
    w()->action_SimStop->trigger();
    EXPECT_FALSE(cloth->IsActive());
    ASSERT_EQ(front->Mesh3D::positions.size(), before.size());
    float moved = 0.0f;
    for (size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, Length(front->Mesh3D::positions[i] - before[i]));
    EXPECT_GT(moved, 1.0f) << "millimetres the front moved in the simulation";
    const std::vector<Vector3> simulated = front->Mesh3D::positions;

    // Save the simulated garment under a new name, reopen it: the draped shape comes back.
    const QString second = dir.filePath(QStringLiteral("draped.zpac"));
    SaveThroughMenu(second);
    if (HasFatalFailure())
        return;
    w()->OpenFile(second);
    EXPECT_TRUE(w()->m_LastLoadSucceeded);
    ASSERT_EQ(editor->patterns.size(), 2u);
    Pattern* reopened = Find(QStringLiteral("Front"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->Mesh3D::positions.size(), simulated.size());
    float difference = 0.0f;
    for (size_t i = 0; i < simulated.size(); ++i)
        difference = std::max(difference, Length(reopened->Mesh3D::positions[i] - simulated[i]));
    EXPECT_LT(difference, 0.01f) << "the reopened garment keeps its draped shape";
    EXPECT_EQ(Title2D(), QStringLiteral("draped.zpac"));
    EXPECT_EQ(w()->CurrentGarmentPath(), second);
}

TEST_F(MainRoadTest, ADamagedGarmentOpenedThroughTheWindowIsReportedAndTheOpenGarmentStays)
{
    MakeGarment();
    ASSERT_FALSE(HasFailure());
    const QString good = dir.filePath(QStringLiteral("good.zpac"));
    SaveThroughMenu(good);
    ASSERT_FALSE(HasFailure());
    const std::vector<Pattern*> open(editor->patterns.begin(), editor->patterns.end());
    ClothController* cloth = TheLibrary().currentClothController;

    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        { "cut.zpac", bytes.left(bytes.size() / 2) },
        { "noise.zpac", QByteArray(4000, '\x5a') },
        { "noise.pac", QByteArray("\x10\x01\x00\x00 garbage after a version", 32) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(c.content);
        damaged.close();
        MessageSpy spy;
        w()->OpenFile(path);
        EXPECT_FALSE(w()->m_LastLoadSucceeded);
        ASSERT_GE(spy.messages().size(), 1);
        EXPECT_TRUE(spy.messages().last().text.startsWith(QStringLiteral("Failed to")))
            << spy.messages().last().text.toStdString();
        EXPECT_EQ(std::vector<Pattern*>(editor->patterns.begin(), editor->patterns.end()), open);
        EXPECT_EQ(TheLibrary().currentClothController, cloth);
        EXPECT_EQ(w()->CurrentGarmentPath(), good);
        EXPECT_EQ(Title2D(), QStringLiteral("good.zpac"));
    }
}

TEST_F(MainRoadTest, AProjectSavedAndOpenedThroughTheWindowBringsItsGarmentBackIntoBothWindows)
{
    MakeGarment();
    if (HasFatalFailure())
        return;
    const QString project = dir.filePath(QStringLiteral("look.ZPrj"));
    {
        AnswerFileDialogs answer(project);
        w()->actionSave_Project->trigger();
        ASSERT_EQ(answer.asked, 1);
    }
    ASSERT_TRUE(QFile::exists(project));
    const std::vector<Pattern*> made(editor->patterns.begin(), editor->patterns.end());
    {
        MessageSpy spy;
        AnswerFileDialogs answer(project);
        w()->actionOpen_Project->trigger();
        ASSERT_EQ(answer.asked, 1);
    }
    EXPECT_TRUE(w()->m_LastLoadSucceeded);
    EXPECT_EQ(w()->m_CurrentProjectFile, project);
    EXPECT_EQ(Title2D(), QStringLiteral("look.ZPrj"));
    ASSERT_EQ(editor->patterns.size(), 2u);
    EXPECT_NE(std::vector<Pattern*>(editor->patterns.begin(), editor->patterns.end()), made) << "read anew";
    EXPECT_NE(Find(QStringLiteral("Front")), nullptr);
    EXPECT_EQ(editor->seamLinePairs.size(), 1u);
    ClothController* cloth = TheLibrary().currentClothController;
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->renderNode, view3D->clothNode);
    EXPECT_FALSE(w()->HasUnsavedChanges());

    // The 3D window shows the project's garment.
    const QImage picture = Grab3D();
    for (Pattern* piece : editor->patterns) {
        const QPoint at = PixelOf3D(picture, CentreOf(*piece));
        ASSERT_TRUE(picture.rect().contains(at));
        EXPECT_FALSE(IsBackground3D(picture.pixel(at))) << piece->name.toStdString();
    }
}

} // namespace
