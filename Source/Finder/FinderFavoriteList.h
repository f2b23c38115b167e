#pragma once
// The favourites panel at the top of the library browser: a title bar with Add, Rename, Reset and
// Delete, and one entry per favourite folder. Every change goes to the browser, which saves it
// and rebuilds the panel.

#include "Finder/FinderInterface.h"

#include <QCursor>
#include <QLineEdit>
#include <QWidget>

#include <vector>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace Tessaly {

class ItemInterface
{
public:
    virtual ~ItemInterface() = default;
    virtual void CommitRename() = 0;
};

class FinderLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    FinderLineEdit(ItemInterface* item, QWidget* parent)
        : QLineEdit(parent)
        , item(item)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ItemInterface* item = nullptr;
};

class FinderFavoriteList;

class FinderListWidgetItem : public QWidget, public ItemInterface
{
    Q_OBJECT

public:
    FinderListWidgetItem(const FavoriteRecord& record, FinderInterface* finder, int index, FinderFavoriteList* list);

    void Highlight();
    void Unhighlight();
    void StartRename();
    void CommitRename() override;

    FavoriteRecord record;
    int index = 0;
    bool selected = false;
    bool renaming = false;
    QLabel* nameLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* marginLabel = nullptr;
    FinderLineEdit* renameEditor = nullptr;
    QAction* copyPathAction = nullptr;

public slots:
    void OnPopUpActionClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    FinderFavoriteList* list = nullptr;
    FinderInterface* finder = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* innerLayout = nullptr;
};

class FinderFavoriteList : public QWidget
{
    Q_OBJECT

public:
    FinderFavoriteList(const std::vector<FavoriteRecord>* favorites, int currentIndex,
                       const FavoriteRecord& currentRecord, FinderInterface* finder, QWidget* parent);
    ~FinderFavoriteList() override;

    void SelectItem(int index);
    bool CancelPendingRename();

    std::vector<FinderListWidgetItem*> entries;
    int currentIndex = 0;
    FavoriteRecord currentRecord;
    QScrollArea* scrollArea = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QCursor normalCursor;
    QCursor handCursor;

    // The start folder of Add, "Path"/"favoriteAddPath"; empty when none is stored.
    static QString ReadAddFolder();
    static void WriteAddFolder(const QString& folder);

public slots:
    void AddClicked();
    void RenameClicked();
    void DeleteClicked();
    void ResetClicked();
    void RelocateClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    const std::vector<FavoriteRecord>* favorites = nullptr;
    FinderInterface* finder = nullptr;
};

} // namespace Tessaly
