#include "VideoEditor/VideoObject.h"

#include "Support/FakeCaptureWindow.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <opencv2/videoio.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

using namespace Tessaly;

namespace {

constexpr float kStep = 1.0f / 30.0f;

// Turns the recording as the 3D tick would, one tick per real step.
void Record(VideoObject& video, Tessaly::Test::FakeCaptureWindow& window, bool turntable, int ticks, float elapsed)
{
    video.recording = true;
    for (int i = 0; i < ticks; ++i) {
        if (turntable && !(video.videoTime < video.duration))
            break;
        video.CaptureFrame(kStep, &window, turntable, elapsed);
    }
    video.recording = false;
}

float YawOf(const Matrix4& m)
{
    return std::atan2(m.m[8], m.m[0]) * 180.0f / 3.1415927f;
}

} // namespace

TEST(VideoObject, AOneSecondTurntableTakesThirtyFramesTwelveDegreesApart)
{
    Tessaly::Test::FakeCaptureWindow window(161, 121);
    window.view.camera.SetFrontView(3000.0f);
    VideoObject video(QStringLiteral("clip.avi"), 1.0f, QRect(0, 0, 161, 121), true);
    Record(video, window, true, 1000, kStep);
    ASSERT_EQ(video.frameTimes.size(), 30u);
    ASSERT_EQ(video.cameraMatrices.size(), 30u);
    EXPECT_FLOAT_EQ(video.frameTimes[1], kStep);
    for (size_t i = 1; i < video.cameraMatrices.size(); ++i) {
        float turn = YawOf(video.cameraMatrices[i]) - YawOf(video.cameraMatrices[i - 1]);
        turn = std::remainder(turn, 360.0f);
        EXPECT_NEAR(std::fabs(turn), 12.0f, 0.01f) << i;
    }
}

TEST(VideoObject, ThreeSecondsTakeNinetyOneFramesBecauseTheStepsSumShort)
{
    Tessaly::Test::FakeCaptureWindow window(64, 48);
    VideoObject video(QStringLiteral("clip.avi"), 3.0f, QRect(0, 0, 64, 48), true);
    Record(video, window, true, 1000, kStep);
    EXPECT_EQ(video.frameTimes.size(), 91u);
}

TEST(VideoObject, SlowTicksTakeOneFreeViewFramePerTick)
{
    Tessaly::Test::FakeCaptureWindow window(64, 48);
    VideoObject video(QStringLiteral("clip.avi"), QRect(0, 0, 64, 48));
    Record(video, window, false, 10, 0.1f);
    EXPECT_EQ(video.frameTimes.size(), 10u);
    EXPECT_LT(video.videoTime, video.realTime);
    // Without real time passing only the first frame is ever taken.
    VideoObject still(QStringLiteral("clip.avi"), QRect(0, 0, 64, 48));
    Record(still, window, false, 10, 0.0f);
    EXPECT_EQ(still.frameTimes.size(), 1u);
}

TEST(VideoObject, PreviewImagesAreNamedByTheirTimesAndGoWithTheRecording)
{
    Tessaly::Test::FakeCaptureWindow window(161, 121);
    QString folder;
    {
        VideoObject video(QStringLiteral("clip.avi"), 1.0f, QRect(0, 0, 161, 121), true);
        Record(video, window, true, 1000, kStep);
        ASSERT_TRUE(video.MakePreviewImages(&window));
        EXPECT_TRUE(window.iconPanels);
        folder = video.imageFolder;
        ASSERT_EQ(video.imageFiles.size(), 30u);
        EXPECT_EQ(video.imageFiles[1], folder + QStringLiteral("0.0333333.png"));
        // Fitted into 800 x 600 with the view's shape.
        EXPECT_EQ(QImage(video.imageFiles[1]).size(), QSize(798, 600));
        EXPECT_FALSE(video.GetImageAt(kStep).isNull());
        EXPECT_TRUE(video.GetImageAt(0.5f * kStep).isNull());
        // A split part shares the pictures: the folder stays while it lives.
        auto part = std::make_unique<VideoObject>(&video);
        part->imageFiles = video.imageFiles;
        video.imageStore.reset();
        EXPECT_TRUE(QFileInfo::exists(video.imageFiles[0]));
        part.reset();
        EXPECT_FALSE(QDir(folder).exists());
    }
    VideoObject empty(QStringLiteral("clip.avi"), QRect(0, 0, 161, 121));
    EXPECT_FALSE(empty.MakePreviewImages(&window));
    EXPECT_TRUE(window.iconPanels);
}

// 4:2:0 frames have even sides: an odd view side loses its last pixel.
TEST(VideoObject, SavesAnIyuvAviOfTheViewSizeThatReadsBack)
{
    Tessaly::Test::FakeCaptureWindow window(161, 121);
    VideoObject video(QStringLiteral("clip.avi"), 1.0f, QRect(0, 0, 161, 121), true);
    Record(video, window, true, 1000, kStep);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turn.avi"));
    ASSERT_TRUE(video.SaveAvi(&window, path));
    cv::VideoCapture reader(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(reader.isOpened());
    EXPECT_EQ(int(reader.get(cv::CAP_PROP_FRAME_WIDTH)), 160);
    EXPECT_EQ(int(reader.get(cv::CAP_PROP_FRAME_HEIGHT)), 120);
    const int fourcc = int(reader.get(cv::CAP_PROP_FOURCC));
    EXPECT_EQ(fourcc, cv::VideoWriter::fourcc('I', 'Y', 'U', 'V'));
    int frames = 0;
    cv::Mat frame;
    cv::Vec3b first;
    while (reader.read(frame)) {
        if (frames == 0)
            first = frame.at<cv::Vec3b>(60, 80);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    const QColor expected = Tessaly::Test::FakeCaptureWindow::CameraColour(video.cameraMatrices[0]);
    EXPECT_NEAR(first[2], expected.red(), 12);
    EXPECT_NEAR(first[1], expected.green(), 12);
    EXPECT_NEAR(first[0], expected.blue(), 12);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("turn.avi") });
}

TEST(VideoObject, AWriterThatCannotOpenReportsAndKeepsTheOldFile)
{
    Tessaly::Test::MessageSpy spy;
    Tessaly::Test::FakeCaptureWindow window(161, 121);
    VideoObject video(QStringLiteral("clip.avi"), 1.0f, QRect(0, 0, 161, 121), true);
    Record(video, window, true, 5, kStep);
    const QString path = QStringLiteral("/proc/no-such-folder/turn.avi");
    EXPECT_FALSE(video.SaveAvi(&window, path));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Failed to save the Video file - Codec Error."));
}
