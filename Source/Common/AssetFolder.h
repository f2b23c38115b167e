#pragma once
// Where the program finds its content and where file dialogs open: the application folder, the
// shipped asset folder, and the remembered folders of the settings section "Path", one per kind.

#include <QString>
#include <QStringList>

#include <QList>

namespace Tessaly {

// The integer kinds of remembered folders; the kinds without a name here are looked up by number.
enum PathKind : int {
    PathKindProject = 0,
    PathKindGarment = 5,
    PathKindAutosave = 14,
    PathKindTemporary = 15,
    PathKindCustomPalette = 16,
};

QString GetAppFolder();
QString GetHomeFolder();
QString GetUserDocumentsFolder();
// The shipped asset folder beside the executable, unless "Path"/"assetFolderPath" points elsewhere.
QString GetAssetFolder();
// The writable per-user data folder (autosaves, user palettes, generated images).
QString GetAppDataFolder();
// (label, sub-folder of the asset folder) pairs, in the order the start-up check and the browser use.
QList<QStringList> GetAssetSubFolders();

QString GetFileDialogFolder(int kind);
QString GetStoredFileDialogFolder(int kind);
QString GetPresetFolder(int kind);

} // namespace Tessaly
