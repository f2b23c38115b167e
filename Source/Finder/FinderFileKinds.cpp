#include "Finder/FinderFileKinds.h"

#include "Common/PixmapLoader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace Tessaly {

namespace {

const char* const kIconKinds[kFileKindIconCount] = { "anm", "arr", "avs", "avt", "cmp", "cmt", "fab", "zfab",
                                                     "mea", "mtn", "pac", "pan", "pos", "tco", "zpac", "zprj",
                                                     "dae", "obj", "dxf", "mdl", "dsn", "zip", "mc",  "pc2",
                                                     "mdd", "stl", "pacx", "amx", "fbx", "smp", "rdp" };

bool InTable(const QString& suffix, std::initializer_list<const char*> table)
{
    return std::any_of(table.begin(), table.end(), [&](const char* entry) {
        return suffix.compare(QLatin1String(entry), Qt::CaseInsensitive) == 0;
    });
}

// The image library's readable kinds, as the open dialogs list them ("*j2k" lacks its dot and so
// matches nothing).
const char* const kImagePatterns = "*.jpg *.jpeg *.png *.bmp *.wbmp *.psd *.ico *.tga *.tif *.tiff *.gif *.mng "
                                   "*.jng *.dds *.hdr *.koa *.lbm *.iff *.pbm *.pcd *.pcx *.pgm *.ppm *.ras "
                                   "*.cut *.xmb *.xpm *.sgi *.g3 *.exr *j2k *.jp2 *.pfm *.pict *.pct";

} // namespace

bool IsSupportedFileExtension(const QString& suffix)
{
    return InTable(suffix, { "anm", "arr", "avs", "avt", "cmp", "cmt", "fab", "zfab", "mea", "mtn",
                             "pac", "pan", "pos", "tco", "zpac", "zprj", "dae", "obj", "dxf", "mdl",
                             "dsn", "zip", "mc",  "pc2", "mdd", "stl", "pacx", "amx", "fbx", "smp",
                             "rdp", "aam", "aama", "btn", "bth", "sew", "sst", "zacs" });
}

bool IsTypedFileExtension(const QString& suffix)
{
    return InTable(suffix, { "anm", "avt", "fab", "zfab", "pos", "zpac", "zprj", "btn", "bth", "sew", "sst",
                             "zacs", "stp", "sap", "mstp" });
}

bool IsThumbnailImageExtension(const QString& suffix)
{
    return InTable(suffix, { "bmp", "gif", "jpg", "jpeg", "png", "pbm", "pgm", "ppm", "tiff", "xbm", "xpm", "xtex" });
}

bool IsImageFileExtension(const QString& suffix)
{
    if (suffix.isEmpty())
        return false;
    const QStringList patterns = QString::fromLatin1(kImagePatterns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString wanted = QStringLiteral("*.") + suffix;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QString& p) { return p.compare(wanted, Qt::CaseInsensitive) == 0; });
}

bool HasFileContextMenu(const QString& suffix)
{
    return InTable(suffix, { "avt", "pac", "zpac", "zprj", "dae", "obj", "dxf", "mdl", "dsn", "zip", "stl", "pacx" });
}

bool IsConvertibleCadExtension(const QString& suffix)
{
    return InTable(suffix, { "mdl", "zip", "dsn" });
}

const char* FileKindIconSuffix(int index)
{
    return index >= 0 && index < kFileKindIconCount ? kIconKinds[index] : "other";
}

QString GetFileKindIconName(const QString& suffix)
{
    for (const char* kind : kIconKinds)
        if (suffix == QLatin1String(kind))
            return QStringLiteral("library_img_file_%1.png").arg(suffix);
    return QStringLiteral("library_img_file_other.png");
}

QPixmap* LoadImageThumbnail(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // A file still being written (or lying about its size) gives no thumbnail this time.
    QByteArray data = file.readAll();
    QElapsedTimer waited;
    waited.start();
    while (data.size() < file.size() && waited.elapsed() < 10 && file.waitForReadyRead(10))
        data += file.readAll();
    if (data.size() != file.size())
        return nullptr;
    file.close();
    auto* pixmap = new QPixmap;
    LoadImageAsPixmap(*pixmap, path);
    if (!pixmap->isNull()) {
        if (pixmap->width() < pixmap->height())
            *pixmap = pixmap->scaledToHeight(70, Qt::SmoothTransformation);
        else
            *pixmap = pixmap->scaledToWidth(70, Qt::SmoothTransformation);
    }
    return pixmap;
}

QString LibraryDropPath(const QMimeData* data, bool fromOwnWidget)
{
    if (!data)
        return QString();
    if (fromOwnWidget && data->hasHtml()) {
        const QString path = data->html().trimmed();
        if (!path.isEmpty() && QFileInfo(path).isAbsolute())
            return path;
    }
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace Tessaly
