#include "Finder/Finder.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/FileDialog.h"
#include "Finder/FinderFavoriteList.h"
#include "Finder/FinderView.h"
#include "Finder/FinderViewFileProvider.h"
#include "KTWidget/TessalyneInterface.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Tessaly;

namespace {

class RecordingOwner : public TessalyneInterface
{
public:
    void OpenFile(const QString& path) override { opened << path; }
    void LoadFileOfKind(int kind, const QString& path) override { loaded << QStringLiteral("%1:%2").arg(kind).arg(path); }
    QStringList opened;
    QStringList loaded;
};

QSettings FavoriteSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Favorites"));
}

QStringList StoredNames()
{
    QSettings settings = FavoriteSettings();
    settings.beginGroup(QStringLiteral("FavoriteList"));
    QStringList names;
    const int n = settings.beginReadArray(QStringLiteral("favorite_list"));
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        names << settings.value(QStringLiteral("name")).toString();
    }
    settings.endArray();
    return names;
}

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Lets the refresh thread clear the busy flag and deferred deletions run.
void Settle(Finder& finder)
{
    finder.WaitForRefreshThreads();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings settings = FavoriteSettings();
        settings.clear();
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path")).remove(QStringLiteral("favoriteAddPath"));
        FinderViewFileProvider::popUpMenus = false;
    }
    void TearDown() override
    {
        SetFileDialogSink(nullptr);
        FinderViewFileProvider::popUpMenus = true;
    }
    Tessaly::Test::MessageSpy spy;
    RecordingOwner owner;
};

} // namespace

TEST_F(FinderTest, EmptySettingsGiveTheSixAssetFavouritesAndStoreVersionTwo)
{
    Finder finder(&owner, nullptr);
    Settle(finder);
    ASSERT_EQ(finder.favorites.size(), 6u);
    const QStringList expected{ "Garment", "Avatar", "Hanger", "Pose", "Shoulder Pad", "Motion" };
    const QStringList subFolders{ "Garment", "Avatar/Body", "Avatar/Hanger", "Avatar/Pose", "Materials/Shoulder_Pad",
                                  "Avatar/Motion" };
    QString assets = GetAssetFolder();
    if (!assets.endsWith(QLatin1Char('/')))
        assets += QLatin1Char('/');
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(finder.favorites[size_t(i)].name, expected[i]);
        EXPECT_EQ(finder.favorites[size_t(i)].path, assets + subFolders[i]);
    }
    EXPECT_EQ(finder.GetCurrentFolderPath(), assets + QStringLiteral("Garment"));
    QSettings settings = FavoriteSettings();
    EXPECT_EQ(settings.value(QStringLiteral("FavoriteList/version")).toInt(), 2);
    EXPECT_EQ(StoredNames(), expected);
    ASSERT_TRUE(finder.favoriteList);
    EXPECT_EQ(finder.favoriteList->entries.size(), 6u);
    EXPECT_TRUE(finder.favoriteList->entries[0]->selected);
}

TEST_F(FinderTest, AddRenameDeleteAndResetPersist)
{
    QTemporaryDir work;
    const QString shirts = work.path() + QStringLiteral("/Shirts");
    ASSERT_TRUE(QDir().mkpath(shirts));
    SetFileDialogSink([&](const FileDialogRequest& request) {
        EXPECT_EQ(request.kind, FileDialogRequest::Kind::Folder);
        return FileDialogAnswer{ { shirts }, QString() };
    });
    {
        Finder finder(&owner, nullptr);
        Settle(finder);
        finder.favoriteList->addButton->click();
        Settle(finder);
        ASSERT_EQ(finder.favorites.size(), 7u);
        EXPECT_EQ(finder.favorites.back().name, QStringLiteral("Shirts"));
        EXPECT_EQ(finder.GetCurrentFolderPath(), shirts);
        EXPECT_EQ(FinderFavoriteList::ReadAddFolder(), work.path());
        EXPECT_TRUE(finder.favoriteList->entries.back()->selected);

        // Rename the current (new) favourite through its in-place editor.
        finder.favoriteList->renameButton->click();
        FinderListWidgetItem* entry = finder.favoriteList->entries.back();
        ASSERT_TRUE(entry->renameEditor);
        entry->renameEditor->setText(QStringLiteral("Tops"));
        QTest::keyClick(entry->renameEditor, Qt::Key_Return);
        Settle(finder);
        EXPECT_EQ(finder.favorites.back().name, QStringLiteral("Tops"));

        // An emptied name is refused with a message and the old name stays.
        finder.favoriteList->renameButton->click();
        entry = finder.favoriteList->entries.back();
        entry->renameEditor->clear();
        QTest::keyClick(entry->renameEditor, Qt::Key_Return);
        Settle(finder);
        EXPECT_EQ(finder.favorites.back().name, QStringLiteral("Tops"));
        ASSERT_FALSE(spy.messages().isEmpty());
        EXPECT_TRUE(spy.messages().last().text.contains(QStringLiteral("left blank")));

        // Delete asks first; YES (0) removes the current one.
        spy.setAnswer(0);
        finder.favoriteList->deleteButton->click();
        Settle(finder);
        EXPECT_EQ(finder.favorites.size(), 6u);
        EXPECT_EQ(finder.currentFavoriteIndex, 0);
        // NO keeps everything.
        spy.setAnswer(1);
        finder.favoriteList->deleteButton->click();
        Settle(finder);
        EXPECT_EQ(finder.favorites.size(), 6u);
        spy.setAnswer(0);
        finder.favoriteList->deleteButton->click();
        Settle(finder);
        EXPECT_EQ(finder.favorites.size(), 5u);
    }
    EXPECT_EQ(StoredNames().size(), 5);
    EXPECT_FALSE(StoredNames().contains(QStringLiteral("Garment")));
    {
        Finder finder(&owner, nullptr);
        Settle(finder);
        EXPECT_EQ(finder.favorites.size(), 5u);
        finder.favoriteList->resetButton->click();
        Settle(finder);
        EXPECT_EQ(finder.favorites.size(), 6u);
    }
    EXPECT_EQ(StoredNames().first(), QStringLiteral("Garment"));
}

TEST_F(FinderTest, AnEmptyStoredListStartsWithoutFavouritesUntilReset)
{
    {
        QSettings settings = FavoriteSettings();
        settings.beginGroup(QStringLiteral("FavoriteList"));
        settings.setValue(QStringLiteral("version"), 2);
        settings.beginWriteArray(QStringLiteral("favorite_list"), 0);
        settings.endArray();
    }
    Finder finder(&owner, nullptr);
    Settle(finder);
    EXPECT_TRUE(finder.favorites.empty());
    EXPECT_TRUE(finder.GetCurrentFolderPath().isEmpty());
    finder.favoriteList->resetButton->click();
    Settle(finder);
    EXPECT_EQ(finder.favorites.size(), 6u);
}

class FinderFolderTest : public FinderTest
{
protected:
    void SetUp() override
    {
        FinderTest::SetUp();
        for (const char* name : { "Shirt.zpac", "Shirt.png", "Coat.zprj", "Coat.PNG", "hat.zpac", "Hat.png",
                                  "walk.bvh", "walk.BVH", "model.mtl", "old.mpac" })
            Touch(folder.filePath(QLatin1String(name)));
        QDir().mkpath(folder.filePath(QStringLiteral("Tops")));
    }
    QTemporaryDir folder;
};

TEST_F(FinderFolderTest, ListsTheFolderWithoutThumbnailsAndHelperFiles)
{
    std::vector<FavoriteRecord> records;
    ASSERT_TRUE(FinderView::ListFolder(folder.path(), records));
    QStringList names;
    for (const FavoriteRecord& record : records)
        names << record.name;
    EXPECT_EQ(names, (QStringList{ "..", "Tops", "Coat.PNG", "Coat.zprj", "Shirt.zpac", "hat.zpac", "walk.BVH" }));
    EXPECT_EQ(records[0].path, folder.path() + QStringLiteral("/.."));
    ASSERT_TRUE(FinderView::ListFolder(folder.path() + QLatin1Char('/'), records));
    EXPECT_EQ(records[1].path, folder.path() + QStringLiteral("/Tops"));
    EXPECT_TRUE(spy.messages().isEmpty());

    EXPECT_FALSE(FinderView::ListFolder(folder.path() + QStringLiteral("/gone"), records));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_TRUE(spy.messages()[0].text.startsWith(QStringLiteral("The folder assigned to Favorites does not exist.")));
}

TEST_F(FinderFolderTest, DoubleClickingAProjectOpensItThroughTheMainWindow)
{
    Finder finder(&owner, nullptr);
    finder.resize(300, 600);
    finder.show();
    Settle(finder);
    finder.OpenFolder({ QStringLiteral("work"), 1, folder.path() });
    Settle(finder);
    ASSERT_TRUE(finder.folderView);
    ASSERT_EQ(finder.folderView->iconEntries.size(), 7u);
    FinderViewFileProvider* coat = finder.folderView->iconEntries[3];
    ASSERT_EQ(coat->record.name, QStringLiteral("Coat.zprj"));
    QTest::mouseDClick(coat, Qt::LeftButton, Qt::NoModifier, coat->nameLabel->geometry().center());
    EXPECT_EQ(owner.opened, QStringList{ folder.filePath(QStringLiteral("Coat.zprj")) });

    // A press selects the entry alone; the right button on a garment opens the general menu.
    FinderViewFileProvider* shirt = finder.folderView->iconEntries[4];
    QTest::mousePress(shirt, Qt::RightButton, Qt::NoModifier, shirt->nameLabel->geometry().center());
    EXPECT_TRUE(shirt->selected);
    EXPECT_FALSE(coat->selected);
    EXPECT_EQ(shirt->lastMenu, shirt->generalMenu);
    shirt->addToWorkplaceAction->trigger();
    EXPECT_EQ(owner.loaded, QStringList{ QStringLiteral("0:") + shirt->record.path });

    // Entering a sub-folder and switching to the list view.
    FinderViewFileProvider* tops = finder.folderView->iconEntries[1];
    QTest::mouseDClick(tops, Qt::LeftButton, Qt::NoModifier, tops->nameLabel->geometry().center());
    Settle(finder);
    EXPECT_EQ(finder.GetCurrentFolderPath(), folder.filePath(QStringLiteral("Tops")));
    ASSERT_TRUE(finder.viewListButton);
    finder.viewListButton->click();
    Settle(finder);
    EXPECT_EQ(finder.viewMode, 1);
    EXPECT_EQ(finder.folderView->listEntries.size(), 1u);
    EXPECT_TRUE(finder.viewIconButton);
    const QImage shot = finder.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(FinderFolderTest, IconViewColumnsFollowTheWidth)
{
    Finder finder(&owner, nullptr);
    Settle(finder);
    finder.OpenFolder({ QStringLiteral("work"), 1, folder.path() });
    Settle(finder);
    FinderView* view = finder.folderView;
    ASSERT_TRUE(view);
    view->layoutWidth = 270;
    view->Relayout();
    EXPECT_EQ(view->columns, 3);
    EXPECT_EQ(view->contentHeight, 3 * 114);
    view->layoutWidth = 50;
    view->Relayout();
    EXPECT_EQ(view->columns, 1);
}

TEST_F(FinderTest, AvatarFolderPicturesAreMatchedExactly)
{
    Finder finder(&owner, nullptr);
    Settle(finder);
    EXPECT_NE(finder.GetAvatarFolderPixmap(QStringLiteral("Female_A")), nullptr);
    EXPECT_EQ(finder.GetAvatarFolderPixmap(QStringLiteral("female_a")), nullptr);
    EXPECT_EQ(finder.GetAvatarFolderPixmap(QStringLiteral("Female_D")), nullptr);
    EXPECT_EQ(finder.GetFileKindPixmap(QStringLiteral("ZIP")), finder.GetFileKindPixmap(QStringLiteral("btn")));
}
