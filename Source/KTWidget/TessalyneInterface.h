#pragma once
// The main window as the toolkit's widgets see it: the tool bars ask it for their menus, the
// dock title bars for the dock actions. The main window implements it; widgets never include it.

#include <QList>
#include <QString>

class QAction;

namespace Tessaly {

class TessalyneInterface
{
public:
    virtual ~TessalyneInterface() = default;

    virtual void OpenFile(const QString& path) { Q_UNUSED(path); }
    virtual void LoadFileOfKind(int kind, const QString& path) { Q_UNUSED(kind); Q_UNUSED(path); }
    virtual void ChangeMode(const QString& name, bool checked) { Q_UNUSED(name); Q_UNUSED(checked); }
    // Fill the list with the actions of the first or second tool-bar menu; unchanged without one.
    virtual void GetFirstToolBarMenuActions(QList<QAction*>& actions) { Q_UNUSED(actions); }
    virtual void GetSecondToolBarMenuActions(QList<QAction*>& actions) { Q_UNUSED(actions); }
    virtual void UpdateToolBarVisibility() { }

    // One show and one docking action per tool dock, in the same order; entries may be null.
    virtual QList<QAction*> DockShowActions() const { return {}; }
    virtual QList<QAction*> DockDockingActions() const { return {}; }
    // Brings the checked, enabled states and texts of the dock actions up to date.
    virtual void RefreshDockActions(bool appendSpacing) { Q_UNUSED(appendSpacing); }
    // While the 2D window is being captured into a picture no menu may open over it.
    virtual bool Is2DScreenCaptureInProgress() const { return false; }
};

} // namespace Tessaly
