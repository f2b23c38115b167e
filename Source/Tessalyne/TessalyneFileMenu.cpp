// The File menu of the main window: open, add, save and export by file kind, the recent files, and
// the loading of project files into the scene.
#include "Tessalyne/Tessalyne.h"

#include "Common/AppInfo.h"
#include "Common/FileCheck.h"
#include "Common/FileDialog.h"
#include "Common/FileKind.h"
#include "Tessalyne/CadConverter.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TempFolder.h"
#include "Common/TypedFile.h"
#include "KTWidget/KTMainDockWidget.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTemporaryFile>

namespace Tessaly {

namespace {

// The project kind of the typed file header ("ZPRJ").
constexpr int kProjectTypedKind = 1;

ProjectReader& RegisteredProjectReader()
{
    static ProjectReader reader;
    return reader;
}

// Without the scene graph's project reader a project cannot be read: say so, change nothing.
bool ReportMissingProjectReader(const QString&, bool)
{
    ShowMessageBox(QStringLiteral("Failed to read the Project meta file - no project reader"));
    return false;
}

struct KindInfo
{
    int kind;
    const char* filter;
    const char* folderKey;
};

// The filters and remembered folders of the kinds the File menu opens.
const KindInfo kKinds[] = {
    { 0, "Garment File (*.pac *.zpac *.png)", "CurrentPacFilePath" },
    { 2, "Motion File (*.mtn)", "CurrentMotionFilePath" },
    { 3, "Pose File (*.pos)", "CurrentPoseFilePath" },
    { 4, "Body File (*.dae *.obj *.stl *.avt *.zip)", "CurrentAvatarFilePath" },
    { 7, "Collada File (*.dae)", "CurrentColladaFilePath" },
    { 12, "OBJ File (*.obj *.zip)", "CurrentOBJFilePath" },
    { 13, "OBJ File (*.obj *.zip)", "CurrentOBJFilePath" },
    { 15, "DXF File (*.dxf *.aam *.aama)", "CurrentDXFFilePath" },
    { 16, "ZUR File (*.amx)", "CurrentZURFilePath" },
    { 23, "Maya Cache File (*.mc)", "CurrentCacheFilePath" },
    { 24, "Point Cache File (*.pc2)", "CurrentCacheFilePath" },
    { 25, "MDD Cache File (*.mdd)", "CurrentCacheFilePath" },
    { 26, "MDD Cache File (*.mdd)", "CurrentCacheFilePath" },
    { kProjectFileKind, "Project File (*.ZPrj)", "CurrentProjectFilePath" },
    { 31, "PACX File (*.pacx)", "CurrentPacxFilePath" },
    { 32, "TCO File (*.tco)", "CurrentTCOFilePath" },
    { 36, "Camera Projection File (*.cmp)", "CurrentCameraFilePath" },
    { 37, "Camera Transformation File (*.cmt)", "CurrentCameraFilePath" },
    { 38, "Gerber File (*.zip)", "CurrentGerberFilePath" },
    { 39, "Lectra File (*.mdl)", "CurrentLectraFilePath" },
    { 40, "Optitex 2D Cad File (*.dsn)", "CurrentOptitexFilePath" },
    { 52, "Fbx File(*.fbx)", "CurrentFBXFilePath" },
};

const KindInfo* FindKind(int kind)
{
    for (const KindInfo& info : kKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

QSettings PathSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
}

} // namespace

void SetProjectReader(ProjectReader reader)
{
    RegisteredProjectReader() = std::move(reader);
}

// ---- project loading ----

bool Tessalyne::ExtractProjectBody(const QString& path, QTemporaryFile& body, QString& bodyPath, QString& log)
{
    bodyPath = path;
    QString readLog;
    if (!IsReadableFilePath(path, readLog)) {
        log += QStringLiteral("[IsReadableFilePath fail=%1],").arg(path);
        return false;
    }
    TypedFile typed(path, TypedFile::QFileBackEnd, kProjectTypedKind, QStringLiteral("r"));
    if (!typed.headerValid) {
        // A project of an old version is the archive itself, read in place.
        log += QStringLiteral("[old version file],");
        return true;
    }
    QByteArray archive;
    // A body cut short, or one that is no zip archive, is a damaged project.
    if (!typed.ReadBody(archive) || !archive.startsWith("PK")) {
        log += QStringLiteral("[ReadBody fail=%1],").arg(path);
        return false;
    }
    QString folder;
    if (!GetWritableTempFolder(folder)) {
        log += QStringLiteral("[GetFilePathForMakeContentToFile fail=%1],").arg(path);
        return false;
    }
    body.setFileTemplate(folder + QStringLiteral("/projectXXXXXX.zip"));
    if (!body.open()) {
        log += QStringLiteral("[isOpen fail=%1],").arg(body.fileTemplate());
        return false;
    }
    bodyPath = body.fileName();
    if (body.write(archive) != archive.size() || !body.flush()) {
        log += QStringLiteral("[IsWritableFilePath fail #1=%1],").arg(bodyPath);
        return false;
    }
    body.close();
    return true;
}

bool Tessalyne::LoadProjectFile(const QString& path, bool merge)
{
    if (!IsExistingFile(path)) {
        ShowMessageBox(QStringLiteral("Failed to read the ZPrj file, %1 file is not exist.").arg(path));
        return false;
    }
    // The body is checked and taken out before anything of the open scene is touched.
    QTemporaryFile body;
    QString bodyPath;
    QString log;
    if (!ExtractProjectBody(path, body, bodyPath, log)) {
        ReportError(QStringLiteral("Failed to read the ZPrj file - unzip error - %1, log=%2").arg(bodyPath, log),
                    QStringLiteral("E12013"), __FILE__, __LINE__);
        return false;
    }
    if (!merge)
        ClearScene();
    const ProjectReader& reader = RegisteredProjectReader();
    const bool read = reader ? reader(bodyPath, merge) : ReportMissingProjectReader(bodyPath, merge);
    // The temporary body goes with `body`; an old project file read in place stays.
    if (read) {
        m_CurrentProjectFile = path;
        SetCurrentFileName(path);
        const QString title = QFileInfo(path).fileName();
        for (QDockWidget* dock : { window3D, window2D })
            if (auto* main = qobject_cast<KTMainDockWidget*>(dock))
                main->SetTitle(title);
    }
    SelectInObjectBrowser(nullptr);
    return read;
}

void Tessalyne::ClearScene()
{
    SetCurrentFileName(QStringLiteral("NULL"));
    m_CurrentProjectFile.clear();
    for (QDockWidget* dock : { window3D, window2D })
        if (auto* main = qobject_cast<KTMainDockWidget*>(dock))
            main->SetTitle(QStringLiteral("Untitled"));
    m_UnsavedChanges = false;
}

void Tessalyne::SetCurrentFileName(const QString& name)
{
    m_CurrentFileName = name;
}

// ---- the load dispatcher and the recent files ----

void Tessalyne::OpenFileByKind(int kind, bool add, bool further)
{
    if (!add && (kind == 0 || kind == 31 || (kind >= 38 && kind <= 40)) && AskSaveChanges() == 2)
        return;
    QString filter;
    QString folder;
    QSettings settings = PathSettings();
    if (const KindInfo* info = FindKind(kind)) {
        filter = QLatin1String(info->filter);
        folder = settings.value(QLatin1String(info->folderKey)).toString();
    }
    LoadFileByKind(kind, add, &settings, folder, filter, QString(), further);
    CancelCurrentActions();
}

void Tessalyne::LoadFileByKind(int kind, bool add, QSettings* settings, const QString& folder, const QString& filter,
                               const QString& givenPath, bool)
{
    m_LastLoadSucceeded = false;
    if (!IsFileKindEnabled(kind))
        return;
    QString path = givenPath;
    if (path.isEmpty()) {
        path = OpenFileDialog(this, tr("Open File"), folder, filter);
        if (path.isEmpty())
            return;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        ShowMessageBox(tr("Failed to load. Invalid file path."));
        return;
    }
    if (info.size() == 0) {
        ShowMessageBox(tr("Failed to load. Corrupted File."));
        return;
    }
    AddRecentFile(path);
    if (kind == kProjectFileKind) {
        const bool loaded = LoadProjectFile(path, add);
        if (loaded && settings)
            settings->setValue(QStringLiteral("CurrentProjectFilePath"), GetFolderOfFile(path));
        m_LastLoadSucceeded = loaded;
    } else if (kind >= 38 && kind <= 40) {
        m_LastLoadSucceeded = LoadCadFile(kind, add, settings, path);
    } else if (kind == 4 && GetFileExtension(path).compare(QLatin1String("avt"), Qt::CaseInsensitive) != 0) {
        m_LastLoadSucceeded = ImportAvatarModel(path, add);
    }
    // The loaders of the other kinds come with the scene loaders.
}

bool Tessalyne::LoadCadFile(int kind, bool add, QSettings* settings, const QString& path)
{
    QString folder = GetProcessTempFolder();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    QString converted;
    switch (ConvertCadFile(CadConverterConfig::Load(), path, folder, converted)) {
    case CadConversion::ConverterMissing:
        ShowTypedMessageBox(tr("The CAD converter module is missing. Please contact support."), 9);
        return false;
    case CadConversion::ConverterFailed:
        ShowTypedMessageBox(tr("The CAD converter module failed. Please contact support."), 9);
        return false;
    case CadConversion::Converted:
        break;
    }
    static const char* const keys[] = { "CurrentGerberFilePath", "CurrentLectraFilePath", "CurrentOptitexFilePath" };
    if (settings)
        settings->setValue(QLatin1String(keys[kind - 38]), GetFolderOfFile(path));
    // The converted file is a PACX garment; the CAD file stays the garment's name.
    LoadFileByKind(31, add, nullptr, QString(), QString(), converted, false);
    SetCurrentFileName(QFileInfo(path).fileName());
    RefreshObjectBrowser();
    return true;
}

void Tessalyne::FillRecentFilesMenu()
{
    if (!menuRecent)
        return;
    QSettings settings = PathSettings();
    settings.beginGroup(QStringLiteral("Recent"));
    for (int i = 0; i < m_MaxRecentFiles; ++i) {
        const QString key = QString::number(i);
        if (!settings.contains(key))
            break;
        const QString path = settings.value(key).toString();
        auto* entry = new QAction(path, this);
        entry->setObjectName(path);
        connect(entry, &QAction::triggered, this, &Tessalyne::OnOpenRecentFile);
        menuRecent->addAction(entry);
    }
}

void Tessalyne::AddRecentFile(const QString& path)
{
    if (!menuRecent)
        return;
    QSettings settings = PathSettings();
    settings.beginGroup(QStringLiteral("Recent"));
    QList<QAction*> entries = menuRecent->actions();
    // Rewrites the stored list from the menu, so keys and entries never drift apart.
    auto store = [&settings](const QList<QAction*>& list) {
        settings.remove(QString());
        for (int i = 0; i < list.size(); ++i)
            settings.setValue(QString::number(i), list.at(i)->objectName());
    };
    QAction* existing = nullptr;
    for (QAction* entry : entries)
        if (entry->objectName() == path)
            existing = entry;
    if (existing) {
        menuRecent->removeAction(existing);
        delete existing;
    } else if (entries.size() >= m_MaxRecentFiles) {
        QAction* oldest = entries.first();
        menuRecent->removeAction(oldest);
        delete oldest;
    }
    auto* entry = new QAction(path, this);
    entry->setObjectName(path);
    connect(entry, &QAction::triggered, this, &Tessalyne::OnOpenRecentFile);
    menuRecent->addAction(entry);
    store(menuRecent->actions());
}

void Tessalyne::OnOpenRecentFile()
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry)
        return;
    const QString path = entry->objectName();
    LoadFileByKind(GetFileTypeFromExtension(path), false, nullptr, QString(), QString(), path, false);
}

int Tessalyne::GetFileTypeFromExtension(const QString& path)
{
    return Tessaly::GetFileTypeFromExtension(path);
}

void Tessalyne::OpenFile(const QString& path)
{
    if (m_isFileOpenProgress)
        return;
    m_isFileOpenProgress = true;
    QSettings settings = PathSettings();
    LoadFileByKind(GetFileTypeFromExtension(path), false, &settings, QString(), QString(), path, false);
    m_isFileOpenProgress = false;
}

void Tessalyne::LoadFileOfKind(int kind, const QString& path)
{
    QSettings settings = PathSettings();
    LoadFileByKind(kind, false, &settings, QString(), QString(), path, false);
}

// ---- saving changes ----

bool Tessalyne::HasUnsavedChanges()
{
    return m_UnsavedChanges;
}

int Tessalyne::AskSaveChanges()
{
    if (!HasUnsavedChanges())
        return 3;
    const bool neverSaved = m_CurrentFileName.isEmpty() || m_CurrentFileName == QLatin1String("NULL");
    const int answer = ShowTypedMessageBox(tr("File not saved. Do you want to save?"), neverSaved ? 8 : 7);
    if (answer == 3 || answer == 4) {
        // Only a save that was written lets the caller go on; a failed or cancelled one cancels.
        const bool overwrite = answer == 3 && IsExistingFile(m_CurrentFileName) && IsWritableFilePath(m_CurrentFileName);
        if (!SaveFileByKind(29, overwrite, QString(), true))
            return 2;
        m_UnsavedChanges = false;
    }
    return answer;
}

// ---- the menu's slots ----

void Tessalyne::OpenKind(int kind, bool add)
{
    OpenFileByKind(kind, add, false);
}

void Tessalyne::SaveKind(int kind)
{
    SaveFileByKind(kind, false, QString(), true);
}

void Tessalyne::OnNewGarmentFile()
{
    if (g_progressManager)
        g_progressManager->End();
    if (AskSaveChanges() != 2)
        ClearScene();
}

void Tessalyne::OnFileSaveover()
{
    if (!HasUnsavedChanges())
        return;
    const QString current = m_CurrentFileName;
    const QString extension = GetFileExtension(current).toLower();
    const bool overwrite = IsExistingFile(current) && IsWritableFilePath(current)
        && (extension == QLatin1String("zpac") || extension == QLatin1String("zprj") || extension == QLatin1String("pac"));
    if (SaveFileByKind(29, overwrite, QString(), true))
        m_UnsavedChanges = false;
}

void Tessalyne::OnFileSaveProjectover()
{
    if (!HasUnsavedChanges())
        return;
    const bool overwrite = IsExistingFile(m_CurrentProjectFile) && IsWritableFilePath(m_CurrentProjectFile);
    if (SaveFileByKind(kProjectFileKind, overwrite, QString(), true))
        m_UnsavedChanges = false;
}

void Tessalyne::OnFileOpenProject()
{
    if (AskSaveChanges() == 2)
        return;
    OpenKind(kProjectFileKind, false);
}

void Tessalyne::OnFileAddProject() { OpenKind(kProjectFileKind, true); }
void Tessalyne::OnFileLoadCloth() { OpenKind(0, false); }
void Tessalyne::OnFileLoadTCO() { OpenKind(32, false); }
void Tessalyne::OnFileLoadPACX() { OpenKind(31, false); }
void Tessalyne::OnFileLoadAvatar() { OpenKind(4, false); }
void Tessalyne::OnFileLoadPose() { OpenKind(3, false); }
void Tessalyne::OnFileLoadMotion() { OpenKind(2, false); }
void Tessalyne::OnFileLoadAnimation() { OpenKind(8, false); }
void Tessalyne::OnFileOpenCameraProjection() { OpenKind(36, false); }
void Tessalyne::OnFileOpenCameraTransformation() { OpenKind(37, false); }
void Tessalyne::OnFileMergeCloth() { OpenKind(0, true); }
void Tessalyne::OnPacxFileMergeCloth() { OpenKind(31, true); }
void Tessalyne::OnFileAddAvatar() { OpenKind(4, true); }
void Tessalyne::OnImportDXF() { OpenKind(15, false); }
void Tessalyne::OnImportZUR() { OpenKind(16, false); }
void Tessalyne::OnImportOBJ() { OpenKind(12, false); }
void Tessalyne::OnImportCollada() { OpenKind(7, false); }
void Tessalyne::OnImportFBX() { OpenKind(52, false); }
void Tessalyne::OnImportSTL() { OpenKind(14, false); }
void Tessalyne::OnImportMayaCache() { OpenKind(23, true); }
void Tessalyne::OnImportPointCache() { OpenKind(24, true); }
void Tessalyne::OnImportLightWaveMDDCache() { OpenKind(26, true); }
void Tessalyne::OnImportMayaMaxMDDCache() { OpenKind(25, true); }
void Tessalyne::OnMergeDXF() { OpenKind(15, true); }
void Tessalyne::OnImportAddOBJ() { OpenKind(12, true); }
void Tessalyne::OnOBJToGarment() { OpenKind(13, false); }
void Tessalyne::OnImportAddCollada() { OpenKind(7, true); }

void Tessalyne::OnFileSaveCloth() { SaveKind(29); }
void Tessalyne::OnFileSaveProject() { SaveKind(kProjectFileKind); }
void Tessalyne::OnFileSavePACX() { SaveKind(31); }
void Tessalyne::OnFileSaveTCO() { SaveKind(32); }
void Tessalyne::OnFileSaveAvatar() { SaveKind(4); }
void Tessalyne::OnFileSavePose() { SaveKind(3); }
void Tessalyne::OnFileSaveMotion() { SaveKind(2); }
void Tessalyne::OnFileSaveAnimation() { SaveKind(8); }
void Tessalyne::OnFileSaveCameraProjection() { SaveKind(36); }
void Tessalyne::OnFileSaveCameraTransformation() { SaveKind(37); }
void Tessalyne::OnFileSaveAllGarmentRelatedTextures() { SaveKind(30); }
void Tessalyne::OnExportDxf() { SaveKind(15); }

void Tessalyne::OnExportClothOBJ()
{
    m_KeepTitles = true;
    SaveKind(12);
}

void Tessalyne::OnExportSelectedClothOBJ()
{
    m_KeepTitles = true;
    SaveKind(51);
}

void Tessalyne::OnExportFbx() { SaveKind(52); }
void Tessalyne::OnExportLXO() { SaveKind(55); }
void Tessalyne::OnExportMayaCache2009AndBelow() { SaveKind(21); }
void Tessalyne::OnExportMayaCache2010AndAbove() { SaveKind(22); }
void Tessalyne::OnExportPointCache() { SaveKind(24); }
void Tessalyne::OnExportLightWaveMDDCache() { SaveKind(26); }
void Tessalyne::OnExportMayaMaxMDDCache() { SaveKind(25); }
void Tessalyne::OnExportOBJAnimation() { SaveKind(20); }
void Tessalyne::OnFileSaveHtml() { SaveKind(56); }


} // namespace Tessaly
