#include "Common/FileKind.h"

#include "Common/FileCheck.h"
#include "Common/FilePath.h"

#include <initializer_list>

namespace Tessaly {

namespace {

struct KindRow
{
    std::initializer_list<int> kinds;
    const char* extension;
    const char* alsoAccepted; // null: none
    const char* appended;
};

const KindRow kindRows[] = {
    { { 0, 28 }, "pac", "png", ".pac" },        { { 2 }, "mtn", nullptr, ".mtn" },
    { { 3 }, "pos", nullptr, ".pos" },          { { 4 }, "avt", nullptr, ".avt" },
    { { 8 }, "anm", nullptr, ".anm" },          { { 9 }, "pan", nullptr, ".pan" },
    { { 10 }, "arr", nullptr, ".arr" },         { { 11 }, "mea", nullptr, ".mea" },
    { { 12, 20, 51 }, "obj", nullptr, ".obj" }, { { 15 }, "dxf", nullptr, ".dxf" },
    { { 18, 43, 44 }, "png", nullptr, ".png" }, { { 21, 22 }, "mc", nullptr, ".mc" },
    { { 24 }, "pc2", nullptr, ".pc2" },         { { 25, 26 }, "mdd", nullptr, ".mdd" },
    { { 27 }, "zprj", nullptr, ".ZPrj" },       { { 29 }, "zpac", "png", ".zpac" },
    { { 31 }, "pacx", nullptr, ".pacx" },       { { 32 }, "tco", nullptr, ".tco" },
    { { 35 }, "avs", nullptr, ".avs" },         { { 36 }, "cmp", nullptr, ".cmp" },
    { { 37 }, "cmt", nullptr, ".cmt" },         { { 46 }, "zfab", nullptr, ".zfab" },
    { { 50 }, "sew", nullptr, ".sew" },         { { 52 }, "fbx", nullptr, ".fbx" },
    { { 53 }, "btn", nullptr, ".btn" },         { { 54 }, "bth", nullptr, ".bth" },
    { { 55 }, "lxo", nullptr, ".lxo" },         { { 56 }, "html", nullptr, ".html" },
    { { 57 }, "zacs", nullptr, ".zacs" },       { { 58 }, "sst", nullptr, ".sst" },
};

const KindRow* findRow(int fileKind)
{
    for (const KindRow& row : kindRows) {
        for (int kind : row.kinds) {
            if (kind == fileKind)
                return &row;
        }
    }
    return nullptr;
}

// Extensions in the order they are tried; the first match wins.
const struct
{
    const char* extension;
    int kind;
} extensionKinds[] = {
    { "mtn", 2 },   { "dae", 7 },   { "avt", 4 },   { "obj", 12 },  { "stl", 14 },  { "pos", 3 },
    { "anm", 8 },   { "pac", 0 },   { "zpac", 0 },  { "pacx", 31 }, { "tco", 32 },  { "pan", 9 },
    { "arr", 10 },  { "bvh", 17 },  { "dxf", 15 },  { "aam", 15 },  { "aama", 15 }, { "amx", 16 },
    { "mc", 23 },   { "pc2", 24 },  { "mdd", 25 },  { "zprj", 27 }, { "cmp", 36 },  { "cmt", 37 },
    { "mdl", 39 },  { "zip", 12 },  { "dsn", 40 },  { "stp", 47 },  { "sap", 49 },  { "sew", 50 },
    { "sst", 58 },  { "btn", 53 },  { "bth", 54 },  { "fbx", 52 },  { "zacs", 57 }, { "fab", 45 },
    { "zfab", 46 }, { "avs", 35 },  { "mea", 11 },  { "smp", 34 },  { "rdp", 59 },
};

} // namespace

const char* const g_imageFileFilter
    = "*.jpg *.jpeg *.png *.bmp *.wbmp *.psd *.ico *.tga *.tif *.tiff *.gif *.mng *.jng *.dds *.hdr *.koa *.lbm "
      "*.iff *.pbm *.pcd *.pcx *.pgm *.ppm *.ras *.cut *.xmb *.xpm *.sgi *.g3 *.exr *j2k *.jp2 *.pfm *.pict *.pct";

int GetFileTypeFromExtension(QString path)
{
    // A name without any point is compared whole ("pac" is a garment); a path whose only point
    // lies in a folder name compares text with a separator in it, which matches nothing.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = path.mid(dot + 1).toLower();
    if (extension.isEmpty())
        return -1;
    for (const auto& row : extensionKinds) {
        if (extension != QLatin1String(row.extension))
            continue;
        if (row.kind == 12 && extension == QLatin1String("zip"))
            return IsGerberZipFile(path) ? 38 : 12;
        return row.kind;
    }
    return -1;
}

int GetFileTypeFromFilter(QString filter)
{
    static const struct
    {
        const char* filter;
        int kind;
    } filterKinds[] = {
        { "Motion File (*.mtn)", 2 },
        { "Body File (*.dae *.obj *.stl *.avt)", 4 },
        { "Environment File (*.dae *.obj *.stl)", 5 },
        { "Morph Target File (*.obj *.stl)", 6 },
        { "Pose File (*.pos)", 3 },
        { "Collada File (*.dae)", 7 },
        { "Animation File (*.anm)", 8 },
        { "Garment File (*.pac *.zpac *.png)", 0 },
        { "PACX File (*.pacx)", 31 },
        { "TCO File (*.tco)", 32 },
        { "Arrangement Bounding Volume File (*.pan)", 9 },
        { "Arrangement Point File (*.arr)", 10 },
        { "OBJ File (*.obj)", 12 },
        { "STL File (*.stl)", 14 },
        { "BVH File (*.bvh)", 17 },
        { nullptr, 19 }, // the image filter
        { "DXF File (*.dxf *.aam *.aama)", 15 },
        { "ZUR File (*.amx)", 16 },
        { "Maya Cache File (*.mc)", 23 },
        { "Point Cache File (*.pc2)", 24 },
        { "MDD Cache File (*.mdd)", 25 },
        { "Project File (*.ZPrj)", 27 },
        { "Zpac file (*.zpac)", 29 },
        { "Pac file with texture (*.pac *.png)", 28 },
        { "Pac file (*.pac)", 0 },
        { "Avatar Style (*.avt)", 4 },
        { "Maya Cache File(2009 and Below) (*.mc)", 21 },
        { "Maya Cache File(2010 and Above) (*.mc)", 22 },
        { "OBJ Sequence (*.obj)", 20 },
        { "PNG File (*.png)", 18 },
        { "Fbx File(*.fbx)", 52 },
        { "LXO File(*.lxo)", 55 },
    };
    const QString imageFilter = QStringLiteral("Image File (%1)").arg(QLatin1String(g_imageFileFilter));
    for (const auto& row : filterKinds) {
        const bool same = row.filter ? filter.compare(QLatin1String(row.filter), Qt::CaseInsensitive) == 0
                                     : filter.compare(imageFilter, Qt::CaseInsensitive) == 0;
        if (same)
            return row.kind;
    }
    return 41;
}

QString EnsureFileKindExtension(const QString& path, int fileKind)
{
    if (path.isEmpty())
        return path;
    const KindRow* row = findRow(fileKind);
    if (!row)
        return path;
    const QString extension = GetFileExtension(path);
    if (extension.compare(QLatin1String(row->extension), Qt::CaseInsensitive) == 0
        || (row->alsoAccepted && extension.compare(QLatin1String(row->alsoAccepted), Qt::CaseInsensitive) == 0))
        return path;
    return path + QLatin1String(row->appended);
}

} // namespace Tessaly
