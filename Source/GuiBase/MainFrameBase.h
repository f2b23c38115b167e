#pragma once
// The main window as the model sees it.

#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

namespace Tessaly {

class Element;
class View3DBase;

class MainFrameBase
{
public:
    virtual ~MainFrameBase() = default;

    // The 3D view, or null while there is none.
    virtual View3DBase* Get3DView() { return nullptr; }
    virtual QString GetExtraName() { return QString(); }
    virtual void ReleaseString(const QString&) { }
    // Switches to the working mode of that name (compared ignoring case); other names switch nothing.
    virtual void ChangeModeByName(const QString&, bool) { }
    // Whether the video capture dialog or its preview is on screen.
    virtual bool IsVideoCaptureShown() { return false; }
    // Shows the colourways of the current fabric again after a piece changed its fabric.
    virtual void RefreshColorwayPanel() { }

    // The 3D view's picture scaled smoothly into the size, keeping its aspect ratio; null when
    // there is none.
    virtual QPixmap Render3DThumbnail(const QSize& size)
    {
        Q_UNUSED(size);
        return QPixmap();
    }

    // The 3D view's 1 ms tick: false without a 3D view.
    bool Is3DViewTimerRunning();
    // Starts or stops the 3D view's tick; nothing without a 3D view.
    void Set3DViewTimer(bool run);
    // ---- property panel, as the undo commands use it ----
    // Points the property panel at the element; null clears it.
    virtual void UpdatePropertyWidget(Element* element) { Q_UNUSED(element); }
    // Shows the properties of the listed elements; null clears the panel.
    virtual void ShowPropertiesOfList(const std::vector<Element*>* elements) { Q_UNUSED(elements); }
};

// The main window's main frame; null until the main window has built its 3D view.
extern MainFrameBase* g_mainFrame;

} // namespace Tessaly
