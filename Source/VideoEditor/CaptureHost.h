#pragma once
// What the capture dialogs and recordings need of the main window beyond the main frame: the
// large off-screen renders of the views, the capture frame of the 3D window, the recorder it
// holds and the restoring of its windows. The main window implements it.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace Tessaly {

class KTMainDockWidget;
class VideoObject;

class CaptureHost
{
public:
    virtual ~CaptureHost() = default;

    // The 3D scene through the current camera at any pixel size, tile by tile.
    virtual QImage RenderTiled3DImage(int width, int height, bool withAlpha, bool keepCaptureSwitches) = 0;
    // While on, the 3D window frames the output size (centred or at the origin).
    virtual void SetCaptureFrame(bool on, bool centred, int width, int height) = 0;
    // Disables the window's controls that must not run while a capture dialog is up.
    virtual void SetCaptureLock(bool on) = 0;
    // Fills the target from the multiview dialog's views (multiview or colourway), else from the
    // default 3D capture.
    virtual void ComposeMultiviewImage(const QString& file, QImage& target, bool multiview, bool colourway) = 0;

    // ---- the 2D snapshot ----
    virtual void SetSnapshotPaper(float width, float height, bool fabricTexture, bool graphic, bool noFrame) = 0;
    virtual void RefitPatternView() = 0;
    // False when the user cancelled the file dialog.
    virtual bool SavePatternsScreenCapture(float pixelsPerMillimetre) = 0;
    virtual void LeavePatternSnapshot() = 0;

    // ---- video ----
    virtual void CreateFreeViewRecorder(const QRect& rect) = 0;
    virtual void CreateTurntableRecorder(const QRect& rect, float duration, bool counterClockwise) = 0;
    virtual void SetRecording(bool on) = 0;
    virtual void StopRecording() = 0;
    virtual void DeleteVideoRecorder() = 0;
    // Null deletes the recorder held; otherwise holds the given one without deleting the old.
    virtual void SetVideoRecorder(VideoObject* recorder) = 0;
    virtual VideoObject* GetVideoRecorder() = 0;
    // Opens the capture dialog again in its mode, keeping its size choice, for a new take.
    virtual void ReopenVideoCaptureDialog() = 0;
    virtual void RestoreViewAfterCapture() = 0;
    // The dock holding the 3D window, the 3D view widget and the screen the window stands on.
    virtual KTMainDockWidget* Get3DViewDock() = 0;
    virtual QWidget* Get3DViewWidget() = 0;
    virtual int GetScreenNumber() = 0;
};

} // namespace Tessaly
