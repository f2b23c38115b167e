#pragma once
// The library browser of the "Library" dock: favourite folders above, and below them a status
// strip and the folder view of the shown folder as icons or a list.

#include "Finder/FinderInterface.h"

#include <QPixmap>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace Tessaly {

class FinderFavoriteList;
class FinderView;
class TessalyneInterface;

class FinderStatus : public QWidget
{
    Q_OBJECT
public:
    explicit FinderStatus(QWidget* parent);
    QLabel* fileNameLabel = nullptr;
};

// Clears the browser's busy flag 100 ms after a view was built. The browser waits for every one
// it started before it goes, so none calls into a browser that is gone.
class FinderRefreshThread : public QThread
{
    Q_OBJECT
public:
    explicit FinderRefreshThread(FinderInterface* finder)
        : finder(finder)
    {
    }

protected:
    void run() override;

private:
    FinderInterface* finder = nullptr;
};

class Finder : public QWidget, public FinderInterface
{
    Q_OBJECT

public:
    Finder(TessalyneInterface* owner, QWidget* parent);
    ~Finder() override;

    // ---- FinderInterface ----
    void Refresh() override;
    bool SelectFavorite(int index, const FavoriteRecord& record) override;
    void FavoriteListPressed(QMouseEvent* event) override;
    void OpenFolder(const FavoriteRecord& record) override;
    void ScrollFavoritesToEnd() override;
    void RenameFavorite(int index, const FavoriteRecord& record) override;
    void DeleteFavorite(int index) override;
    void ResetFavorites() override;
    void RelocateFavorite(int index, const QString& path) override;
    void SelectFile(const QString& path) override;
    void AppendFavorite(int index, const FavoriteRecord& record) override;
    void AddFavorite(int index, const FavoriteRecord& record) override;
    void HoverFile(const QString&) override { }
    void* GetEntryList() override { return nullptr; }
    void FitViewWidth() override;
    void SetBusy(bool busy) override { this->busy = busy; }
    QPixmap* GetFileKindPixmap(const QString& suffix) override;
    QPixmap* GetFolderPixmap() override { return &folderIcon; }
    QPixmap* GetAvatarFolderPixmap(const QString& name) override;
    ThumbnailCache* GetThumbnailCache() override { return &thumbnailCache; }

    QString GetCurrentFolderPath() const { return currentFolder.path; }
    bool IsBusy() const { return busy; }
    // Waits until the refresh threads started so far have finished.
    void WaitForRefreshThreads();

    // Asset version folders ("Assets_ver_" and the running version).
    static bool IsOtherAssetVersionPath(const QString& path);
    static QString MoveToCurrentAssetVersion(const QString& path);

    std::vector<FavoriteRecord> favorites;
    int currentFavoriteIndex = 0;
    FavoriteRecord currentFolder;
    int viewMode = 0;
    FinderFavoriteList* favoriteList = nullptr;
    FinderView* folderView = nullptr;
    QScrollArea* scrollArea = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* viewListButton = nullptr;
    QPushButton* viewIconButton = nullptr;
    // The lines telling which favourites were moved to the running version's asset folder.
    QString movedNotice;

public slots:
    void RefreshClicked() { Refresh(); }
    void ViewListClicked();
    void ViewIconClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadFavorites();
    void SaveFavorites();
    void LoadDefaultFavorites();
    void CreateFavoriteList();
    void CreateStatusBar();
    void CreateFolderView();
    void DestroyFolderView();
    void ShowFolder(const FavoriteRecord& record);
    void RebuildAll();
    bool AbandonPendingRename();

    TessalyneInterface* owner = nullptr;
    ThumbnailCache thumbnailCache;
    std::vector<QPixmap> fileKindIcons;
    QPixmap folderIcon;
    std::vector<QPixmap> avatarFolderIcons;
    std::atomic<bool> busy{ false };
    QVBoxLayout* mainLayout = nullptr;
    QWidget* bottomPart = nullptr;
    QVBoxLayout* bottomLayout = nullptr;
    QWidget* statusBar = nullptr;
    std::vector<FinderRefreshThread*> refreshThreads;
};

} // namespace Tessaly
