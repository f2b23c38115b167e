// The command line, the command packets of the local socket and the batch images of the main window.
#include "Tessalyne/Tessalyne.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/AppInfo.h"
#include "Common/FileCheck.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/SaveFile.h"
#include "Common/TempFolder.h"
#include "GuiBase/Kizket.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "Tessalyne/CommandLineGate.h"
#include "Tessalyne/QtView2D.h"
#include "Tessalyne/QtView3D.h"
#include "Tessalyne/TitleFrame.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <cstdio>

namespace Tessaly {

namespace {

// The bounds of a batch image side, in pixels.
constexpr int kMinBatchImageSide = 1;
constexpr int kMaxBatchImageSide = 16384;

QSettings PathSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
}

QString FolderWithSlash(const QString& path)
{
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

// The angle of an image name in its shortest form: 0, 45, 90 ... 315.
QString AngleText(float degrees)
{
    return QString::number(double(degrees), 'g', 6);
}

} // namespace

// ---- opening by path ----

bool Tessalyne::OpenFileByPath(const QString& path)
{
    if (m_isFileOpenProgress) {
        std::fputs("!!!m_isFileOpenProgress is true\n", stdout);
        return false;
    }
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    m_isFileOpenProgress = true;
    QSettings settings = PathSettings();
    const int kind = GetFileTypeFromExtension(path);
    CancelCurrentActions();
    const bool asks = kind == 0 || kind == 15 || kind == kProjectFileKind || kind == 31;
    if (!asks || AskSaveChanges() != 2)
        LoadFileByKind(kind, false, &settings, FolderWithSlash(path), QString(), path, false);
    if (View3DBase* view = Get3DView())
        view->Repaint(true);
    m_isFileOpenProgress = false;
    return true;
}

void Tessalyne::dragEnterEvent(QDragEnterEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void Tessalyne::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
            event->acceptProposedAction();
            OpenFile(url.toLocalFile());
            return;
        }
}

// ---- the command line ----

void Tessalyne::AppMessage(const QString& commandLine)
{
    const QStringList list = SplitCommandString(commandLine);
    QStringList a = list;
    if (!a.isEmpty())
        a.removeLast();

    // The automated-test forms.
    if (a.size() == 3 && a.at(1) == QLatin1String("-Open_test") && a.at(2) == QLatin1String("-toolexit")) {
        m_TestFlag = false;
        if (titleFrame)
            titleFrame->close();
        return;
    }
    if (a.size() == 4 && a.at(1) == QLatin1String("-Open_test") && a.at(2) == QLatin1String("-crashed")) {
        if (!QFileInfo(a.at(3)).isFile())
            return;
        if (titleFrame)
            titleFrame->setGeometry(0, 0, 1080, 720);
        m_TestFlag = true;
        QProcess::startDetached(a.at(3), { QStringLiteral("-restart") });
        return;
    }
    if (a.size() == 5 && a.at(1) == QLatin1String("-Open_test")
        && (a.at(2) == QLatin1String("-log") || a.at(2) == QLatin1String("-nolog"))) {
        const QString file = a.at(4);
        QSettings settings = PathSettings();
        const int kind = GetFileTypeFromExtension(file);
        ClearScene();
        bool loaded = true;
        const bool needsAvatar = kind == 2 || kind == 3 || kind == 6 || kind == 8 || (kind >= 21 && kind <= 26);
        if (needsAvatar) {
            const QString project = settings.value(QStringLiteral("projectFilePath")).toString();
            loaded = !project.isEmpty() && LoadProjectFile(project, false);
        }
        if (loaded) {
            LoadFileByKind(kind, false, &settings, GetFolderOfFile(file), QString(), file, false);
            loaded = GetFileTypeFromExtension(file) >= 0 && QFileInfo(file).isFile() && QFileInfo(file).size() > 0;
        }
        QProcess::startDetached(a.at(3), { file, loaded ? QStringLiteral("O") : QStringLiteral("X") });
        return;
    }

    // The gate: a lone file opens and ends the command line; anything but a token ends the program.
    if (list.size() < 2)
        return;
    const bool token = IsAccessTokenArgument(list.at(1), LoadCommandLineAccessTokens());
    if (g_progressManager)
        g_progressManager->End();
    if (OpenFileByPath(list.at(1)))
        return;
    if (!token) {
        QCloseEvent event;
        closeEvent(&event);
        return;
    }

    const BatchSettings batch = ParseBatchSwitches(list);
    for (const auto& [name, value] : batch.immediate) {
        if (name == QLatin1String("-o") || name == QLatin1String("-p")) {
            if (name == QLatin1String("-o"))
                OnNewGarmentFile();
            if (QFileInfo(value).isFile())
                OpenFileByPath(value);
        } else if (name == QLatin1String("-s")) {
            PatternEditor* editor = view2D ? view2D->editor : nullptr;
            if (editor && !editor->patterns.empty() && !value.isEmpty())
                SaveGarmentAs(value, 29, false);
        } else if (name == QLatin1String("-clear")) {
            OnNewGarmentFile();
        } else if (name == QLatin1String("-e")) {
            if (g_progressManager)
                g_progressManager->End();
            if (AskSaveChanges() != 2) {
                RemoveProcessAutosaveFolder();
                QCloseEvent event;
                closeEvent(&event);
            }
            return;
        }
    }

    // The batch run.
    QSettings settings = PathSettings();
    if (!batch.avatarPath.isEmpty() && QFileInfo(batch.avatarPath).isFile())
        LoadFileByKind(GetFileTypeFromExtension(batch.avatarPath), false, &settings, QString(), QString(),
                       batch.avatarPath, false);
    QString baseName;
    if (QFileInfo(batch.garmentPath).isFile()) {
        baseName = QFileInfo(batch.garmentPath).fileName();
        for (const char* suffix : { ".zpac", ".pac" })
            if (baseName.endsWith(QLatin1String(suffix))) {
                baseName.chop(int(qstrlen(suffix)));
                break;
            }
        if (QFileInfo(batch.garmentPath).fileName() != QFileInfo(m_CurrentFileName).fileName())
            LoadFileByKind(0, false, &settings, QString(), QString(), batch.garmentPath, false);
    }
    const std::vector<float> sizes = batch.SizeValues();
    Avatar* avatar = TheLibrary().currentAvatar;
    AvatarRoot* root = avatar ? avatar->GetCurrentAvatarRoot() : nullptr;
    if ((sizes.size() == 2 || sizes.size() == 8 || sizes.size() == 25) && root) {
        // Lengths in centimetres become millimetres; a full table is taken as it stands.
        std::vector<float> targets = sizes;
        if (sizes.size() != 25)
            for (float& value : targets)
                value *= 10.0f;
        root->targetSizeValues = targets;
        root->morphProgress = 0.0f;
        root->morphFrameCount = batch.morphFrameCount;
        root->morphActive = !root->sizeSamples.empty();
    }
    if (batch.hideAvatar)
        HideAvatar();
    if (!batch.imagePath.isEmpty())
        BatchSaveImage(batch.imagePath, batch.imageWidth, batch.imageHeight, batch.angle, batch.eightDirections,
                       baseName, batch.cameraDistance, batch.cameraHeight);
}

void Tessalyne::HideAvatar()
{
    if (action_AvatarHide && action_AvatarHide->isChecked())
        action_AvatarHide->setChecked(false);
    Avatar* avatar = TheLibrary().currentAvatar;
    if (avatar && avatar->avatarNode) {
        avatar->avatarNode->SetVisible(action_AvatarHide && action_AvatarHide->isChecked());
        if (View3DBase* view = Get3DView())
            view->Repaint(true);
    }
}

// ---- batch images ----

void Tessalyne::BatchSaveImage(QString path, int width, int height, float angle, bool eightDirections,
                               QString baseName, int cameraDistance, int cameraHeight)
{
    View3DBase* view = Get3DView();
    auto* qtView = dynamic_cast<QtView3D*>(view);
    const bool sizeOk = width >= kMinBatchImageSide && width <= kMaxBatchImageSide && height >= kMinBatchImageSide
        && height <= kMaxBatchImageSide;
    const int count = eightDirections ? 8 : 1;
    float current = eightDirections ? 0.0f : angle;
    int saved = 0;
    QString output;
    for (int i = 0; sizeOk && view && i < count; ++i) {
        output = eightDirections ? path + QLatin1Char('/') + baseName + QLatin1Char('_') + AngleText(current)
                + QStringLiteral(".png")
                                 : path;
        QWidget* viewport = qtView ? qtView->viewport : nullptr;
        const QSize before = viewport ? viewport->size() : QSize();
        if (viewport)
            viewport->resize(width, height);
        Camera& camera = view->camera;
        camera.SetPosition(Vector3 { 0.0f, 920.0f - float(cameraHeight), 3000.0f - float(cameraDistance) });
        camera.SetOrientation(Vector3 { 0.0f, 1.0f, 0.0f }, 0.0f);
        camera.RotateAround(current * 3.1415927f / 180.0f, Vector3 { 0.0f, 0.0f, 0.0f }, Vector3 { 0.0f, 1.0f, 0.0f });
        QImage image = Capture3DImageDefault(true);
        if (viewport) {
            viewport->resize(before);
            view->Repaint(true);
        }
        // A window the screen would not let grow still gives an image of the size asked for.
        if (!image.isNull() && image.size() != QSize(width, height))
            image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!image.isNull() && image.save(output))
            ++saved;
        if (eightDirections)
            current += 45.0f;
    }
    // The status word goes beside the images; "completed" only when every image was saved.
    const QString statusFolder = !batchStatusFolder.isEmpty() ? batchStatusFolder
        : eightDirections                                      ? path
                                                               : QFileInfo(path).absolutePath();
    const bool completed = sizeOk && saved == count && QFileInfo(output).isFile();
    if (!statusFolder.isEmpty() && QFileInfo(statusFolder).isDir())
        SaveFileContents(QDir(statusFolder).filePath(QStringLiteral("workingstatus.txt")),
                         completed ? QByteArrayLiteral("completed") : QByteArrayLiteral("Failed"));
    if (view)
        view->RequestBatchSaveAtEnd(QString(), 600, 800, 0.0f, false, QString(), 0, 0);
    if (view)
        view->saveAtEnd = false;
}

// ---- the command packets ----

void Tessalyne::ExecuteKizket(Kizket* packet)
{
    if (!packet)
        return;
    Library& library = TheLibrary();
    QSettings settings = PathSettings();
    const int32_t id = packet->commandId;
    Avatar* avatar = library.currentAvatar;
    AvatarRoot* root = avatar ? avatar->GetCurrentAvatarRoot() : nullptr;
    auto loadByKind = [&](int kind, bool merge, const QString& path) {
        LoadFileByKind(kind, merge, &settings, FolderWithSlash(path), QString(), path, false);
    };

    if (auto* p = dynamic_cast<FilePathKizket*>(packet)) {
        const QString& path = p->path;
        if (path.isEmpty() || id == 1667)
            return;
        switch (id) {
        case 0:
            LoadProjectFile(path, false);
            break;
        case 334:
            SaveProjectFile(path, FolderWithSlash(path));
            break;
        case 1001:
        case 1002:
            if (QFileInfo(path).fileName() != QFileInfo(m_CurrentFileName).fileName())
                loadByKind(0, id == 1002, path);
            break;
        case 1004:
        case 1005:
            loadByKind(31, id == 1005, path);
            break;
        case 1333:
        case 1334: {
            PatternEditor* editor = view2D ? view2D->editor : nullptr;
            if (editor && !editor->patterns.empty())
                SaveGarmentAs(path, 29, id == 1334);
            break;
        }
        case 2000:
        case 2001:
            loadByKind(GetFileTypeFromExtension(path), id == 2001, path);
            break;
        case 2004:
            if (QFileInfo(path).isFile())
                loadByKind(3, false, path);
            break;
        case 2006:
            loadByKind(8, false, path);
            break;
        case 2008:
            library.LoadPanFile(path, false);
            SelectInObjectBrowser(nullptr);
            break;
        case 2009:
            library.LoadArrangementFile(path, false);
            SelectInObjectBrowser(nullptr);
            break;
        case 2333: {
            if (!avatar)
                break;
            std::vector<AvatarRoot*> roots;
            avatar->GetAvatarRoots(roots);
            if (roots.size() > 1)
                ShowMessageBoxOnce(tr("Only the last Avatar added will be saved. To save all Avatars, save as a "
                                      "Project file."),
                                   0, QStringLiteral("AVTSaveInfo"));
            if (root)
                WriteAvatarFile(path, root, true, false);
            break;
        }
        case 2338:
            library.SavePanFile(path);
            break;
        case 2339:
            library.SaveArrangementFile(path);
            break;
        default:
            // The camera, motion, pose, size and exchange-file commands come with their loaders.
            break;
        }
        RefreshObjectBrowser();
        return;
    }
    switch (id) {
    case 333:
        if (auto* p = dynamic_cast<SaveImageKizket*>(packet))
            BatchSaveImage(p->path, p->width, p->height, p->angle, p->eightDirections, p->baseName, p->cameraDistance,
                           p->cameraHeight);
        break;
    case 667:
    case 668:
        // A new garment asks to save first, as quitting does: closing the open one loses it.
        if (g_progressManager)
            g_progressManager->End();
        if (AskSaveChanges() == 2)
            break;
        if (id == 668) {
            ClearScene();
            RefreshObjectBrowser();
            break;
        }
        RemoveProcessAutosaveFolder();
        {
            QCloseEvent event;
            closeEvent(&event);
        }
        break;
    case 2667:
        HideAvatar();
        break;
    case 2002:
        if (auto* p = dynamic_cast<AvatarSizeKizket*>(packet)) {
            std::vector<float> values = p->Values();
            if (values.empty() || !root || root->sizeSamples.empty())
                break;
            if (values.size() != 25)
                for (float& value : values)
                    value *= 10.0f;
            view3D->SetSimulationState(true, 1);
            root->targetSizeValues = values;
            root->morphProgress = 0.0f;
            root->morphFrameCount = p->frameCount;
            root->morphActive = true;
        }
        break;
    case 3000:
    case 3001:
    case 3002:
        if (auto* p = dynamic_cast<Import_Collada_OBJ_STL_Kizket*>(packet); p && p->target == 0 && !p->path.isEmpty())
            loadByKind(GetFileTypeFromExtension(p->path), false, p->path);
        RefreshObjectBrowser();
        break;
    case 3003:
    case 3004:
    case 3005:
        if (auto* p = dynamic_cast<Import_DXF_ZUR_Kizket*>(packet); p && !p->path.isEmpty())
            loadByKind(p->fileType == 2 ? 16 : 15, id == 3004, p->path);
        break;
    default:
        // 1667, 3500 and 3502 have no action; the rest come with their importers and exporters.
        break;
    }
}

} // namespace Tessaly
