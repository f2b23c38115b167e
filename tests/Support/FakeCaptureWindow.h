#pragma once
// A main window for the capture dialogs and recordings without OpenGL: a 3D view that only holds
// its camera and size, and a renderer that paints each picture in a colour taken from the camera,
// so every view and frame can be told apart.

#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "VideoEditor/CaptureHost.h"
#include "VideoEditor/VideoObject.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>

namespace Tessaly::Test {

class FakeCaptureWindow : public QWidget, public MainFrameBase, public CaptureHost
{
public:
    FakeCaptureWindow(int width, int height)
    {
        view.width = width;
        view.height = height;
    }

    View3DBase* Get3DView() override { return &view; }
    void SetIconPanelState(const bool& on) override { iconPanels = on; }

    // The colour of a camera: a hash of its matrix, rounded so that float noise does not count.
    static QColor CameraColour(const Matrix4& m)
    {
        size_t hash = 0;
        for (float v : m.m)
            hash = hash * 1000003u ^ std::hash<long>()(std::lround(v * 100.0f));
        return QColor(int(hash & 0xFF), int((hash >> 8) & 0xFF), int((hash >> 16) & 0xFF));
    }

    QImage RenderTiled3DImage(int width, int height, bool withAlpha, bool) override
    {
        ++renders;
        QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(CameraColour(view.camera.localMatrix));
        return image;
    }
    void SetCaptureFrame(bool on, bool centred, int width, int height) override
    {
        frameOn = on;
        frameCentred = centred;
        frameWidth = width;
        frameHeight = height;
    }
    void SetCaptureLock(bool on) override { locked = on; }
    void ComposeMultiviewImage(const QString& file, QImage& target, bool, bool colourway) override;
    void SetSnapshotPaper(float width, float height, bool, bool, bool noFrame) override
    {
        paperWidth = width;
        paperHeight = height;
        paperNoFrame = noFrame;
    }
    void RefitPatternView() override { ++refits; }
    bool SavePatternsScreenCapture(float pixelsPerMillimetre) override
    {
        savedPixelsPerMillimetre = pixelsPerMillimetre;
        return snapshotAnswer;
    }
    void LeavePatternSnapshot() override { ++leaves; }
    void CreateFreeViewRecorder(const QRect& rect) override
    {
        if (!recorder)
            recorder = std::make_unique<VideoObject>(QStringLiteral("clip.avi"), rect);
    }
    void CreateTurntableRecorder(const QRect& rect, float duration, bool counterClockwise) override
    {
        if (!recorder)
            recorder = std::make_unique<VideoObject>(QStringLiteral("clip.avi"), std::trunc(duration), rect,
                                                     !counterClockwise);
    }
    void SetRecording(bool on) override
    {
        if (recorder)
            recorder->recording = on;
    }
    void StopRecording() override { ++stops; }
    void DeleteVideoRecorder() override { recorder.reset(); }
    void SetVideoRecorder(VideoObject* given) override
    {
        if (!given)
            recorder.reset();
    }
    VideoObject* GetVideoRecorder() override { return recorder.get(); }
    void ReopenVideoCaptureDialog() override { ++reopens; }
    void RestoreViewAfterCapture() override { ++restores; }
    KTMainDockWidget* Get3DViewDock() override { return nullptr; }
    QWidget* Get3DViewWidget() override { return nullptr; }
    int GetScreenNumber() override { return 0; }

    View3DBase view;
    std::unique_ptr<VideoObject> recorder;
    // Set by the owner of a multiview dialog so the composition can reach it.
    std::function<void(QImage&, const QString&, bool)> compose;
    bool iconPanels = true;
    int renders = 0;
    bool frameOn = false;
    bool frameCentred = false;
    int frameWidth = 0;
    int frameHeight = 0;
    bool locked = false;
    float paperWidth = 0.0f;
    float paperHeight = 0.0f;
    bool paperNoFrame = false;
    int refits = 0;
    float savedPixelsPerMillimetre = 0.0f;
    bool snapshotAnswer = true;
    int leaves = 0;
    int stops = 0;
    int reopens = 0;
    int restores = 0;
};

inline void FakeCaptureWindow::ComposeMultiviewImage(const QString& file, QImage& target, bool, bool colourway)
{
    if (compose)
        compose(target, file, colourway);
}

} // namespace Tessaly::Test
