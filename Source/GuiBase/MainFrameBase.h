#pragma once
// The main window as the model sees it.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace Tessaly {

class View3DBase;

class MainFrameBase
{
public:
    virtual ~MainFrameBase() = default;

    // The 3D view, or null while there is none.
    virtual View3DBase* Get3DView() { return nullptr; }
    virtual QString GetExtraName() { return QString(); }
    virtual void ReleaseString(const QString&) { }
    virtual void ChangeModeByName(const QString&) { }

    // The 3D view's picture scaled smoothly into the size, keeping its aspect ratio; null when
    // there is none.
    virtual QPixmap Render3DThumbnail(const QSize& size)
    {
        Q_UNUSED(size);
        return QPixmap();
    }
};

// The main window's interface once its 3D view exists; null before.
extern MainFrameBase* g_mainFrame;

} // namespace Tessaly
