#include "Finder/Finder.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/KTProgressManager.h"
#include "Common/ProgramMode.h"
#include "Finder/FinderFavoriteList.h"
#include "Finder/FinderFileKinds.h"
#include "Finder/FinderView.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

namespace Tessaly {

namespace {

const char* const kAvatarFolders[] = { "Female_A", "Female_B", "Female_C", "Kid", "Male_A", "Male_B", "Male_C" };
const char* const kAvatarFolderIcons[] = { "W02", "W01", "W03", "C01", "M02", "M01", "M03" };
const QString kResourceFolder = QStringLiteral(":/Tessalyne/Resources/Library/");

QString AssetVersionText()
{
    const AppInfo& info = AppInfo::Instance();
    return QStringLiteral("%1.%2.%3").arg(info.majorVersion).arg(info.minorVersion).arg(info.patchVersion);
}

QSettings FavoriteSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Favorites"));
}

} // namespace

FinderStatus::FinderStatus(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* frame = new QFrame(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fileNameLabel = new QLabel(frame);
    fileNameLabel->setObjectName(QStringLiteral("FinderStatusFileNameLabel"));
    fileNameLabel->setContentsMargins(2, 0, 2, 0);
    fileNameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frameLayout->addWidget(fileNameLabel);
    layout->addWidget(frame);
    setMinimumWidth(184);
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QLabel#FinderStatusFileNameLabel {border-top: none; border-top-width: 0px; "
                                 "border-left: none; border-left-width: 0px;border-bottom-width: 0px; "
                                 "border-style: solid;font: %1; color: %2;}")
                      .arg(g_colorAndStyleSheet.KT_FONT_BASE_NORMAL_SIZE, g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR));
}

void FinderRefreshThread::run()
{
    msleep(100);
    if (finder)
        finder->SetBusy(false);
}

Finder::Finder(TessalyneInterface* mainWindow, QWidget* parent)
    : QWidget(parent)
    , owner(mainWindow)
{
    LoadFavorites();
    for (int i = 0; i <= kFileKindIconCount; ++i) {
        const QString suffix = i < kFileKindIconCount ? QLatin1String(FileKindIconSuffix(i)) : QString();
        fileKindIcons.emplace_back(kResourceFolder + GetFileKindIconName(suffix));
    }
    folderIcon = QPixmap(kResourceFolder + QStringLiteral("library_img_folder.png"));
    for (const char* code : kAvatarFolderIcons)
        avatarFolderIcons.emplace_back(kResourceFolder + QStringLiteral("library_img_folder_%1.png").arg(QLatin1String(code)));

    mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bottomPart = new QWidget(this);
    bottomPart->setObjectName(QStringLiteral("FinderBottomWidget"));
    bottomPart->setStyleSheet(QStringLiteral("QWidget#FinderBottomWidget {background-color: %1; border: 1px; "
                                             "border-style: solid; border-color: %2;}")
                                  .arg(g_colorAndStyleSheet.KT_BG_POPUP_3DEPTH_COLOR,
                                       g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR));
    bottomLayout = new QVBoxLayout(bottomPart);
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CreateFavoriteList();
    mainLayout->addWidget(bottomPart);
    CreateStatusBar();
    CreateFolderView();
    setMinimumSize(184, 256);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Finder::~Finder()
{
    for (QPushButton* button : { refreshButton, viewListButton, viewIconButton })
        if (button)
            disconnect(button, nullptr, this, nullptr);
    SaveFavorites();
    DestroyFolderView();
    WaitForRefreshThreads();
}

void Finder::WaitForRefreshThreads()
{
    for (FinderRefreshThread* thread : refreshThreads) {
        thread->wait();
        delete thread;
    }
    refreshThreads.clear();
}

// ---- favourites in the settings ----

void Finder::LoadFavorites()
{
    QSettings settings = FavoriteSettings();
    settings.beginGroup(QStringLiteral("FavoriteList"));
    const int version = settings.value(QStringLiteral("version"), 0).toInt();
    if (version == 2) {
        const int count = settings.beginReadArray(QStringLiteral("favorite_list"));
        bool otherVersion = false;
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            FavoriteRecord record{ settings.value(QStringLiteral("name")).toString(),
                                   settings.value(QStringLiteral("type")).toInt(),
                                   settings.value(QStringLiteral("path")).toString() };
            otherVersion = otherVersion || IsOtherAssetVersionPath(record.path);
            favorites.push_back(record);
        }
        if (otherVersion) {
            for (FavoriteRecord& record : favorites) {
                const QString moved = MoveToCurrentAssetVersion(record.path);
                if (moved != record.path) {
                    movedNotice += QStringLiteral("\n%1 is moved to %2").arg(record.path, moved);
                    record.path = moved;
                }
            }
        }
        settings.endArray();
        settings.endGroup();
        if (!favorites.empty()) {
            SaveFavorites();
            currentFolder = favorites[0];
        }
        return;
    }
    settings.endGroup();
    LoadDefaultFavorites();
    currentFolder = favorites[0];
    SaveFavorites();
}

void Finder::SaveFavorites()
{
    QSettings settings = FavoriteSettings();
    settings.beginGroup(QStringLiteral("FavoriteList"));
    settings.setValue(QStringLiteral("version"), 2);
    settings.remove(QStringLiteral("favorite_list"));
    settings.beginWriteArray(QStringLiteral("favorite_list"), int(favorites.size()));
    for (size_t i = 0; i < favorites.size(); ++i) {
        settings.setArrayIndex(int(i));
        settings.setValue(QStringLiteral("name"), favorites[i].name);
        settings.setValue(QStringLiteral("type"), favorites[i].type);
        settings.setValue(QStringLiteral("path"), favorites[i].path);
    }
    settings.endArray();
    settings.endGroup();
    settings.sync();
}

void Finder::LoadDefaultFavorites()
{
    favorites.clear();
    QString assets = GetAssetFolder();
    if (!assets.endsWith(QLatin1Char('/')))
        assets += QLatin1Char('/');
    for (const QStringList& pair : GetAssetSubFolders())
        if (pair.size() >= 2)
            favorites.push_back({ pair[0], 1, assets + pair[1] });
}

bool Finder::IsOtherAssetVersionPath(const QString& path)
{
    const QString version = AssetVersionText();
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (!part.startsWith(QLatin1String("Assets_ver_")))
            continue;
        QString rest = part;
        if (rest.remove(QStringLiteral("Assets_ver_")) != version)
            return true;
    }
    return false;
}

QString Finder::MoveToCurrentAssetVersion(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString& part : parts)
        if (part.startsWith(QLatin1String("Assets_ver_")))
            part = QStringLiteral("Assets_ver_") + AssetVersionText();
    const QString moved = parts.join(QLatin1Char('/'));
    return QDir(moved).exists() ? moved : path;
}

// ---- building ----

void Finder::CreateFavoriteList()
{
    if (mainLayout->count() > 0)
        mainLayout->removeWidget(bottomPart);
    favoriteList = new FinderFavoriteList(&favorites, currentFavoriteIndex, currentFolder, this, this);
    mainLayout->addWidget(favoriteList);
}

void Finder::CreateStatusBar()
{
    if (statusBar) {
        statusBar->hide();
        statusBar->deleteLater();
        statusBar = nullptr;
        refreshButton = viewListButton = viewIconButton = nullptr;
    }
    statusBar = new QWidget(bottomPart);
    statusBar->setObjectName(QStringLiteral("FavoriteViewStatusWidget"));
    statusBar->setContentsMargins(0, 5, 0, 0);
    statusBar->setStyleSheet(QStringLiteral("QWidget#FavoriteViewStatusWidget {background-color: %1;}")
                                 .arg(g_colorAndStyleSheet.KT_BG_POPUP_3DEPTH_COLOR));
    auto* layout = new QHBoxLayout(statusBar);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(new FinderStatus(statusBar));
    auto makeButton = [&](const char* name, const QString& tip, void (Finder::*slot)()) {
        auto* button = new QPushButton(statusBar);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setFixedSize(19, 19);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button);
        return button;
    };
    refreshButton = makeButton("FinderButtonRefresh", tr("Refresh"), &Finder::RefreshClicked);
    if (viewMode == 0)
        viewListButton = makeButton("FinderButtonViewList", tr("List View"), &Finder::ViewListClicked);
    else
        viewIconButton = makeButton("FinderButtonViewIcon", tr("Icon View"), &Finder::ViewIconClicked);
    layout->addSpacerItem(new QSpacerItem(2, 25, QSizePolicy::Fixed, QSizePolicy::Fixed));
    statusBar->setFixedHeight(25);
    bottomLayout->addWidget(statusBar);
}

void Finder::CreateFolderView()
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    scrollArea = new QScrollArea(bottomPart);
    scrollArea->setObjectName(QStringLiteral("FinderScrollArea"));
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea#FinderScrollArea {background-color: %1; font-size: %2; "
                                             "color: %3; border:none;}")
                                  .arg(theme.KT_BG_POPUP_3DEPTH_COLOR, theme.KT_FONT_BASE_NORMAL_SIZE,
                                       theme.KT_FONT_TITLE_NORMAL_COLOR));
    const bool report = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (report) {
        g_progressManager->Begin(true);
        g_progressManager->SetProgressText(tr("Refreshing Library"), 0);
    }
    folderView = new FinderView(&currentFolder, this, owner, viewMode, this);
    if (report)
        g_progressManager->End();
    scrollArea->setWidget(folderView);
    bottomLayout->addWidget(scrollArea);
    // Threads that have finished go now; the one started here is waited for later.
    std::erase_if(refreshThreads, [](FinderRefreshThread* thread) {
        if (!thread->isFinished())
            return false;
        thread->wait();
        delete thread;
        return true;
    });
    auto* thread = new FinderRefreshThread(this);
    refreshThreads.push_back(thread);
    thread->start(QThread::InheritPriority);
}

void Finder::DestroyFolderView()
{
    busy = true;
    if (!scrollArea)
        return;
    bottomLayout->removeWidget(scrollArea);
    scrollArea->hide();
    // The view goes with its scroll area, which owns it.
    scrollArea->deleteLater();
    scrollArea = nullptr;
    folderView = nullptr;
}

void Finder::ShowFolder(const FavoriteRecord& record)
{
    mainLayout->removeWidget(bottomPart);
    DestroyFolderView();
    if (statusBar)
        bottomLayout->removeWidget(statusBar);
    currentFolder = record;
    CreateStatusBar();
    CreateFolderView();
    mainLayout->addWidget(bottomPart);
}

void Finder::RebuildAll()
{
    if (busy)
        return;
    mainLayout->removeWidget(bottomPart);
    DestroyFolderView();
    if (statusBar)
        bottomLayout->removeWidget(statusBar);
    if (favoriteList) {
        mainLayout->removeWidget(favoriteList);
        favoriteList->hide();
        favoriteList->deleteLater();
        favoriteList = nullptr;
    }
    CreateFavoriteList();
    CreateStatusBar();
    CreateFolderView();
    mainLayout->addWidget(bottomPart);
}

bool Finder::AbandonPendingRename()
{
    if (!favoriteList || favoriteList->entries.empty() || currentFavoriteIndex < 0
        || size_t(currentFavoriteIndex) >= favoriteList->entries.size()
        || !favoriteList->entries[size_t(currentFavoriteIndex)]->renaming)
        return false;
    if (size_t(currentFavoriteIndex) < favorites.size())
        currentFolder = favorites[size_t(currentFavoriteIndex)];
    return true;
}

// ---- FinderInterface ----

void Finder::Refresh()
{
    OpenFolder(currentFolder);
}

bool Finder::SelectFavorite(int index, const FavoriteRecord& record)
{
    if (busy)
        return false;
    if (AbandonPendingRename()) {
        SaveFavorites();
        RebuildAll();
        return true;
    }
    if (favoriteList && !favoriteList->entries.empty() && currentFavoriteIndex >= 0
        && size_t(currentFavoriteIndex) < favoriteList->entries.size())
        favoriteList->entries[size_t(currentFavoriteIndex)]->Unhighlight();
    currentFavoriteIndex = index;
    if (favoriteList)
        favoriteList->SelectItem(index);
    currentFolder = record;
    ShowFolder(currentFolder);
    return true;
}

void Finder::FavoriteListPressed(QMouseEvent*)
{
    if (AbandonPendingRename()) {
        SaveFavorites();
        RebuildAll();
    }
}

void Finder::OpenFolder(const FavoriteRecord& record)
{
    if (busy)
        return;
    if (AbandonPendingRename()) {
        SaveFavorites();
        RebuildAll();
    } else {
        const FavoriteRecord copy = record;
        ShowFolder(copy);
    }
    update();
}

void Finder::ScrollFavoritesToEnd()
{
    if (favoriteList && favoriteList->scrollArea)
        favoriteList->scrollArea->verticalScrollBar()->setValue(favoriteList->scrollArea->verticalScrollBar()->maximum());
}

void Finder::RenameFavorite(int index, const FavoriteRecord& record)
{
    if (index < 0 || size_t(index) >= favorites.size())
        return;
    currentFavoriteIndex = index;
    if (favoriteList && !favoriteList->entries.empty() && size_t(index) < favoriteList->entries.size()) {
        favoriteList->currentIndex = index;
        favoriteList->currentRecord = favoriteList->entries[size_t(index)]->record;
    }
    favorites[size_t(index)] = record;
    SaveFavorites();
    currentFolder = favorites[size_t(index)];
    RebuildAll();
}

void Finder::DeleteFavorite(int index)
{
    if (index < 0 || size_t(index) >= favorites.size())
        return;
    favorites.erase(favorites.begin() + index);
    SaveFavorites();
    currentFavoriteIndex = 0;
    currentFolder = favorites.empty() ? FavoriteRecord{ QString(), 1, QString() } : favorites[0];
    RebuildAll();
}

void Finder::ResetFavorites()
{
    LoadDefaultFavorites();
    SaveFavorites();
    currentFavoriteIndex = 0;
    currentFolder = favorites[0];
    RebuildAll();
}

void Finder::RelocateFavorite(int index, const QString& path)
{
    if (index < 0 || size_t(index) >= favorites.size())
        return;
    currentFavoriteIndex = index;
    favorites[size_t(index)].path = path;
    currentFolder = favorites[size_t(index)];
    SaveFavorites();
    RebuildAll();
}

void Finder::SelectFile(const QString&)
{
    if (AbandonPendingRename()) {
        SaveFavorites();
        if (favoriteList) {
            mainLayout->removeWidget(favoriteList);
            favoriteList->hide();
            favoriteList->deleteLater();
            favoriteList = nullptr;
        }
        QCoreApplication::processEvents();
        CreateFavoriteList();
        mainLayout->addWidget(bottomPart);
    } else if (folderView) {
        folderView->ClearSelection();
    }
}

void Finder::AppendFavorite(int index, const FavoriteRecord& record)
{
    favorites.push_back(record);
    currentFavoriteIndex = index;
    currentFolder = record;
    RebuildAll();
}

void Finder::AddFavorite(int index, const FavoriteRecord& record)
{
    favorites.push_back(record);
    currentFavoriteIndex = index;
    currentFolder = record;
    SaveFavorites();
    RebuildAll();
}

void Finder::FitViewWidth()
{
    if (!folderView)
        return;
    folderView->layoutWidth = width() - 12;
    folderView->Relayout();
    folderView->resize(folderView->layoutWidth, folderView->contentHeight);
}

QPixmap* Finder::GetFileKindPixmap(const QString& suffix)
{
    int index = kFileKindIconCount;
    for (int i = 0; i < kFileKindIconCount; ++i) {
        if (suffix == QLatin1String(FileKindIconSuffix(i))) {
            index = i;
            break;
        }
    }
    return &fileKindIcons[size_t(index)];
}

QPixmap* Finder::GetAvatarFolderPixmap(const QString& name)
{
    for (size_t i = 0; i < std::size(kAvatarFolders); ++i)
        if (name == QLatin1String(kAvatarFolders[i]))
            return &avatarFolderIcons[i];
    return nullptr;
}

void Finder::ViewListClicked()
{
    if (busy || viewMode != 0)
        return;
    viewMode = 1;
    ShowFolder(currentFolder);
}

void Finder::ViewIconClicked()
{
    if (busy || viewMode != 1)
        return;
    viewMode = 0;
    ShowFolder(currentFolder);
}

void Finder::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitViewWidth();
}

} // namespace Tessaly
