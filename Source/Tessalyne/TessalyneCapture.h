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

    // The 2D snapshot is open; its paper and page grid are the pattern editor's.
    bool snapshotActive = false;
    bool noFrame = false;
    QByteArray savedLayout;
    QPointF savedCentre;
    double savedHalfWidth = 0.0;
};

} // namespace Tessaly
