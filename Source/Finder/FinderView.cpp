#include "Finder/FinderView.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Finder/FinderViewFileProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace Tessaly {

namespace {

QString JoinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

template<typename Entries> void RemoveEntries(Entries& entries)
{
    for (auto* entry : entries) {
        if (QWidget* parent = entry->parentWidget(); parent && parent->layout())
            parent->layout()->removeWidget(entry);
        entry->hide();
        entry->deleteLater();
    }
    entries.clear();
}

} // namespace

FinderView::FinderView(const FavoriteRecord* folder, FinderInterface* browser, TessalyneInterface* mainWindow,
                       int mode, QWidget* parent)
    : QWidget(parent)
    , viewMode(mode)
    , folderRecord(folder)
    , finder(browser)
    , owner(mainWindow)
{
    outerLayout = new QVBoxLayout(this);
    outerLayout->setSpacing(0);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("FinderViewFrame"));
    frame->setMinimumSize(172, 114);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame->setStyleSheet(QStringLiteral("QFrame#FinderViewFrame {background-color: %1;}")
                             .arg(g_colorAndStyleSheet.KT_BG_POPUP_3DEPTH_COLOR));
    outerLayout->addWidget(frame);
    if (viewMode == 0) {
        gridLayout = new QGridLayout(frame);
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else if (viewMode == 1) {
        rowLayout = new QVBoxLayout(frame);
        rowLayout->setSpacing(0);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Populate();
}

FinderView::~FinderView()
{
    ClearEntries();
}

void FinderView::HideProjectThumbnails(QStringList& names)
{
    const QStringList original = names;
    for (const QString& name : original) {
        const QString suffix = GetFileExtension(name).toLower();
        if (suffix != QLatin1String("zpac") && suffix != QLatin1String("zprj"))
            continue;
        const qsizetype at = names.indexOf(ChangeFileExtension(name, QStringLiteral("png")));
        if (at >= 0)
            names.removeAt(at);
    }
}

bool FinderView::ListFolder(const QString& folder, std::vector<FavoriteRecord>& list)
{
    list.clear();
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    dir.setFilter(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::Readable | QDir::NoDot);
    dir.setSorting(QDir::Name | QDir::DirsFirst);
    if (!dir.exists()) {
        ShowTypedMessageBox(
            QCoreApplication::translate("FinderView",
                                        "The folder assigned to Favorites does not exist.  The contents of the "
                                        "folder cannot be viewed."),
            0);
        return false;
    }
    if (dir.isRoot() || !QFileInfo(folder).isReadable() || !dir.isReadable())
        return false;
    QStringList names = dir.entryList();
    HideProjectThumbnails(names);
    list.push_back({ QStringLiteral(".."), 1, JoinPath(folder, QStringLiteral("..")) });
    for (const QString& name : names) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString suffix = GetFileExtension(name);
        if (suffix == QLatin1String("mpac") || suffix == QLatin1String("bvh") || suffix == QLatin1String("mtl"))
            continue;
        if (suffix == QLatin1String("png")
            && names.contains(ChangeFileExtension(name, QStringLiteral("zpac")), Qt::CaseInsensitive))
            continue;
        list.push_back({ name, 1, JoinPath(folder, name) });
    }
    return true;
}

void FinderView::Populate()
{
    if (!folderRecord || folderRecord->path.isEmpty())
        return;
    if (!ListFolder(folderRecord->path, records) || records.empty())
        return;
    ClearEntries();
    const size_t n = records.size();
    for (size_t i = 0; i < n; ++i) {
        if (g_progressManager) {
            g_progressManager->SetProgress(std::min(100, int(double(i) * (100.0 / double(n)))));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (viewMode == 0)
            iconEntries.push_back(new FinderViewFileIconProvider(records[i], finder, owner, this));
        else if (viewMode == 1)
            listEntries.push_back(new FinderViewFileListProvider(records[i], finder, owner, this));
    }
    Relayout();
}

void FinderView::ClearEntries()
{
    RemoveEntries(iconEntries);
    RemoveEntries(listEntries);
}

void FinderView::Relayout()
{
    if (records.empty())
        return;
    if (viewMode == 0 && gridLayout && !iconEntries.empty()) {
        columns = layoutWidth / 84;
        if (columns <= 0)
            columns = 1;
        int row = 0;
        int column = 0;
        for (FinderViewFileIconProvider* entry : iconEntries) {
            entry->ApplyLook(1);
            if (column > columns - 1) {
                ++row;
                column = 0;
            }
            gridLayout->addWidget(entry, row, column);
            ++column;
        }
        contentHeight = (row + 1) * 114;
    } else if (viewMode == 1 && rowLayout && !listEntries.empty()) {
        for (FinderViewFileListProvider* entry : listEntries) {
            entry->ApplyLook(1);
            rowLayout->addWidget(entry);
        }
        contentHeight = int(records.size() + 1) * 24;
    }
}

void FinderView::ClearSelection()
{
    auto clear = [](FinderViewFileProvider* entry) {
        entry->selected = false;
        entry->ApplyLook(1);
        entry->update();
    };
    if (viewMode == 0)
        std::for_each(iconEntries.begin(), iconEntries.end(), clear);
    else
        std::for_each(listEntries.begin(), listEntries.end(), clear);
}

void FinderView::paintEvent(QPaintEvent*)
{
    if (firstPaintPending) {
        firstPaintPending = false;
        if (finder)
            finder->FitViewWidth();
    }
}

} // namespace Tessaly
