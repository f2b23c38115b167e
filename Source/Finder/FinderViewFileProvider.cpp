#include "Finder/FinderViewFileProvider.h"

#include "Common/AppInfo.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/FileCheck.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/TypedFile.h"
#include "Finder/FinderFileKinds.h"
#include "Ingredient/Library.h"
#include "KTWidget/TessalyneInterface.h"
#include "PatternEditor/Editor2D.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QVBoxLayout>

namespace Tessaly {

bool FinderViewFileProvider::popUpMenus = true;

QString CadConverterPath()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    const QString path = settings.value(QStringLiteral("CadConverterPath")).toString();
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

namespace {

QPixmap ScaledToLongerSide(const QPixmap& pixmap, int side)
{
    return pixmap.width() < pixmap.height() ? pixmap.scaledToHeight(side, Qt::SmoothTransformation)
                                            : pixmap.scaledToWidth(side, Qt::SmoothTransformation);
}

bool IsRootFolder(const QString& path)
{
    return QDir(path).isRoot();
}

} // namespace

FinderViewFileProvider::FinderViewFileProvider(const FavoriteRecord& entryRecord, FinderInterface* browser,
                                               TessalyneInterface* mainWindow, QWidget* parent, bool icon)
    : QWidget(parent)
    , record(entryRecord)
    , iconLook(icon)
    , finder(browser)
    , owner(mainWindow)
{
    generalMenu = new QMenu(this);
    addToWorkplaceAction = new QAction(tr("Add To Workspace"), this);
    addToWorkplaceAction->setObjectName(QStringLiteral("actionAddToWorkplace"));
    connect(addToWorkplaceAction, &QAction::triggered, this, &FinderViewFileProvider::OnAddToWorkplace);
    generalMenu->addAction(addToWorkplaceAction);
    cadMenu = new QMenu(this);
    openCadAction = new QAction(tr("Open"), this);
    openCadAction->setObjectName(QStringLiteral("openCadFile"));
    addCadAction = new QAction(tr("Add"), this);
    addCadAction->setObjectName(QStringLiteral("AddCadFile"));
    updateCadAction = new QAction(tr("Update"), this);
    updateCadAction->setObjectName(QStringLiteral("UpdateCadFile"));
    cadMenu->addAction(openCadAction);
    cadMenu->addAction(addCadAction);
    cadMenu->addAction(updateCadAction);
    connect(openCadAction, &QAction::triggered, this, &FinderViewFileProvider::OnOpenCadFile);
    connect(addCadAction, &QAction::triggered, this, &FinderViewFileProvider::OnAddCadFile);
    connect(updateCadAction, &QAction::triggered, this, &FinderViewFileProvider::OnUpdateCadFile);
    connect(generalMenu, &QMenu::aboutToShow, this, &FinderViewFileProvider::UpdateMenu);
    setFocusPolicy(Qt::WheelFocus);

    pictureLabel = new QLabel;
    nameLabel = new QLabel;
    nameLabel->setObjectName(QStringLiteral("FilenameLabel"));
    entryFrame = new QFrame;
    entryFrame->setObjectName(QStringLiteral("IconProviderFrame"));
    if (iconLook) {
        setFixedWidth(84);
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(entryFrame);
        auto* frameLayout = new QVBoxLayout(entryFrame);
        frameLayout->setSpacing(0);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frameLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* pictureFrame = new QFrame;
        pictureFrame->setObjectName(QStringLiteral("IconFrame"));
        auto* pictureLayout = new QVBoxLayout(pictureFrame);
        pictureLayout->setSpacing(0);
        pictureLayout->setContentsMargins(0, 0, 0, 0);
        pictureLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        pictureLabel->setFixedSize(84, 87);
        pictureLabel->setContentsMargins(7, 12, 7, 5);
        pictureLayout->addWidget(pictureLabel);
        frameLayout->addWidget(pictureFrame);
        nameLabel->setFixedSize(84, 26);
        nameLabel->setContentsMargins(2, 0, 2, 0);
        frameLayout->addWidget(nameLabel);
    } else {
        auto* layout = new QHBoxLayout(this);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        entryFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(entryFrame);
        auto* frameLayout = new QHBoxLayout(entryFrame);
        frameLayout->setSpacing(0);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frameLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pictureLabel->setAlignment(Qt::AlignCenter);
        pictureLabel->setFixedSize(34, 24);
        pictureLabel->setContentsMargins(10, 2, 4, 2);
        frameLayout->addWidget(pictureLabel);
        nameLabel->setContentsMargins(0, 0, 2, 0);
        nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        frameLayout->addWidget(nameLabel);
    }

    if (!record.name.isEmpty()) {
        if (!LoadPicture()) {
            picture = finder ? finder->GetFileKindPixmap(GetFileExtension(record.name).toLower()) : nullptr;
            ownedPicture = false;
        }
        if (picture && !picture->isNull())
            pictureLabel->setPixmap(iconLook ? *picture : ScaledToLongerSide(*picture, 20));
        const bool folder = QFileInfo(record.path).isDir();
        pictureLabel->setToolTip(record.type == 1 && folder ? record.path : record.name);
    }
    ElideName();
    ApplyLook(1);
}

FinderViewFileProvider::~FinderViewFileProvider()
{
    if (ownedPicture)
        delete picture;
}

bool FinderViewFileProvider::LoadPicture()
{
    const QFileInfo info(record.path);
    if (!info.isReadable())
        return false;
    if (info.isDir()) {
        const QString name = GetLastPathSection(record.path);
        QPixmap* avatar = finder ? finder->GetAvatarFolderPixmap(name) : nullptr;
        picture = avatar ? avatar : (finder ? finder->GetFolderPixmap() : nullptr);
        return true;
    }
    const QString suffix = GetFileExtension(record.name).toLower();
    if (IsThumbnailImageExtension(suffix)) {
        if (!LookUpThumbnail(record.path, info.lastModified())) {
            QPixmap* thumbnail = LoadImageThumbnail(record.path);
            if (thumbnail && !thumbnail->isNull()) {
                if (ThumbnailCache* cache = GetThumbnailCache())
                    cache->insert(record.path, { record.path, info.lastModified(), *thumbnail });
                picture = thumbnail;
                ownedPicture = true;
            } else {
                delete thumbnail;
                picture = finder ? finder->GetFileKindPixmap(suffix) : nullptr;
            }
        }
    } else if (IsTypedFileExtension(suffix)) {
        std::unique_ptr<TypedFile> file = TypedFile::OpenAnyKind(record.path);
        QPixmap stored;
        if (file && file->headerValid && file->HasThumbnail() && file->ReadThumbnail(stored) && !stored.isNull()) {
            picture = new QPixmap(ScaledToLongerSide(stored, 70));
            ownedPicture = true;
        } else {
            picture = finder ? finder->GetFileKindPixmap(suffix) : nullptr;
        }
    } else {
        picture = finder ? finder->GetFileKindPixmap(suffix) : nullptr;
    }
    return true;
}

bool FinderViewFileProvider::LookUpThumbnail(const QString& path, const QDateTime& time)
{
    if (path.isEmpty() || time.isNull())
        return false;
    ThumbnailCache* cache = GetThumbnailCache();
    if (!cache)
        return false;
    auto found = cache->find(path);
    if (found == cache->end())
        return false;
    if (found->modified != time) {
        cache->erase(found);
        return false;
    }
    picture = new QPixmap(found->thumbnail);
    ownedPicture = true;
    return true;
}

void FinderViewFileProvider::ElideName()
{
    nameLabel->setText(record.name);
    const QMargins margins = nameLabel->contentsMargins();
    // The list row is not laid out yet: it measures the width of a fresh widget.
    const int labelWidth = iconLook ? nameLabel->width() : 640;
    int budget = labelWidth - margins.left() - margins.right() - 12;
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(record.name);
    if (width < budget) {
        nameLabel->setAlignment(iconLook ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    if (QFileInfo(record.path).isFile()) {
        const QString suffix = GetFileExtension(record.name);
        const QString base = record.name.left(std::max<qsizetype>(0, record.name.size() - suffix.size() - 1));
        budget -= metrics.horizontalAdvance(QStringLiteral("...")) + metrics.horizontalAdvance(suffix);
        QString prefix;
        for (qsizetype n = base.size(); n >= 0; --n) {
            if (metrics.horizontalAdvance(base.left(n)) < budget) {
                prefix = base.left(n);
                break;
            }
        }
        nameLabel->setText(prefix + QStringLiteral("...") + suffix);
    }
    nameLabel->setAlignment(iconLook ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
}

void FinderViewFileProvider::ApplyLook(int state)
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    QString sheet = iconLook
        ? QStringLiteral("QFrame#IconProviderFrame, QLabel#FilenameLabel {border-top: none; border-top-width: 0px; "
                         "border-left: none; border-left-width: 0px;border-bottom-width: 1px; border-bottom-color: %1; "
                         "border-style: solid;font: %2; color: %3;")
        : QStringLiteral("QFrame#IconProviderFrame, QLabel#FilenameLabel {border-top: none; border-top-width: 0px; "
                         "border-left: none; border-left-width: 0px; border-bottom-width: 1px; border-bottom-color: "
                         "%1; border-style: solid; font: %2; color: %3; ");
    sheet = sheet.arg(QStringLiteral("transparent"), theme.KT_FONT_BASE_NORMAL_SIZE, theme.KT_FONT_LIST_NORMAL_COLOR);
    sheet += (iconLook ? QStringLiteral("border-right-width: 1px; border-right-color: %1;")
                       : QStringLiteral("border-right-width: 1px; border-right-color: %1; "))
                 .arg(QStringLiteral("transparent"));
    if (state == 0)
        sheet += QStringLiteral("background-color: %1; color: %2;")
                     .arg(theme.KT_HIGHLIGHT_THUMBNAIL_LIST_COLOR, theme.KT_FONT_LIST_SELECTED_COLOR);
    else
        sheet += QStringLiteral("background-color: transparent;");
    sheet += QStringLiteral("}");
    entryFrame->setStyleSheet(sheet);
}

void FinderViewFileProvider::SetPicture(QPixmap* pixmap)
{
    if (!pixmap || pixmap->isNull())
        return;
    if (ownedPicture && picture != pixmap)
        delete picture;
    picture = pixmap;
    ownedPicture = false;
    pictureLabel->setPixmap(*picture);
}

ThumbnailCache* FinderViewFileProvider::GetThumbnailCache()
{
    return finder ? finder->GetThumbnailCache() : nullptr;
}

bool FinderViewFileProvider::OnPictureOrName(const QPoint& position) const
{
    const QPoint global = mapToGlobal(position);
    return pictureLabel->rect().contains(pictureLabel->mapFromGlobal(global))
        || nameLabel->rect().contains(nameLabel->mapFromGlobal(global));
}

void FinderViewFileProvider::mousePressEvent(QMouseEvent* event)
{
    lastMenu = nullptr;
    if (record.path.isEmpty())
        return;
    if (!selected) {
        if (finder)
            finder->SelectFile(record.path);
        selected = true;
        ApplyLook(0);
        update();
    }
    if (nameLabel->text() == QLatin1String(".."))
        return;
    if (QFileInfo(record.path).isDir())
        return;
    const QString suffix = GetFileExtension(record.name).toLower();
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (OnPictureOrName(position) && (IsSupportedFileExtension(suffix) || IsImageFileExtension(suffix))) {
            dragStart = position;
            hasDragStart = true;
        }
        return;
    }
    if (event->button() != Qt::RightButton || !OnPictureOrName(position))
        return;
    const QPoint menuAt = QCursor::pos();
    if (!HasFileContextMenu(suffix))
        return;
    const bool cad = IsConvertibleCadExtension(suffix) && !CadConverterPath().isEmpty();
    QMenu* menu = generalMenu;
    if (cad) {
        auto* editor = dynamic_cast<PatternEditor*>(TheLibrary().GetPatternEditor());
        const bool hasPatterns = editor && !editor->patterns.empty();
        addCadAction->setEnabled(hasPatterns);
        updateCadAction->setEnabled(hasPatterns);
        if (!(suffix == QLatin1String("zip") && !IsGerberZipFile(record.path)))
            menu = cadMenu;
    }
    lastMenu = menu;
    if (popUpMenus)
        menu->popup(menuAt);
}

void FinderViewFileProvider::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !hasDragStart)
        return;
    if ((event->position().toPoint() - dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setHtml(record.path);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void FinderViewFileProvider::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || record.type != 1 || record.path.isEmpty())
        return;
    const QFileInfo info(record.path);
    if (info.isDir()) {
        QString target = record.path;
        if (record.name == QLatin1String("..")) {
            QStringList parts = record.path.split(QLatin1Char('/'));
            if (parts.size() > 2)
                parts.resize(parts.size() - 2);
            target = parts.join(QLatin1Char('/'));
            if (target.isEmpty())
                target = QStringLiteral("/");
        }
        const QFileInfo targetInfo(target);
        if (!targetInfo.isDir())
            return;
        if (IsRootFolder(target))
            ShowTypedMessageBox(tr("Cannot move to the root folder."), 0);
        else if (targetInfo.isReadable() && QDir(target).isReadable())
            finder->OpenFolder(record);
        else
            ShowTypedMessageBox(tr("No read permission."), 0);
        return;
    }
    const QString suffix = GetFileExtension(record.name);
    if (IsSupportedFileExtension(suffix)) {
        if (owner)
            owner->OpenFile(record.path);
    } else if (IsImageFileExtension(suffix)) {
        ShowTypedMessageBox(tr("Please drop image files onto a pattern."), 0);
    } else {
        ShowTypedMessageBox(tr("File type not supported."), 0);
    }
}

void FinderViewFileProvider::enterEvent(QEnterEvent*)
{
    if (finder)
        finder->HoverFile(record.path);
}

void FinderViewFileProvider::leaveEvent(QEvent*)
{
    if (finder)
        finder->HoverFile(QString());
}

void FinderViewFileProvider::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
void FinderViewFileProvider::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }
void FinderViewFileProvider::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }
void FinderViewFileProvider::dropEvent(QDropEvent* event) { event->acceptProposedAction(); }

void FinderViewFileProvider::UpdateMenu() { }

void FinderViewFileProvider::OnAddToWorkplace()
{
    if (!owner)
        return;
    const QString suffix = GetFileExtension(record.path).toLower();
    int kind = -1;
    if (suffix == QLatin1String("avt") || suffix == QLatin1String("dae") || suffix == QLatin1String("obj")
        || suffix == QLatin1String("stl"))
        kind = 4;
    else if (suffix == QLatin1String("pacx"))
        kind = 31;
    else if (suffix == QLatin1String("pac") || suffix == QLatin1String("zpac"))
        kind = 0;
    else if (suffix == QLatin1String("zprj"))
        kind = 27;
    else if (suffix == QLatin1String("dxf"))
        kind = 15;
    if (kind >= 0)
        owner->LoadFileOfKind(kind, record.path);
}

void FinderViewFileProvider::OnOpenCadFile()
{
    if (owner && IsConvertibleCadExtension(GetFileExtension(record.path)))
        owner->OpenFile(record.path);
}

void FinderViewFileProvider::OnAddCadFile()
{
    if (!owner)
        return;
    const QString suffix = GetFileExtension(record.path).toLower();
    if (suffix == QLatin1String("mdl"))
        owner->LoadFileOfKind(39, record.path);
    else if (suffix == QLatin1String("zip"))
        owner->LoadFileOfKind(38, record.path);
    else if (suffix == QLatin1String("dsn"))
        owner->LoadFileOfKind(40, record.path);
}

void FinderViewFileProvider::OnUpdateCadFile()
{
    // The main window's open has no update form yet: the converted patterns open as a garment.
    if (owner && IsConvertibleCadExtension(GetFileExtension(record.path)))
        owner->OpenFile(record.path);
}

} // namespace Tessaly
