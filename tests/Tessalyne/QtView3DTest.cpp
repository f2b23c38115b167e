// The 3D window of the running main window: the shipped avatar and a two-piece garment around it,
// grabbed from the OpenGL viewport after a drawn frame.

#include <GL/glew.h>

#include "Tessalyne/QtView3D.h"

#include "Avatar/DefaultAvatarScene.h"
#include "Common/AppInfo.h"
#include "Ingredient/Transformer.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"
#include "Support/GLTestContext.h"
#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/KTSingleApplication.h"
#include "Tessalyne/Tessalyne.h"
#include "Tessalyne/TitleFrame.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QDockWidget>
#include <QGraphicsView>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class NoQuit : public InitializeInterface
{
public:
    void Quit() override { }
};

Vector3 Normalised(const Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v / length : v;
}

class QtView3DTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        AppInfo::Instance().InitializeForCurrentProcess();
        frame = new TitleFrame;
        g_mainWindow = new Tessalyne(qApp, frame, &quit, QString());
        auto* layout = new QVBoxLayout(frame->contentFrame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(g_mainWindow);
        view = dynamic_cast<QtView3D*>(g_mainWindow->Get3DView());
    }
    void TearDown() override
    {
        GraphicOptions::Instance().useShader = false;
        if (cloth) {
            cloth->patterns.clear();
            cloth->renderNode = nullptr;
        }
        // The render node gives back the references it holds on the pieces' scene shapes.
        for (SceneObject* object : node.sceneObjects)
            object->MinusRefer();
        node.sceneObjects.clear();
        scene.reset();
        pieces.clear();
        ReleaseMainWindowAndLibrary();
        delete frame;
        PatternFixture::TearDown();
    }

    // A square piece of the garment across the line of sight, side mm wide, centred at the point.
    Pattern& AddPiece(const Vector3& centre, const Vector3& right, const Vector3& up, float side, Material* material)
    {
        auto piece = std::make_unique<Pattern>(
            std::vector<Vector2> { { 0, 0 }, { side, 0 }, { side, side }, { 0, side } });
        Tessaly::Test::GiveMesh(*piece, { { 0, 0 }, { side, 0 }, { side, side }, { 0, side } }, { 0, 1, 2, 0, 2, 3 });
        const float h = side / 2.0f;
        const Vector3 corners[4] = { centre - right * h - up * h, centre + right * h - up * h,
                                     centre + right * h + up * h, centre - right * h + up * h };
        for (int i = 0; i < 4; ++i)
            piece->Mesh3D::positions[i] = corners[i];
        for (int i = 0; i < 4; ++i)
            piece->textureCoordinates.push_back({ 0.0f, 0.0f });
        piece->lines[0]->meshPointIndices = { 0, 1 };
        piece->lines[1]->meshPointIndices = { 1, 2 };
        piece->lines[2]->meshPointIndices = { 2, 3 };
        piece->lines[3]->meshPointIndices = { 3, 0 };
        piece->clothController = cloth;
        cloth->patterns.push_back(piece.get());
        MatShape* shape = cloth->CreatePatternRenderShape(piece.get());
        EXPECT_NE(shape, nullptr);
        if (shape)
            for (MatMesh* mesh : shape->meshes)
                mesh->SetMaterial(material);
        pieces.push_back(std::move(piece));
        return *pieces.back();
    }

    Material* MakeMaterial(float r, float g, float b)
    {
        auto* material = new Material();
        material->frontDiffuse[0] = r;
        material->frontDiffuse[1] = g;
        material->frontDiffuse[2] = b;
        material->frontDiffuse[3] = 1.0f;
        library.materialList.push_back(material);
        return material;
    }

    QImage Draw()
    {
        view->Repaint(true);
        QCoreApplication::processEvents();
        return view->GrabFrame();
    }

    QPoint PixelOf(const QImage& picture, const Vector3& point) const
    {
        const Vector2 at = view->camera.WorldToScreen(point);
        return QPoint(int(at.x), picture.height() - 1 - int(at.y));
    }

    NoQuit quit;
    TitleFrame* frame = nullptr;
    QtView3D* view = nullptr;
    std::unique_ptr<Tessaly::Test::DefaultAvatarScene> scene;
    ClothController* cloth = nullptr;
    Transformer3D node;
    std::vector<std::unique_ptr<Pattern>> pieces;
};

TEST_F(QtView3DTest, TheMainWindowShowsTheAvatarAndTheGarmentInItsThreeDView)
{
    if (Tessaly::Test::GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(g_mainFrame, static_cast<MainFrameBase*>(g_mainWindow));
    EXPECT_EQ(view->graphicsView->viewport(), view->viewport) << "the OpenGL widget is the graphics view's viewport";
    EXPECT_EQ(view->viewport->format().profile(), QSurfaceFormat::CompatibilityProfile);

    scene = std::make_unique<Tessaly::Test::DefaultAvatarScene>();
    ASSERT_TRUE(scene->completed);
    cloth = scene->cloth;
    cloth->renderNode = &node;
    cloth->displayState.displayMode = 1;
    const float background[3] = { 0.2f, 0.3f, 0.5f };
    std::copy(background, background + 3, view->backgroundColor);
    view->showBackgroundTexture = false;
    view->gridVisible = false;
    // The default lights, as the scene's start gives them; the pieces are seen from either side.
    view->CreateDefaultLights(0);
    view->doubleSided = true;

    frame->resize(1400, 900);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // The 3D window alone, as its view toggle shows it.
    g_mainWindow->window2D->hide();
    QCoreApplication::processEvents();
    // The window area as the saved layout gives it.
    g_mainWindow->dummyWindow->resize(600, 500);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Draw().isNull());
    ASSERT_TRUE(view->cameraFramed);

    // Two pieces across the line of sight in front of the chest, one to each side of its centre.
    const Vector3 chest = scene->Find(QStringLiteral("j_c_chest"))->GetCenter();
    const Vector3 toEye = Normalised(view->camera.GetEye() - chest);
    const Vector3 right = Normalised(Cross(toEye, Vector3 { 0.0f, 1.0f, 0.0f }));
    const Vector3 up = Cross(right, toEye);
    const Vector3 leftCentre = chest + toEye * 300.0f - right * 150.0f;
    const Vector3 rightCentre = chest + toEye * 300.0f + right * 150.0f;
    AddPiece(leftCentre, right, up, 160.0f, MakeMaterial(0.9f, 0.1f, 0.1f));
    AddPiece(rightCentre, right, up, 160.0f, MakeMaterial(0.1f, 0.8f, 0.1f));

    // The same objects with and without the scene's shaders, in two different pictures.
    QImage pictures[2];
    for (const bool shaders : { false, true }) {
        SCOPED_TRACE(shaders ? "shaders" : "fixed function");
        GraphicOptions::Instance().useShader = shaders;
        view->frameDrawn = false;
        const QImage picture = Draw();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(view->frameDrawn) << "a drawn frame releases the next tick";
        EXPECT_EQ(view->SceneProgram() != nullptr, shaders);
        pictures[shaders ? 1 : 0] = picture;
        // Corners: the background.
        for (const QPoint corner : { QPoint(2, 2), QPoint(picture.width() - 3, 2) }) {
            const QRgb pixel = picture.pixel(corner);
            EXPECT_NEAR(qRed(pixel), 51, 2);
            EXPECT_NEAR(qGreen(pixel), 77, 2);
            EXPECT_NEAR(qBlue(pixel), 128, 2);
        }
        // The chest between the pieces: only the avatar, lit body colour.
        const QPoint body = PixelOf(picture, chest);
        ASSERT_TRUE(picture.rect().contains(body));
        const QRgb skin = picture.pixel(body);
        EXPECT_GT(qRed(skin), 60);
        EXPECT_GT(qRed(skin), qBlue(skin));
        // Each piece's centre: its fabric colour, shaded.
        const QRgb red = picture.pixel(PixelOf(picture, leftCentre));
        EXPECT_GT(qRed(red), 100);
        EXPECT_GT(qRed(red), 2 * qGreen(red));
        EXPECT_GT(qRed(red), 2 * qBlue(red));
        const QRgb green = picture.pixel(PixelOf(picture, rightCentre));
        EXPECT_GT(qGreen(green), 100);
        EXPECT_GT(qGreen(green), 2 * qRed(green));
        EXPECT_GT(qGreen(green), 2 * qBlue(green));
    }
    GraphicOptions::Instance().useShader = false;
    EXPECT_NE(pictures[0], pictures[1]);

    int triangles = 0;
    int vertices = 0;
    view->ClothCounts(*cloth, triangles, vertices);
    EXPECT_EQ(View3DBase::PolyCountText(triangles, vertices), QStringLiteral("Poly Count: 4 tris, 8 verts"));
}

TEST_F(QtView3DTest, AFrameIsNotDrawnWhileDrawingIsDisabled)
{
    if (Tessaly::Test::GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    frame->resize(400, 300);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    g_drawEnabled = false;
    view->frameDrawn = false;
    Draw();
    g_drawEnabled = true;
    EXPECT_FALSE(view->frameDrawn) << "the tick waits until a frame is really drawn";
    Draw();
    EXPECT_TRUE(view->frameDrawn);
}

} // namespace

namespace {

TEST_F(QtView3DTest, TheStartUpSceneIsTheShippedAvatarInTheMiddleOfTheView)
{
    if (Tessaly::Test::GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    // What the first tick asks of the main window.
    g_mainWindow->InitializeScene();
    ASSERT_NE(library.currentAvatar, nullptr) << "the asset folder's default avatar";
    frame->resize(1400, 900);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    g_mainWindow->dummyWindow->resize(600, 500);
    QCoreApplication::processEvents();
    const QImage picture = Draw();
    ASSERT_FALSE(picture.isNull());
    const QRgb middle = picture.pixel(picture.width() / 2, picture.height() / 3);
    const QRgb corner = picture.pixel(2, 2);
    EXPECT_NE(middle, corner) << "the avatar's chest is in the middle of the view";
    EXPECT_GT(qRed(middle), qBlue(middle));
    // A second call keeps the avatar it has.
    Avatar* first = library.currentAvatar;
    g_mainWindow->InitializeScene();
    EXPECT_EQ(library.currentAvatar, first);
    frame->grab().save(QStringLiteral("/tmp/views-window.png"));
}

} // namespace
