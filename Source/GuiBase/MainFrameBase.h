#pragma once
// The main window as the model sees it.

#include "Common/FrameHandler.h"

#include <QString>

#include <vector>

namespace Tessaly {

class Element;
class Fabric;
class View3DBase;

class MainFrameBase : public FrameHandler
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
    // ---- fabrics ----
    // Refreshes the colourway list's items in colourway mode; nothing otherwise.
    virtual void RefreshColorwayList() { }
    // The fabric list redraws the fabric's thumbnail from its front material's preview.
    virtual void RefreshFabricThumbnail(Fabric* fabric) { Q_UNUSED(fabric); }
    // Ends the current tool actions; pauses and resumes the 3D view's tick timer (pauses nest).
    virtual void CancelCurrentActions() { }
    virtual void Pause3DViewTimer() { }
    virtual void Resume3DViewTimer() { }
    // Redraws the 2D view and repaints the 3D view after a change of the pieces' look.
    virtual void RefreshViews() { }

    QPixmap Render3DThumbnail(const QSize& size) override
    {
        Q_UNUSED(size);
        return QPixmap();
    }

    bool Is3DViewTimerRunning() override;
    void Set3DViewTimer(bool run) override;
    // ---- files by kind, as the menus and the command line use them ----
    // Asks for a file of the kind and loads it; with add set it joins the open scene.
    virtual void OpenFileByKind(int kind, bool add, bool further)
    {
        Q_UNUSED(kind);
        Q_UNUSED(add);
        Q_UNUSED(further);
    }
    // Writes a file of the kind; true once it is written.
    virtual bool SaveFileByKind(int kind, bool overwrite, const QString& path, bool further)
    {
        Q_UNUSED(kind);
        Q_UNUSED(overwrite);
        Q_UNUSED(path);
        Q_UNUSED(further);
        return false;
    }
    // The answer to "save the changes?" (2 cancels); 3 when there is nothing to save.
    virtual int AskSaveChanges() { return 3; }
    virtual bool HasUnsavedChanges() { return false; }
    // The file kind of a path's extension, -1 for none.
    virtual int GetFileTypeFromExtension(const QString& path)
    {
        Q_UNUSED(path);
        return -1;
    }
    virtual void SetCurrentFileName(const QString& name) { Q_UNUSED(name); }
    virtual void SelectInObjectBrowser(Element* element) { Q_UNUSED(element); }

    // ---- property panel, as the undo commands use it ----
    // Points the property panel at the element; null clears it.
    virtual void UpdatePropertyWidget(Element* element) { Q_UNUSED(element); }
    // Shows the properties of the listed elements; null clears the panel.
    virtual void ShowPropertiesOfList(const std::vector<Element*>* elements) { Q_UNUSED(elements); }
    // ---- the pattern editor's calls ----
    // Shows the properties of one element; null clears the panel.
    virtual void ShowPropertiesOf(Element* element) { Q_UNUSED(element); }
    // The object browser's "Topstitch" and "Fabric" tabs.
    virtual void ShowTopstitchTab() { }
    virtual void ShowFabricTab() { }
    virtual void RefreshObjectBrowser() { }
    // Makes the element current in the object browser; null for none.
    virtual void AddToObjectBrowser(Element* element) { Q_UNUSED(element); }
};

// The main window's main frame; null until the main window has built its 3D view.
extern MainFrameBase* g_mainFrame;

// Makes the frame the main frame and the foundation's frame handler; null clears both.
void SetMainFrame(MainFrameBase* frame);

} // namespace Tessaly
