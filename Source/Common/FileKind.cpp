#include "Common/FileKind.h"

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

} // namespace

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
