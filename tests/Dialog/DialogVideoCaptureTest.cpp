#include "Dialog/DialogVideoCapture.h"

#include "Dialog/DialogPreviewWindow.h"
#include "Support/FakeCaptureWindow.h"
#include "VideoEditor/VideoEditor.h"
#include "VideoEditor/VideoTimeLine.h"

#include <gtest/gtest.h>

#include "GuiBase/TitleBar.h"

#include <QAction>
#include <QGraphicsView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "KTWidget/KTCustomDoubleSpinBox.h"

using namespace Tessaly;

TEST(DialogVideoCapture, DigitsShowHoursMinutesAndSeconds)
{
    Tessaly::Test::FakeCaptureWindow window(320, 240);
    DialogVideoCapture dialog(&window);
    auto digits = [&] {
        QString text;
        for (QLabel* label : dialog.digitLabels)
            text += label->property("digitPicture").toString().right(5).left(1);
        return text;
    };
    dialog.ShowElapsedTime(65.5f);
    EXPECT_EQ(digits(), QStringLiteral("00105"));
    dialog.ShowElapsedTime(600.0f);
    EXPECT_EQ(digits(), QStringLiteral("01000"));
}

TEST(DialogVideoCapture, StartRecordsATurntableOfWholeSecondsAndCancelDiscardsIt)
{
    Tessaly::Test::FakeCaptureWindow window(320, 240);
    DialogVideoCapture dialog(&window);
    dialog.mode = DialogVideoCapture::kTurntable;
    dialog.ApplyModeLayout();
    dialog.durationSpinBox->setValue(2.9);
    dialog.directionComboBox->setCurrentIndex(1);
    dialog.startBtn->click();
    ASSERT_TRUE(window.recorder);
    EXPECT_EQ(window.recorder->duration, 2.0f);
    EXPECT_FALSE(window.recorder->clockwise);
    EXPECT_TRUE(window.recorder->recording);
    EXPECT_FALSE(window.iconPanels);
    EXPECT_TRUE(dialog.pauseBtn->isHidden());
    // The same button now cancels.
    dialog.startBtn->click();
    EXPECT_FALSE(window.recorder);
    EXPECT_TRUE(window.iconPanels);
    EXPECT_FALSE(dialog.pauseBtn->isEnabled());
    // Cancel keeps the duration; a reset brings 3 s and clockwise back.
    EXPECT_EQ(dialog.duration, 2.9f);
    dialog.ResetAndHide();
    EXPECT_EQ(dialog.duration, 3.0f);
    EXPECT_EQ(dialog.directionComboBox->currentIndex(), 0);
}

TEST(DialogVideoCapture, FreeViewPausesAndStops)
{
    Tessaly::Test::FakeCaptureWindow window(320, 240);
    DialogVideoCapture dialog(&window);
    dialog.mode = DialogVideoCapture::kFreeView;
    dialog.ApplyModeLayout();
    EXPECT_EQ(dialog.titleBar->titleLabel->text(), QStringLiteral("Free-View Video Capture"));
    dialog.startBtn->click();
    ASSERT_TRUE(window.recorder);
    dialog.pauseBtn->click();
    EXPECT_FALSE(window.recorder->recording);
    dialog.pauseBtn->click();
    EXPECT_TRUE(window.recorder->recording);
    dialog.stopBtn->click();
    EXPECT_EQ(window.stops, 1);
}

TEST(DialogPreviewWindow, PlaysSplitsOnTheTimelineAndDeletesClips)
{
    Tessaly::Test::FakeCaptureWindow window(160, 120);
    auto recording = std::make_unique<VideoObject>(QStringLiteral("clip.avi"), 1.0f, QRect(0, 0, 160, 120), true);
    recording->recording = true;
    for (int i = 0; i < 100 && recording->videoTime < recording->duration; ++i)
        recording->CaptureFrame(1.0f / 30.0f, &window, true, 1.0f / 30.0f);
    ASSERT_TRUE(recording->MakePreviewImages(&window));
    DialogPreviewWindow preview(&window);
    preview.LoadRecording(std::move(recording));
    preview.ShowPreview();
    ASSERT_TRUE(preview.editor);
    EXPECT_FALSE(preview.view->backgroundBrush().textureImage().isNull());

    // Right press on the ruler at the frame of 0.5 s, then "Split".
    preview.timeLine->popUpMenus = false;
    preview.timeLine->leftTime = 0.0f;
    preview.OnSliderEvent(4);
    EXPECT_EQ(preview.scale, 60.0f);
    preview.timeLine->leftTime = 0.0f;
    QTest::mousePress(preview.timeLine, Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
    QTest::mouseRelease(preview.timeLine, Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_NEAR(preview.editor->currentTime, 0.5f, 1e-4f);
    EXPECT_EQ(preview.timeLine->lastMenu, preview.splitMenu);
    preview.splitAction->trigger();
    ASSERT_EQ(preview.editor->GetClips().size(), 2u);

    // Right press on the second clip's row selects it and offers "Delete".
    QTest::mousePress(preview.timeLine, Qt::RightButton, Qt::NoModifier, QPoint(45, 50));
    QTest::mouseRelease(preview.timeLine, Qt::RightButton, Qt::NoModifier, QPoint(45, 50));
    EXPECT_TRUE(preview.editor->GetClip(1)->selected);
    EXPECT_EQ(preview.timeLine->lastMenu, preview.deleteMenu);
    preview.deleteClipAction->trigger();
    ASSERT_EQ(preview.editor->GetClips().size(), 1u);
    EXPECT_EQ(preview.editor->GetClip(0)->frameTimes.size(), 16u);

    // Play runs to the end and rewinds.
    preview.playAction->trigger();
    for (int i = 0; i < 200 && preview.editor->playing; ++i)
        preview.OnTimer();
    EXPECT_FALSE(preview.editor->playing);
    EXPECT_EQ(preview.editor->currentTime, preview.editor->startTime);

    // Closing asks for a new take; the clips go.
    preview.OnDeleteVideoEditor();
    EXPECT_FALSE(preview.editor);
    EXPECT_EQ(window.reopens, 1);
}
