#pragma once
// The main window as the model sees it.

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
};

} // namespace Tessaly
