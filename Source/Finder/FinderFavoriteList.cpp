#include "Finder/FinderFavoriteList.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/FileDialog.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

namespace Tessaly {

namespace {

// A folder the favourites may hold: present, readable and not the root.
bool IsUsableFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && !QDir(path).isRoot() && info.isReadable();
}

} // namespace

void FinderLineEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && item) {
        item->CommitRename();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

FinderListWidgetItem::FinderListWidgetItem(const FavoriteRecord& favorite, FinderInterface* browser, int position,
                                           FinderFavoriteList* panel)
    : QWidget(panel)
    , record(favorite)
    , index(position)
    , list(panel)
    , finder(browser)
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("FavoriteListWidgetItem"));
    frame->setMinimumWidth(152);
    frame->setFixedHeight(24);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame->setStyleSheet(
        QStringLiteral("QFrame#FavoriteListWidgetItem {background-color: %1;}").arg(theme.KT_BG_BASE_1DEPTH_COLOR));
    outer->addWidget(frame);
    innerLayout = new QHBoxLayout(frame);
    innerLayout->setSpacing(0);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameLabel = new QLabel(record.name);
    nameLabel->setObjectName(QStringLiteral("FavoriteNameLabel"));
    nameLabel->setFixedHeight(24);
    nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    versionLabel = new QLabel;
    versionLabel->setObjectName(QStringLiteral("FavoriteAssetVersionLabel"));
    versionLabel->setFixedHeight(24);
    versionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    marginLabel = new QLabel;
    marginLabel->setObjectName(QStringLiteral("FavoriteAssetVersionLabel"));
    marginLabel->setFixedSize(10, 24);
    marginLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    innerLayout->addWidget(nameLabel);
    innerLayout->addWidget(versionLabel);
    innerLayout->addWidget(marginLabel);
    Unhighlight();
    copyPathAction = new QAction(tr("Copy the path"), this);
    copyPathAction->setObjectName(QStringLiteral("PopUpAction"));
    connect(copyPathAction, &QAction::triggered, this, &FinderListWidgetItem::OnPopUpActionClicked);
    selected = false;
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

void FinderListWidgetItem::Highlight()
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    selected = true;
    frame->setStyleSheet(QStringLiteral("QFrame#FavoriteListWidgetItem {background-color : %1; border: none;}")
                             .arg(theme.KT_HIGHLIGHT_LIST_COLOR));
    const QString sheet = QStringLiteral("QLabel#FavoriteNameLabel, QLabel#FavoriteAssetVersionLabel, "
                                         "QLineEdit#FavoriteNameLineEdit {background-color : %1; font: %2; color: %3;}")
                              .arg(theme.KT_HIGHLIGHT_LIST_COLOR, theme.KT_FONT_BASE_STRENGTH_SIZE,
                                   theme.KT_FONT_LIST_SELECTED_COLOR);
    if (nameLabel)
        nameLabel->setStyleSheet(sheet);
    if (versionLabel)
        versionLabel->setStyleSheet(sheet);
    setFocus();
    setEnabled(true);
    setAutoFillBackground(true);
    update();
}

void FinderListWidgetItem::Unhighlight()
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    selected = false;
    if (renameEditor)
        CommitRename();
    frame->setStyleSheet(
        QStringLiteral("QFrame#FavoriteListWidgetItem {background-color : %1;}").arg(theme.KT_BG_BASE_1DEPTH_COLOR));
    const QString sheet = QStringLiteral("QLabel#FavoriteNameLabel, QLabel#FavoriteAssetVersionLabel, "
                                         "QLineEdit#FavoriteNameLineEdit {background-color : %1; font: %2; color: %3}")
                              .arg(theme.KT_BG_BASE_1DEPTH_COLOR, theme.KT_FONT_BASE_NORMAL_SIZE,
                                   theme.KT_FONT_LIST_NORMAL_COLOR);
    if (nameLabel)
        nameLabel->setStyleSheet(sheet);
    if (versionLabel)
        versionLabel->setStyleSheet(sheet);
    setAutoFillBackground(true);
    update();
}

void FinderListWidgetItem::StartRename()
{
    renaming = true;
    for (QLabel** label : { &nameLabel, &versionLabel, &marginLabel }) {
        if (*label) {
            innerLayout->removeWidget(*label);
            (*label)->hide();
            (*label)->deleteLater();
            *label = nullptr;
        }
    }
    renameEditor = new FinderLineEdit(this, frame);
    renameEditor->setObjectName(QStringLiteral("FavoriteNameLineEdit"));
    renameEditor->setText(record.name);
    renameEditor->setMinimumWidth(152);
    renameEditor->setFixedHeight(24);
    renameEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    innerLayout->addWidget(renameEditor);
    renameEditor->setFocus();
}

void FinderListWidgetItem::CommitRename()
{
    if (!renameEditor)
        return;
    const QString text = renameEditor->text();
    if (text.isEmpty())
        ShowTypedMessageBox(tr("The Favorite field was left blank and cannot be renamed. Please try again."), 0);
    else
        record.name = text;
    renaming = false;
    // The browser rebuilds the panel, which replaces this entry; nothing of it is used afterwards.
    renameEditor = nullptr;
    if (finder)
        finder->RenameFavorite(index, record);
}

void FinderListWidgetItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (g_progressManager && g_progressManager->IsShown()))
        return;
    if (finder && finder->SelectFavorite(index, record))
        Highlight();
}

void FinderListWidgetItem::enterEvent(QEnterEvent*)
{
    setCursor(list->handCursor);
    if (renaming || !versionLabel)
        return;
    QString version;
    for (const QString& part : record.path.split(QLatin1Char('/'))) {
        if (part.startsWith(QLatin1String("Assets_ver_"))) {
            version = part;
            version.remove(QStringLiteral("Assets_ver_"));
        }
    }
    versionLabel->setText(QStringLiteral(" %1").arg(version));
}

void FinderListWidgetItem::leaveEvent(QEvent*)
{
    setCursor(list->normalCursor);
    if (!renaming && versionLabel)
        versionLabel->setText(QString());
}

void FinderListWidgetItem::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(copyPathAction);
    menu.exec(event->globalPos());
}

void FinderListWidgetItem::OnPopUpActionClicked()
{
    QString path = record.path;
    QApplication::clipboard()->setText(path.replace(QLatin1Char('/'), QLatin1Char('\\')));
}

FinderFavoriteList::FinderFavoriteList(const std::vector<FavoriteRecord>* favoriteList, int index,
                                       const FavoriteRecord& record, FinderInterface* browser, QWidget* parent)
    : QWidget(parent)
    , currentIndex(index)
    , currentRecord(record)
    , favorites(favoriteList)
    , finder(browser)
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    normalCursor = cursor();
    handCursor = QCursor(QPixmap(QStringLiteral(":/Tessalyne/Resources/Cursors/Hand_Select.png")), 0, 0);
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("FavoriteListFrame"));
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame->setStyleSheet(
        QStringLiteral("QFrame#FavoriteListFrame {background-color: %1;}").arg(theme.KT_BG_BASE_1DEPTH_COLOR));
    mainLayout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(frame);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    body->setContentsMargins(10, 10, 0, 5);
    frameLayout->addWidget(body);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setSpacing(0);
    bodyLayout->setContentsMargins(0, 0, 1, 0);
    bodyLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* titleBar = new QWidget(body);
    titleBar->setFixedHeight(24);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* title = new QLabel(tr("Favorites"), titleBar);
    title->setObjectName(QStringLiteral("FavoriteTitleLabel"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setStyleSheet(QStringLiteral("QLabel#FavoriteTitleLabel { font: %1; color: %2;}")
                             .arg(theme.KT_FONT_BASE_STRENGTH_SIZE, theme.KT_HIGHLIGHT_PROPERTY_COLOR));
    titleLayout->addWidget(title);
    titleLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    auto makeButton = [&](const char* name, const QString& tip, void (FinderFavoriteList::*slot)()) {
        auto* button = new QPushButton(titleBar);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setFixedSize(20, 19);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, slot);
        titleLayout->addWidget(button);
        return button;
    };
    addButton = makeButton("FinderButtonAdd", tr("Add"), &FinderFavoriteList::AddClicked);
    renameButton = makeButton("FinderButtonRename", tr("Rename"), &FinderFavoriteList::RenameClicked);
    resetButton = makeButton("FinderButtonReset", tr("Reset"), &FinderFavoriteList::ResetClicked);
    deleteButton = makeButton("FinderButtonDelete", tr("Delete"), &FinderFavoriteList::DeleteClicked);
    bodyLayout->addWidget(titleBar);

    scrollArea = new QScrollArea(body);
    scrollArea->setObjectName(QStringLiteral("FavoriteListScrollArea"));
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setContentsMargins(0, 10, 0, 0);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea->setWidgetResizable(true);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea#FavoriteListScrollArea {background-color: %1; border: none;}")
                                  .arg(theme.KT_BG_BASE_1DEPTH_COLOR));
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("FavoriteListScrollAreaInnerWidget"));
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    inner->setStyleSheet(QStringLiteral("QWidget#FavoriteListScrollAreaInnerWidget {background-color: %1;}")
                             .arg(theme.KT_BG_BASE_1DEPTH_COLOR));
    auto* entryLayout = new QVBoxLayout(inner);
    entryLayout->setSpacing(0);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setWidget(inner);
    bodyLayout->addWidget(scrollArea);

    if (favorites) {
        for (size_t i = 0; i < favorites->size(); ++i) {
            auto* entry = new FinderListWidgetItem((*favorites)[i], finder, int(i), this);
            entry->setParent(inner);
            entryLayout->addWidget(entry);
            entries.push_back(entry);
        }
    }
    if (currentIndex >= 0 && size_t(currentIndex) < entries.size())
        entries[size_t(currentIndex)]->Highlight();
    setMinimumSize(184, 113);
    setMaximumHeight(255);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

FinderFavoriteList::~FinderFavoriteList()
{
    for (QPushButton* button : { addButton, renameButton, resetButton, deleteButton })
        disconnect(button, nullptr, this, nullptr);
}

void FinderFavoriteList::SelectItem(int index)
{
    if (entries.empty() || index < 0 || size_t(index) >= entries.size())
        return;
    currentIndex = index;
    currentRecord = entries[size_t(index)]->record;
    entries[size_t(index)]->Highlight();
}

bool FinderFavoriteList::CancelPendingRename()
{
    if (entries.empty() || currentIndex < 0 || size_t(currentIndex) >= entries.size()
        || !entries[size_t(currentIndex)]->renaming)
        return false;
    finder->RenameFavorite(currentIndex, currentRecord);
    return true;
}

QString FinderFavoriteList::ReadAddFolder()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    return settings.value(QStringLiteral("favoriteAddPath")).toString();
}

void FinderFavoriteList::WriteAddFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    settings.setValue(QStringLiteral("favoriteAddPath"), folder);
    settings.sync();
}

void FinderFavoriteList::AddClicked()
{
    if (CancelPendingRename())
        return;
    QString start = ReadAddFolder();
    if (start.isEmpty()) {
        start = GetHomeFolder() + QStringLiteral("/Documents/");
        WriteAddFolder(start);
    }
    const QString answer =
        ToForwardSlashes(SelectFolderDialog(this, tr("Select  Folder"), start, QFileDialog::ShowDirsOnly));
    if (!IsUsableFolder(answer))
        return;
    const FavoriteRecord record{ GetLastPathSection(answer), 1, answer };
    // The browser rebuilds this panel inside AddFavorite: nothing of this object is used after.
    FinderInterface* browser = finder;
    browser->AddFavorite(int(entries.size()), record);
    browser->ScrollFavoritesToEnd();
    WriteAddFolder(GetParentFolderPath(answer));
}

void FinderFavoriteList::RenameClicked()
{
    if (entries.empty() || CancelPendingRename())
        return;
    if (currentIndex >= 0 && size_t(currentIndex) < entries.size())
        entries[size_t(currentIndex)]->StartRename();
}

void FinderFavoriteList::DeleteClicked()
{
    if (entries.empty() || CancelPendingRename())
        return;
    if (ShowTypedMessageBox(tr("Do you want to delete favorites?"), 3) == 0)
        finder->DeleteFavorite(currentIndex);
}

void FinderFavoriteList::ResetClicked()
{
    if (ShowTypedMessageBox(tr("Do you want to reset favorites?"), 3) == 0)
        finder->ResetFavorites();
}

void FinderFavoriteList::RelocateClicked()
{
    if (entries.empty() || currentIndex < 0 || size_t(currentIndex) >= entries.size() || CancelPendingRename())
        return;
    const QString answer = ToForwardSlashes(SelectFolderDialog(
        this, tr("Select  Folder"), entries[size_t(currentIndex)]->record.path, QFileDialog::ShowDirsOnly));
    if (IsUsableFolder(answer))
        finder->RelocateFavorite(currentIndex, answer);
}

void FinderFavoriteList::mousePressEvent(QMouseEvent* event)
{
    if (finder)
        finder->FavoriteListPressed(event);
}

} // namespace Tessaly
