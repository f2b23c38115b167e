#pragma once
// One file or sub-folder of the library browser's folder view: its picture and shortened name,
// the selection mark, dragging its path into the views, opening on a double click and the
// context menus. The icon entry and the list entry differ only in their look.

#include "Finder/FinderInterface.h"

#include <QPoint>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace Tessaly {

class TessalyneInterface;

class FinderIconProviderInterface
{
public:
    virtual ~FinderIconProviderInterface() = default;
    virtual void SetPicture(QPixmap* pixmap) = 0;
    virtual ThumbnailCache* GetThumbnailCache() = 0;
};

// The external converter of other CAD systems' pattern files: "Path"/"CadConverterPath" when that
// names an existing file; empty otherwise.
QString CadConverterPath();

class FinderViewFileProvider : public QWidget, public FinderIconProviderInterface
{
    Q_OBJECT

public:
    FinderViewFileProvider(const FavoriteRecord& record, FinderInterface* finder, TessalyneInterface* owner,
                           QWidget* parent, bool iconLook);
    ~FinderViewFileProvider() override;

    // 0 selected, 1 normal.
    void ApplyLook(int state);
    void SetPicture(QPixmap* pixmap) override;
    ThumbnailCache* GetThumbnailCache() override;

    bool selected = false;
    FavoriteRecord record;
    QMenu* generalMenu = nullptr;
    QMenu* cadMenu = nullptr;
    QAction* addToWorkplaceAction = nullptr;
    QAction* openCadAction = nullptr;
    QAction* addCadAction = nullptr;
    QAction* updateCadAction = nullptr;
    QLabel* pictureLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QFrame* entryFrame = nullptr;
    // The menu the last right press opened; null when none did. Tests read it.
    QMenu* lastMenu = nullptr;
    // Set false by tests so a menu is chosen without popping up.
    static bool popUpMenus;

public slots:
    void UpdateMenu();
    void OnAddToWorkplace();
    void OnOpenCadFile();
    void OnAddCadFile();
    void OnUpdateCadFile();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent*) override { }
    void resizeEvent(QResizeEvent*) override { }

private:
    bool LoadPicture();
    bool LookUpThumbnail(const QString& path, const QDateTime& time);
    void ElideName();
    bool OnPictureOrName(const QPoint& position) const;

    bool iconLook = true;
    bool hasDragStart = false;
    QPoint dragStart;
    FinderInterface* finder = nullptr;
    TessalyneInterface* owner = nullptr;
    // The picture shown: owned when ownedPicture is set, else one of the browser's shared icons.
    QPixmap* picture = nullptr;
    bool ownedPicture = false;
};

class FinderViewFileIconProvider : public FinderViewFileProvider
{
    Q_OBJECT
public:
    FinderViewFileIconProvider(const FavoriteRecord& record, FinderInterface* finder, TessalyneInterface* owner,
                               QWidget* parent)
        : FinderViewFileProvider(record, finder, owner, parent, true)
    {
    }
};

class FinderViewFileListProvider : public FinderViewFileProvider
{
    Q_OBJECT
public:
    FinderViewFileListProvider(const FavoriteRecord& record, FinderInterface* finder, TessalyneInterface* owner,
                               QWidget* parent)
        : FinderViewFileProvider(record, finder, owner, parent, false)
    {
    }
};

} // namespace Tessaly
