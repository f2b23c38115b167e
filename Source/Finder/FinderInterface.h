#pragma once
// What the library browser's widgets share: the favourite-folder record, the thumbnail cache and
// the interface through which they reach the browser window.

#include <QDateTime>
#include <QMap>
#include <QPixmap>
#include <QString>

class QMouseEvent;

namespace Tessaly {

struct FavoriteRecord
{
    QString name;
    int type = 1;
    QString path;
};

struct ThumbnailCacheEntry
{
    QString path;
    QDateTime modified;
    QPixmap thumbnail;
};

using ThumbnailCache = QMap<QString, ThumbnailCacheEntry>;

class FinderInterface
{
public:
    virtual ~FinderInterface() = default;
    virtual void Refresh() = 0;
    // False while the browser is busy rebuilding its view.
    virtual bool SelectFavorite(int index, const FavoriteRecord& record) = 0;
    virtual void FavoriteListPressed(QMouseEvent* event) = 0;
    virtual void OpenFolder(const FavoriteRecord& record) = 0;
    virtual void ScrollFavoritesToEnd() = 0;
    virtual void RenameFavorite(int index, const FavoriteRecord& record) = 0;
    virtual void DeleteFavorite(int index) = 0;
    virtual void ResetFavorites() = 0;
    virtual void RelocateFavorite(int index, const QString& path) = 0;
    virtual void SelectFile(const QString& path) = 0;
    virtual void AppendFavorite(int index, const FavoriteRecord& record) = 0;
    virtual void AddFavorite(int index, const FavoriteRecord& record) = 0;
    virtual void HoverFile(const QString& path) = 0;
    virtual void* GetEntryList() = 0;
    virtual void FitViewWidth() = 0;
    // Called from the refresh thread.
    virtual void SetBusy(bool busy) = 0;
    // Never null.
    virtual QPixmap* GetFileKindPixmap(const QString& suffix) = 0;
    virtual QPixmap* GetFolderPixmap() = 0;
    // Null for a name that is not one of the avatar folders.
    virtual QPixmap* GetAvatarFolderPixmap(const QString& name) = 0;
    virtual ThumbnailCache* GetThumbnailCache() = 0;
};

} // namespace Tessaly
