#include "Tessalyne/TessalyneFixture.h"

#include "Tessalyne/QtView3D.h"

#include "Common/FileDialog.h"
#include "Dialog/DialogMultiview.h"
#include "Dialog/DialogPreviewWindow.h"
#include "Dialog/DialogVideoCapture.h"
#include "Dialog/PatternSnapShot.h"
#include "Finder/Finder.h"
#include "Finder/FinderFavoriteList.h"
#include "GuiBase/View3DBase.h"
#include "KTWidget/KTMainDockWidget.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "Tessalyne/QtView2D.h"
#include "Tessalyne/KTTitleBar.h"
#include "Support/MessageSpy.h"
#include "VideoEditor/VideoEditor.h"

#include <opencv2/videoio.hpp>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "KTWidget/KTCustomDoubleSpinBox.h"

using namespace Tessaly;

namespace {

class TessalyneCaptureTest : public Test::MainWindowTest
{
protected:
    void SetUp() override
    {
        MultiviewSettings().clear();
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("pattern snapshot")).clear();
        MainWindowTest::SetUp();
        frame->resize(1200, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        QTest::qWait(50);
    }
    void TearDown() override
    {
        SetFileDialogSink(nullptr);
        if (w()->capture.finder)
            w()->capture.finder->WaitForRefreshThreads();
        MainWindowTest::TearDown();
        MultiviewSettings().clear();
    }
    // Every file dialog answers with this path.
    void Answer(const QString& path)
    {
        SetFileDialogSink([path](const FileDialogRequest&) { return FileDialogAnswer{ { path }, QString() }; });
    }
    Tessaly::Test::MessageSpy spy;
};

} // namespace

TEST_F(TessalyneCaptureTest, TheLibraryDockHoldsTheBrowserOfTheAssetFavourites)
{
    QDockWidget* dock = w()->capture.libraryDock;
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Library"));
    EXPECT_EQ(dock->widget(), w()->capture.finder);
    EXPECT_TRUE(dock->isVisible());
    ASSERT_TRUE(w()->capture.finder->favoriteList);
    EXPECT_EQ(w()->capture.finder->favoriteList->entries.size(), 6u);
    const QImage shot = dock->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 100);
}

TEST_F(TessalyneCaptureTest, The3DViewRendersTileByTileLargerThanTheWindow)
{
    View3DBase* view = w()->Get3DView();
    ASSERT_TRUE(view);
    QTest::qWait(100);
    const QSize size(view->GetWidth() * 2 + 3, view->GetHeight());
    ASSERT_GT(size.width(), 10);
    const QImage image = w()->RenderTiled3DImage(size.width(), size.height(), false, false);
    ASSERT_EQ(image.size(), size);
    // The background covers the whole picture, the right edge tile included.
    const QRgb left = image.pixel(2, 2);
    const QRgb right = image.pixel(size.width() - 2, 2);
    EXPECT_EQ(qAlpha(left), 255);
    EXPECT_EQ(left, right);
}

TEST_F(TessalyneCaptureTest, TheCaptureFrameShapesThe3DViewButNotTheSavedPicture)
{
    auto* view = dynamic_cast<QtView3D*>(w()->Get3DView());
    ASSERT_TRUE(view);
    QTest::qWait(100);
    const int width = view->GetWidth();
    const int height = view->GetHeight();
    ASSERT_GT(width, 200);
    ASSERT_GT(height, 200);
    const QImage unframed = w()->RenderTiled3DImage(width, height, false, false);

    // A frame smaller than the window in both directions: the scene is drawn at exactly that size, centred.
    w()->SetCaptureFrame(true, true, 120, 90);
    ASSERT_TRUE(view->MakeCurrent());
    view->DrawFrame(float(width), float(height));
    EXPECT_EQ(view->camera.viewportWidth, 120);
    EXPECT_EQ(view->camera.viewportHeight, 90);
    EXPECT_EQ(view->camera.viewportX, width / 2 - 60);
    // A wider frame than the window keeps its shape inside the window, at the origin when not centred.
    w()->SetCaptureFrame(true, false, width * 4, height);
    view->DrawFrame(float(width), float(height));
    EXPECT_EQ(view->camera.viewportWidth, width);
    EXPECT_NEAR(view->camera.viewportHeight, height / 4, 1);
    EXPECT_EQ(view->camera.viewportX, 0);

    // The picture itself fills the whole output whatever frame the window shows.
    const QImage framed = w()->RenderTiled3DImage(width, height, false, false);
    EXPECT_TRUE(view->fixedSize) << "the frame stays on for the dialog";
    EXPECT_EQ(framed, unframed);
    w()->SetCaptureFrame(false, true, 0, 0);
    EXPECT_FALSE(view->fixedSize);
}

TEST_F(TessalyneCaptureTest, The3DWindowSnapshotIsSavedAtTheDialogsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    DialogMultiview* dialog = w()->capture.multiview;
    View3DBase* view = w()->Get3DView();
    view->SetAction(24);
    int32_t toolWhileOpen = -1;
    QTimer::singleShot(100, dialog, [dialog, &toolWhileOpen] {
        toolWhileOpen = View3DBase::current3DMode;
        dialog->okButton->click();
    });
    ASSERT_TRUE(w()->SaveCaptureByKind(18, path));
    EXPECT_EQ(toolWhileOpen, 0) << "the pictures are taken with the plain move tool";
    EXPECT_EQ(View3DBase::current3DMode, 24) << "the user's tool comes back";
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.width(), int(dialog->pixelWidth));
    EXPECT_EQ(saved.height(), int(dialog->pixelHeight));
    EXPECT_EQ(saved.dotsPerMeterX(), 2834);
    EXPECT_FALSE(w()->Get3DView()->fixedSize) << "the capture frame is off after saving";
}

TEST_F(TessalyneCaptureTest, TheMultiviewDialogGivesTheUsersToolBackWhenCancelled)
{
    QTemporaryDir dir;
    View3DBase* view = w()->Get3DView();
    view->SetAction(24);
    ASSERT_TRUE(w()->SaveCaptureByKind(43, dir.filePath(QStringLiteral("look.png"))));
    DialogMultiview* dialog = w()->capture.multiview;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(View3DBase::current3DMode, 0);
    EXPECT_TRUE(view->fixedSize);
    dialog->cancelButton->click();
    EXPECT_EQ(View3DBase::current3DMode, 24);
    EXPECT_FALSE(view->fixedSize);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("look.png"))));
}

TEST_F(TessalyneCaptureTest, The2DSnapshotSavesATransparentA4AtFivePixelsPerMillimetre)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("patterns.png"));
    w()->OnFileSave2DScreenCapture();
    PatternSnapShot* dialog = w()->capture.patternSnapshot;
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(spy.messages().isEmpty());
    Answer(path);
    dialog->okButton->click();
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(1050, 1485));
    EXPECT_TRUE(saved.hasAlphaChannel());
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 0);
    EXPECT_EQ(saved.dotsPerMeterX(), 5000);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(w()->capture.snapshotActive);
}

TEST_F(TessalyneCaptureTest, The2DSnapshotLaysPagesOverEveryPattern)
{
    PatternEditor* editor = w()->view2D->editor;
    // A piece 300 mm wide needs two A4 pages side by side.
    Pattern piece(std::vector<Vector2> { { 0, 0 }, { 300, 0 }, { 300, 100 }, { 0, 100 } });
    editor->patterns.push_back(&piece);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.png"));
    w()->OnFileSave2DScreenCapture();
    PatternSnapShot* dialog = w()->capture.patternSnapshot;
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(editor->snapshotPages.on);
    EXPECT_EQ(editor->snapshotPages.pagesAcross, 2);
    EXPECT_EQ(editor->snapshotPages.pagesDown, 1);
    Answer(path);
    dialog->okButton->click();
    editor->patterns.clear();
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(2 * 1050, 1485));
    EXPECT_FALSE(editor->snapshotPages.on);
}

TEST_F(TessalyneCaptureTest, ATurntableRecordingIsPreviewedAndSavedAsAnAvi)
{
    g_workingMode = kSimulationMode;
    w()->OpenVideoCaptureDialog(false, true);
    DialogVideoCapture* dialog = w()->capture.videoCapture;
    ASSERT_TRUE(dialog->isVisible());
    KTMainDockWidget* dock = w()->Get3DViewDock();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isFloating());
    QToolButton* modeSwitch = frame->titleBar->modeButton;
    EXPECT_FALSE(modeSwitch->isEnabled()) << "the working mode stays while the 3D window is laid out for recording";
    dialog->sizeComboBox->setCurrentIndex(5);
    QTest::qWait(100);
    dialog->durationSpinBox->setValue(1.0);
    View3DBase* view = w()->Get3DView();
    if (!view->IsTimerRunning())
        view->CreateTimer();
    dialog->startBtn->click();
    DialogPreviewWindow* preview = w()->capture.preview;
    for (int i = 0; i < 400 && !preview->isVisible(); ++i)
        QTest::qWait(25);
    ASSERT_TRUE(preview->isVisible());
    ASSERT_TRUE(preview->editor);
    VideoObject* clip = preview->editor->GetClip(0);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameTimes.size(), 30u);
    ASSERT_GE(clip->imageFiles.size(), 2u);
    EXPECT_TRUE(clip->imageFiles[1].endsWith(QStringLiteral("/0.0333333.png")));
    EXPECT_TRUE(QFile::exists(clip->imageFiles[1]));
    const QString imageFolder = clip->imageFolder;
    EXPECT_FALSE(w()->GetVideoRecorder());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turn.avi"));
    Answer(path);
    const int width = view->GetWidth() & ~1;
    const int height = view->GetHeight() & ~1;
    preview->saveAction->trigger();
    cv::VideoCapture reader(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(reader.isOpened());
    EXPECT_EQ(int(reader.get(cv::CAP_PROP_FRAME_WIDTH)), width);
    EXPECT_EQ(int(reader.get(cv::CAP_PROP_FRAME_HEIGHT)), height);
    int frames = 0;
    cv::Mat frame;
    while (reader.read(frame))
        ++frames;
    EXPECT_EQ(frames, 30);
    // Saving ends the capture: the 3D window is docked again and the previews are gone.
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_TRUE(modeSwitch->isEnabled());
    EXPECT_FALSE(QDir(imageFolder).exists());
    EXPECT_TRUE(spy.messages().isEmpty()) << spy.messages().front().text.toStdString();
}

TEST_F(TessalyneCaptureTest, VideoCaptureIsRefusedOutsideSimulationAndAnimation)
{
    g_workingMode = kColorwayMode;
    w()->OpenVideoCaptureDialog(false, true);
    EXPECT_FALSE(w()->capture.videoCapture->isVisible());
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Video Capture is only available on Simulation and Animation mode."));
    g_workingMode = kSimulationMode;
}

TEST_F(TessalyneCaptureTest, TheViewsTakeLocalFilesButNotTextFromOtherPrograms)
{
    auto* view = dynamic_cast<QtView3D*>(w()->Get3DView());
    ASSERT_TRUE(view);
    QWidget* target = view->graphicsView->viewport();
    QMimeData text;
    text.setHtml(QStringLiteral("/tmp/Ghost.zpac"));
    QDropEvent dropText(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropText);
    EXPECT_TRUE(spy.messages().isEmpty());

    QMimeData file;
    file.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/no-such-folder/Ghost.zpac")) });
    QDragEnterEvent enterFile(QPoint(10, 10), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enterFile);
    EXPECT_TRUE(enterFile.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The file went to the main window's loader, which tells that it is not there.
    EXPECT_FALSE(spy.messages().isEmpty());
}
