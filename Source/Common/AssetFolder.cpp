#include "Common/AssetFolder.h"

#include "Common/AppInfo.h"
#include "Common/FilePath.h"
#include "Common/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace Tessaly {

namespace {

enum class Base { App, Asset, AppData, Temporary, None };

struct KindRow
{
    int kind;
    const char* currentKey; // null: the kind remembers no last-used folder
    const char* configuredKey;
    Base base;
    const char* defaultFolder;
};

const KindRow kindRows[] = {
    { 0, "CurrentProjectFilePath", "projectFilePath", Base::Asset, "Project/" },
    { 1, "CurrentPSPFilePath", "pspFilePath", Base::App, "Preset/Physical_Property/" },
    { 2, "CurrentMSTPFilePath", "mstpFilePath", Base::App, "Preset/Sewing/Multi_Stitch/" },
    { 3, "CurrenSAPFilePath", "sapFilePath", Base::App, "Preset/Sewing/Seam_Allowance_Puckering/" },
    { 4, "CurrentSMPFilePath", "smpFilePath", Base::App, "Preset/Simulation_Property/" },
    { 5, "CurrentPacFilePath", "garmentFilePath", Base::Asset, "Garment/" },
    { 6, "CurrentAvatarFilePath", "avatarFilePath", Base::Asset, "Avatar/Body/" },
    { 7, "CurrentPoseFilePath", "poseFilePath", Base::Asset, "Avatar/Pose/" },
    { 8, "CurrentMotionFilePath", "motionFilePath", Base::Asset, "Avatar/Motion/" },
    { 13, "CurrentRDPFilePath", "rdpFilePath", Base::App, "Preset/Render_Property/" },
    // The shipped asset folder is read-only: autosaves and user palettes live in the data folder.
    { 14, nullptr, "autosaveFilePath", Base::AppData, "Autosave/" },
    { 15, nullptr, "temporaryFolderPath", Base::Temporary, "" },
    { 16, nullptr, "CustomPaletteFolderPath", Base::AppData, "Palette/" },
    { 17, "CurrentPartialPSPFilePath", "partialpspFilePath", Base::App, "Preset/Bond_SeamTaping/" },
    { 18, nullptr, "rspFilePath", Base::App, "Preset/Render_Property/" },
    { 19, nullptr, "rspFilePath", Base::None, "" },
};

const KindRow* findRow(int kind)
{
    for (const KindRow& row : kindRows) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

QString defaultFolder(const KindRow& row)
{
    switch (row.base) {
    case Base::App:
        return GetAppFolder() + QLatin1String(row.defaultFolder);
    case Base::Asset:
        return GetAssetFolder() + QLatin1String(row.defaultFolder);
    case Base::AppData:
        return GetAppDataFolder() + QLatin1String(row.defaultFolder);
    case Base::Temporary:
        return GetDefaultTempFolder();
    case Base::None:
        break;
    }
    return QString();
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString readPathKey(const char* key)
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    return settings.value(QLatin1String(key)).toString();
}

// Steps 2 to 4 shared by the dialog folders: the configured value, tested as the kind asks.
QString configuredOrDefault(const KindRow& row, bool testExistence)
{
    QString value = readPathKey(row.configuredKey);
    if (row.kind == PathKindProject)
        value = GetFolderOfFile(value);
    const bool usable = testExistence ? DirExists(value) : !value.isEmpty();
    return usable ? value : defaultFolder(row);
}

} // namespace

QString GetAppFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString GetHomeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QLatin1Char('/');
}

QString GetUserDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/');
}

QString GetAssetFolder()
{
    const QString configured = readPathKey("assetFolderPath");
    if (!configured.isEmpty())
        return withSlash(configured);
    return GetAppFolder() + QStringLiteral("Assets/");
}

QString GetAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
}

QList<QStringList> GetAssetSubFolders()
{
    return {
        { QStringLiteral("Garment"), QStringLiteral("Garment") },
        { QStringLiteral("Avatar"), QStringLiteral("Avatar/Body") },
        { QStringLiteral("Hanger"), QStringLiteral("Avatar/Hanger") },
        { QStringLiteral("Pose"), QStringLiteral("Avatar/Pose") },
        { QStringLiteral("Shoulder Pad"), QStringLiteral("Materials/Shoulder_Pad") },
        { QStringLiteral("Motion"), QStringLiteral("Avatar/Motion") },
    };
}

QString GetFileDialogFolder(int kind)
{
    const KindRow* row = findRow(kind);
    if (!row || kind >= 18)
        return QString();
    if (!row->currentKey) {
        const QString value = readPathKey(row->configuredKey);
        return value.isEmpty() ? defaultFolder(*row) : value;
    }
    const QString current = readPathKey(row->currentKey);
    if (!current.isEmpty())
        return current;
    return configuredOrDefault(*row, true);
}

QString GetStoredFileDialogFolder(int kind)
{
    static const int served[] = { 0, 2, 4, 5, 6, 7, 8, 13 };
    if (std::find(std::begin(served), std::end(served), kind) == std::end(served))
        return QString();
    const KindRow* row = findRow(kind);
    const QString current = readPathKey(row->currentKey);
    if (!current.isEmpty())
        return current;
    // Only the render presets keep the existence test; a deleted folder is returned for the others.
    return configuredOrDefault(*row, kind == 13);
}

QString GetPresetFolder(int kind)
{
    static const int served[] = { 1, 2, 3, 4, 13, 17, 18, 19 };
    if (std::find(std::begin(served), std::end(served), kind) == std::end(served))
        return QString();
    const KindRow* row = findRow(kind);
    const QString value = readPathKey(row->configuredKey);
    return DirExists(value) ? value : defaultFolder(*row);
}

} // namespace Tessaly
