#pragma once
// The lower half of the library browser: one folder's files and sub-folders as icons or list
// rows. The folder is read once, when the view is built.

#include "Finder/FinderInterface.h"

#include <QWidget>

#include <vector>

class QFrame;
class QGridLayout;
class QVBoxLayout;

namespace Tessaly {

class FinderViewFileIconProvider;
class FinderViewFileListProvider;
class TessalyneInterface;

class FinderView : public QWidget
{
    Q_OBJECT

public:
    FinderView(const FavoriteRecord* folder, FinderInterface* finder, TessalyneInterface* owner, int viewMode,
               QWidget* parent);
    ~FinderView() override;

    void Relayout();
    void ClearSelection();

    // The listing of a folder as this view makes it: ".." first, then the names kept. False (and
    // an empty list) for an empty path, a missing, root or unreadable folder.
    static bool ListFolder(const QString& folder, std::vector<FavoriteRecord>& records);
    static void HideProjectThumbnails(QStringList& names);

    int columns = 0;
    int layoutWidth = 270;
    int contentHeight = 0;
    bool firstPaintPending = true;
    std::vector<FinderViewFileIconProvider*> iconEntries;
    std::vector<FinderViewFileListProvider*> listEntries;
    std::vector<FavoriteRecord> records;
    int viewMode = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Populate();
    void ClearEntries();

    const FavoriteRecord* folderRecord = nullptr;
    FinderInterface* finder = nullptr;
    TessalyneInterface* owner = nullptr;
    QVBoxLayout* outerLayout = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* rowLayout = nullptr;
};

} // namespace Tessaly
