#pragma once
// What the main window keeps for its captures: the capture windows it made, the recorder it holds,
// the capture frame of the 3D window, the 2D snapshot's paper and the window state the snapshot
// put aside.

#include "VideoEditor/VideoObject.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointF>

#include <memory>

class QDockWidget;

namespace Tessaly {

class DialogMultiview;
class DialogPreviewWindow;
class DialogVideoCapture;
class Finder;
class PatternSnapShot;

struct CaptureState
{
    QDockWidget* libraryDock = nullptr;
    Finder* finder = nullptr;
    DialogMultiview* multiview = nullptr;
    PatternSnapShot* patternSnapshot = nullptr;
    DialogVideoCapture* videoCapture = nullptr;
    DialogPreviewWindow* preview = nullptr;
    std::unique_ptr<VideoObject> recorder;
    // Real time between two capture ticks.
    QElapsedTimer tickClock;

    bool locked = false;

    // The 2D snapshot: the paper (mm) and its lower left corner in the pattern window.
    bool snapshotActive = false;
    float paperWidth = 210.0f;
    float paperHeight = 297.0f;
    float paperX = 0.0f;
    float paperY = 0.0f;
    bool fabricTexture = false;
    bool graphic = false;
    bool noFrame = false;
    QByteArray savedLayout;
    QPointF savedCentre;
    double savedHalfWidth = 0.0;
};

} // namespace Tessaly
