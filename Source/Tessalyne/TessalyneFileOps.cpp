// The save road of the main window: saving by file kind with its writable-path question, and the
// project, avatar and environment files gathered from the open scene.
#include "Tessalyne/Tessalyne.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/FileCheck.h"
#include "Common/FileDialog.h"
#include "Common/FileKind.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/SaveFile.h"
#include "Common/TempFolder.h"
#include "GuiBase/GarmentWriter.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/SceneProp.h"
#include "Ingredient/Texture.h"
#include "Ingredient/WindController.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricPageValues.h"
#include "Tessalyne/ProjectFiles.h"
#include "Tessalyne/QtView2D.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

namespace Tessaly {

namespace {

// The typed-file kinds of the two containers.
constexpr int kProjectTypedKind = 1;
constexpr int kAvatarTypedKind = 2;

struct SaveKindInfo
{
    int kind;
    const char* folderKey;
    const char* filter;
    const char* extensions;
};

// The save dialog of each kind this window saves: remembered folder, filter and extensions.
const SaveKindInfo kSaveKinds[] = {
    { 0, "CurrentPacFilePath", "Garment File (*.pac *.png)", "pac png" },
    { 4, "CurrentAvatarFilePath", "AVT File (*.avt)", "avt" },
    { 18, "CurrentScreenCaptureFilePath", "PNG File (*.png)", "png" },
    { 27, "CurrentProjectFilePath", "Project File (*.ZPrj)", "Zprj" },
    { 28, "CurrentPacFilePath", "Garment File (*.pac *.png)", "pac png" },
    { 29, "CurrentPacFilePath", "Garment File (*.zpac *.png)", "zpac png" },
    { 46, "CurrentFabricFilePath", "Fabric Files (*.zfab)", "zfab" },
};

constexpr int kFabricFileKind = 46;

const SaveKindInfo* FindSaveKind(int kind)
{
    for (const SaveKindInfo& info : kSaveKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

QSettings PathSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
}

QString FolderWithSlash(const QString& path)
{
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

// The solver's parameter line as it writes it.
QByteArray SolverParameterLine(const DeforTessalProperty& parameters)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_memstream(&buffer, &size);
    if (!stream)
        return QByteArray();
    const bool written = parameters.Print(stream) >= 0;
    std::fclose(stream);
    QByteArray line = written ? QByteArray(buffer, qsizetype(size)) : QByteArray();
    std::free(buffer);
    return line;
}

void CopyColour(const float (&from)[4], float (&to)[4])
{
    std::copy(from, from + 4, to);
}

bool IsNamedFile(const QString& path)
{
    return !path.isEmpty() && path.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0
        && QFileInfo(path).isFile();
}

} // namespace

// ---- environment ----

bool Tessalyne::MakeEnvironmentXMLFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    Library& library = TheLibrary();
    EnvironmentDescription environment;
    for (Controller* controller : library.controllerList)
        if (auto* wind = dynamic_cast<WindController*>(controller)) {
            EnvironmentWind w;
            w.activated = wind->IsActivated();
            w.planar = wind->GetKind() == 1;
            for (int k = 0; k < 3; ++k) {
                w.position[k] = wind->windPosition[k];
                w.direction[k] = wind->windDirection[k];
            }
            w.strength = wind->GetStrength();
            w.decay = wind->GetDecay();
            w.frequency = wind->GetFrequency();
            w.turbulence = wind->GetTurbulence();
            environment.wind = w;
            break;
        }
    View3DBase* view = Get3DView();
    std::vector<Light*> lights;
    if (view) {
        lights = view->GetLights();
    } else {
        for (Transformer* child : library.root.children)
            if (auto* light = dynamic_cast<Light*>(child))
                lights.push_back(light);
    }
    for (Light* light : lights)
        if (light) {
            EnvironmentLight l;
            l.directional = light->directional;
            l.on = light->on;
            l.attachedOnCamera = light->attachedOnCamera;
            l.shadow = light->shadow;
            const Matrix4 matrix = light->localMatrix;
            std::copy(matrix.m, matrix.m + 16, l.matrix.begin());
            CopyColour(light->ambient, l.ambient);
            CopyColour(light->diffuse, l.diffuse);
            CopyColour(light->specular, l.specular);
            environment.lights.push_back(l);
        }
    const DeforTessalProperty& solver = library.simulationProperties.solverParameters;
    environment.groundCollision = solver.groundCollision;
    environment.groundHeight = solver.groundHeight;
    if (view) {
        environment.backgroundShown = view->showBackgroundTexture;
        CopyColour(view->backgroundColor, environment.backgroundColor);
    }
    return SaveFileContents(path, EnvironmentXmlText(environment));
}

// ---- avatar ----

bool Tessalyne::WriteAvatarFile(const QString& path, AvatarRoot* avatar, bool exportModel, bool askProperties)
{
    if (!avatar || path.isEmpty())
        return false;
    // The properties dialog comes with the avatar dialogs; without it the avatar's own values stand.
    Q_UNUSED(askProperties);
    Library& library = TheLibrary();
    ContainerWriter writer(kAvatarTypedKind);
    const QString stem = ProjectMemberName(path, QString()).chopped(1);
    AvatarMeta meta;
    meta.avatarId = avatar->GetAvatarId();
    meta.useOldPose = avatar->useOldPose;
    meta.exportModel = exportModel;
    meta.parameter.scale = avatar->scale;
    meta.parameter.autoScale = avatar->autoUnit;
    for (int k = 0; k < 3; ++k) {
        meta.parameter.axisSource[k] = avatar->sourceAxis[k];
        meta.parameter.invert[k] = avatar->negate[k];
    }
    meta.skinOffset = avatar->GetSkinOffset();
    meta.staticFriction = avatar->GetStaticFriction();
    meta.kineticFriction = avatar->GetKineticFriction();

    const QString model = avatar->GetModelPath();
    if (IsNamedFile(model)) {
        meta.model = writer.Add({ QString(), model, {}, {}, false });
        // An OBJ body brings its own material file, or every material file of its folder.
        if (model.right(4).compare(QLatin1String(".obj"), Qt::CaseInsensitive) == 0) {
            const QString material = ChangeFileExtension(model, QStringLiteral("mtl"));
            if (QFileInfo(material).isFile()) {
                writer.Add({ QString(), material, {}, {}, true });
            } else {
                const QDir folder = QFileInfo(model).dir();
                for (const QString& entry : folder.entryList({ QStringLiteral("*.mtl") }, QDir::Files))
                    if (QFileInfo(entry).suffix() == QLatin1String("mtl"))
                        writer.Add({ QString(), folder.filePath(entry), {}, {}, true });
            }
        }
    }
    const QString accessories[3] = { avatar->GetHairPath(), avatar->GetLeftShoePath(), avatar->GetRightShoePath() };
    for (int i = 0; i < 3; ++i) {
        if (!IsNamedFile(accessories[i]))
            continue;
        meta.accessories[i] = writer.Add({ QString(), accessories[i], {}, {}, false });
        const QString mapping = ChangeFileExtension(accessories[i], QStringLiteral("acc"));
        if (i > 0 && QFileInfo(accessories[i]).suffix().compare(QLatin1String("zacs"), Qt::CaseInsensitive) != 0
            && QFileInfo(mapping).isFile())
            writer.Add({ QString(), mapping, {}, {}, true });
    }
    if (!library.arrangementList.empty())
        meta.arrangementPoints = writer.Add({ stem + QStringLiteral(".arr"), QString(), {},
                                              [&library](const QString& p) { return library.SaveArrangementFile(p); },
                                              true });
    if (!library.panList.empty())
        meta.arrangementVolumes = writer.Add({ stem + QStringLiteral(".pan"), QString(), {},
                                               [&library](const QString& p) { return library.SavePanFile(p); }, true });
    const QString metaName = stem + QStringLiteral(".acs");
    writer.AddLate(metaName, [&meta] { return AvatarMetaText(meta); });

    QString error;
    const QString target = GetFileExtension(path).compare(QLatin1String("zprj"), Qt::CaseInsensitive) == 0
        ? ChangeFileExtension(path, QStringLiteral("avt"))
        : path;
    if (!writer.Write(target, QPixmap(), error)) {
        ShowTypedMessageBox(tr("Failed to save AVT file."), 2);
        return false;
    }
    library.currentFiles[CurrentAvatarFile].SetFilePath(target);
    return true;
}

// ---- project ----

bool Tessalyne::SaveProjectFile(const QString& path, const QString& folder)
{
    if (path.isEmpty())
        return false;
    Library& library = TheLibrary();
    ContainerWriter writer(kProjectTypedKind);
    ProjectManifestContent manifest;
    bool result = true;

    const QString manifestName = ProjectMemberName(path, QStringLiteral("osw"));
    writer.AddLate(manifestName, [&manifest] { return ProjectManifestText(manifest); });
    writer.Add({ ProjectMemberName(path, QStringLiteral("xml")), QString(), {},
                 [this](const QString& p) { return MakeEnvironmentXMLFile(p); }, true });

    // Avatars: one file per avatar root, named after the project's first name.
    const QString avatarStem = ProjectAvatarStem(path);
    Avatar* avatar = library.currentAvatar;
    if (avatar && avatar->avatarNode) {
        int i = 0;
        for (Transformer* child : avatar->avatarNode->children) {
            const QString name = avatarStem + QLatin1Char('_') + QString::number(i++) + QStringLiteral(".avt");
            auto* root = dynamic_cast<AvatarRoot*>(child);
            if (!root) {
                result = false;
                manifest.avatarNames << name;
                continue;
            }
            manifest.avatarNames << writer.Add(
                { name, QString(), {}, [this, root](const QString& p) { return WriteAvatarFile(p, root, true, false); },
                  false });
        }
    } else {
        manifest.avatarNames << QStringLiteral("NULL");
    }

    PatternEditor* editor = view2D ? view2D->editor : nullptr;
    if (editor && !editor->patterns.empty()) {
        manifest.garmentPath = writer.Add({ ProjectMemberName(path, QStringLiteral("zpac")), QString(), {},
                                            [this](const QString& p) { return SaveGarment(*this, p); }, false });
        SetCurrentFileName(manifest.garmentPath);
    }

    // The background picture and the props travel from where they lie.
    if (View3DBase* view = Get3DView())
        if (view->backgroundTexture && IsNamedFile(view->backgroundTexture->GetFilePath()))
            writer.Add({ QString(), view->backgroundTexture->GetFilePath(), {}, {}, true });
    for (const auto& [id, prop] : library.sceneProps) {
        const auto file = library.scenePropFiles.find(id);
        if (!prop || file == library.scenePropFiles.end() || !IsNamedFile(file->second.path))
            continue;
        const QString source = file->second.path;
        ManifestProp entry;
        entry.fileName = writer.Add({ QString(), source, {}, {}, false });
        if (prop->node)
            std::copy(prop->node->localMatrix.m, prop->node->localMatrix.m + 16, entry.matrix.begin());
        entry.parameter.scale = prop->scale;
        entry.parameter.autoScale = prop->autoUnit;
        for (int k = 0; k < 3; ++k) {
            entry.parameter.axisSource[k] = prop->sourceAxis[k];
            entry.parameter.invert[k] = prop->negate[k];
        }
        manifest.props.push_back(entry);
        // An OBJ prop brings its own material file, or every material file of its folder.
        if (source.right(4).compare(QLatin1String(".obj"), Qt::CaseInsensitive) == 0) {
            const QString material = ChangeFileExtension(source, QStringLiteral("mtl"));
            if (QFileInfo(material).isFile()) {
                writer.Add({ QString(), material, {}, {}, true });
            } else {
                const QDir folder = QFileInfo(source).dir();
                for (const QString& name : folder.entryList({ QStringLiteral("*.mtl") }, QDir::Files))
                    if (QFileInfo(name).suffix() == QLatin1String("mtl"))
                        writer.Add({ QString(), folder.filePath(name), {}, {}, true });
            }
        }
    }

    const SimulationProperties& simulation = library.simulationProperties;
    const QString simulationName = ProjectMemberName(path, QStringLiteral("smp"));
    manifest.simulationPath = writer.Add({ simulationName, QString(),
                                           SimulationSettingsText(simulation.stepTime, int(simulation.subStepCount),
                                                                  SolverParameterLine(simulation.solverParameters)),
                                           {}, false });

    QString error;
    if (!writer.Write(path, QPixmap(), error)) {
        if (writer.failedStep == ContainerWriter::WriteTarget)
            ShowTypedMessageBox(tr("Failed to save ZPRJ file"), 2);
        else
            ShowMessageBox(tr("Failed to save Project file during compression") + QStringLiteral(" : ") + path);
        return false;
    }
    PathSettings().setValue(QStringLiteral("CurrentProjectFilePath"), folder);
    library.currentFiles[CurrentProjectFile].SetFilePath(path);
    m_CurrentProjectFile = path;
    if (View3DBase* view = Get3DView())
        if (!SaveThumbnailBesideFile(path, view->width, view->height))
            ShowTypedMessageBox(tr("Failed to save thumbnail image file."), 2);
    return result;
}

// ---- saving by kind ----

QString Tessalyne::AskSavePath(const QString& startFolder, const QString& filter, const QStringList& extensions,
                               QString* selectedFilter)
{
    QString folder = startFolder;
    for (;;) {
        const QString path = GetSaveFileNameWithExtension(this, tr("Save File"), folder, filter, extensions,
                                                          selectedFilter);
        if (path.isEmpty() || IsWritableFilePath(path))
            return path;
        const QString home = QDir::homePath();
        const QString question = tr("No write permission. Are you going to move on User Folder")
            + QStringLiteral(" - %1 ?").arg(home);
        if (ShowTypedMessageBox(question, 3) == 0)
            folder = home + QLatin1Char('/');
    }
}

bool Tessalyne::SaveFileByKind(int kind, int silent, const QString& defaultName, bool exportObj)
{
    if (!Get3DView())
        return false;
    CancelCurrentActions();
    Pause3DViewTimer();
    QSettings settings = PathSettings();
    const SaveKindInfo* info = FindSaveKind(kind);
    const QString key = info ? QLatin1String(info->folderKey) : QString();
    QString startFolder = key.isEmpty() ? QString() : settings.value(key).toString();
    if (startFolder.isEmpty())
        startFolder = GetAssetFolder() + (kind == kFabricFileKind ? QStringLiteral("Materials/Fabric/") : QString());

    Library& library = TheLibrary();
    QString path;
    bool result = false;
    bool wrote = false;
    if (silent) {
        const QString garment = CurrentGarmentPath();
        if (kind == 29 || kind == 0) {
            path = garment;
            const QString extension = GetFileExtension(path).toLower();
            if (extension == QLatin1String("png") || extension == QLatin1String("pac")
                || extension == QLatin1String("dxf"))
                path = ChangeFileExtension(path, QStringLiteral("zpac"));
            if (IsWritableFilePath(path)) {
                result = SaveGarmentAs(path, 29, true);
                wrote = true;
            } else {
                CancelCurrentActions();
                Resume3DViewTimer();
                return SaveFileByKind(29, false, QString(), exportObj);
            }
        } else if (kind == kProjectFileKind) {
            path = m_CurrentProjectFile;
            result = SaveProjectFile(path, FolderWithSlash(path));
            wrote = true;
        } else {
            result = true;
        }
    } else {
        const QStringList extensions = info ? QString::fromLatin1(info->extensions).split(QLatin1Char(' ')) : QStringList();
        QString selected;
        path = AskSavePath(startFolder + defaultName, info ? QLatin1String(info->filter) : QString(), extensions,
                           &selected);
        if (path.isEmpty()) {
            CancelCurrentActions();
            Resume3DViewTimer();
            return false;
        }
        const QString folder = FolderWithSlash(path);
        const bool progress = g_progressManager && kind != 18;
        if (progress)
            g_progressManager->Begin(true);
        switch (kind) {
        case kProjectFileKind:
            result = SaveProjectFile(path, folder);
            wrote = true;
            break;
        case 4: {
            Avatar* avatar = library.currentAvatar;
            AvatarRoot* root = avatar ? avatar->GetCurrentAvatarRoot() : nullptr;
            result = root && WriteAvatarFile(path, root, exportObj, false);
            wrote = root != nullptr;
            if (result)
                settings.setValue(key, folder);
            break;
        }
        case 0:
        case 28:
        case 29:
            result = SaveGarmentAs(path, kind, false);
            wrote = true;
            if (result)
                settings.setValue(key, folder);
            break;
        case 18: {
            const QImage image = Capture3DImage(false, true);
            result = !image.isNull() && image.save(path, "PNG");
            wrote = true;
            if (result)
                settings.setValue(key, folder);
            break;
        }
        case kFabricFileKind: {
            const std::vector<Fabric*> chosen = FabricPage::SelectedVisible(library.fabricList);
            Fabric* fabric = chosen.empty() ? nullptr : chosen.front();
            wrote = fabric != nullptr;
            if (!fabric)
                break;
            // A file saved under another name renames the fabric after it.
            const QString base = QFileInfo(path).completeBaseName();
            if (base != QFileInfo(defaultName).completeBaseName()) {
                FabricPage::SetName(fabric, base);
                ShowPropertiesOf(fabric);
            }
            result = fabric->SaveToFile(path);
            if (result)
                settings.setValue(key, folder);
            else
                ShowMessageBox(tr("Failed to save ZFAB file."));
            break;
        }
        default:
            // The other kinds' writers belong to their own commands.
            if (const int exported = ExportByKind(kind, path); exported >= 0) {
                result = exported == 1;
                wrote = true;
                break;
            }
            result = true;
            break;
        }
        settings.setValue(QStringLiteral("LastFilePath"), folder);
        if (progress)
            g_progressManager->End();
    }
    if (result && (kind == 0 || kind == 28 || kind == 29) && !path.isEmpty())
        library.currentFiles[CurrentGarmentFile].SetFilePath(path);
    m_KeepTitles = false;
    CancelCurrentActions();
    Resume3DViewTimer();
    // The writers replace the target in one rename, so a failed save has left the old file alone
    // and nothing beside it: nothing is removed here.
    Q_UNUSED(wrote);
    return result;
}

// ---- autosave recovery ----

void Tessalyne::OfferAutosaveRecovery()
{
    QStringList files;
    if (!FindRecoverableAutosaves(files) || files.isEmpty())
        return;
    const QString autosave = files.last();
    if (!QFileInfo(autosave).isFile())
        return;
    const bool running = Is3DViewTimerRunning();
    Set3DViewTimer(false);
    const QString folder = QFileInfo(autosave).absolutePath();
    if (ShowTypedMessageBox(tr("Autosave file exists. Do you want to recover the Autosave file?"), 3) != 0) {
        RemoveFolderTree(folder);
    } else {
        QSettings settings = PathSettings();
        LoadFileByKind(0, false, &settings, QString(), QString(), autosave, false);
        TheLibrary().currentFiles[CurrentGarmentFile].SetFilePath(QString());
        m_UnsavedChanges = true;
        settings.setValue(QStringLiteral("CurrentPacFilePath"), QString());
        // A failed load keeps the autosave, so it is offered again at the next start.
        if (m_LastLoadSucceeded)
            RemoveFolderTree(folder);
    }
    Set3DViewTimer(running);
}

} // namespace Tessaly
