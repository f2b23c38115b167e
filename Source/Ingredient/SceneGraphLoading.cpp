// The scene's file loaders: garments, projects, environment descriptions and vertex caches.

#include "Ingredient/SceneGraph.h"

#include "Cloth/ClothController.h"
#include "Common/FileCheck.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Ingredient/Camera.h"
#include "Ingredient/EnvironmentReading.h"
#include "Ingredient/GarmentLoading.h"
#include "Ingredient/Library.h"
#include "Ingredient/ProjectLoading.h"
#include "Ingredient/VertexCacheImport.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace Tessaly {

namespace {

// The typed-file kind of projects, as the extraction takes it.
constexpr int kProjectTypedKind = 1;

} // namespace

std::vector<InteractiveMesh*> SceneGraph::CollectCollisionMeshes()
{
    if (ClothController* cloth = TheLibrary().currentClothController)
        return cloth->collisionMeshes;
    return {};
}

// An imported cache is shown from the front.
void SceneGraph::FrontViewAfterImport(size_t animationsBefore)
{
    if (currentCamera && TheLibrary().animationController.instances.size() > animationsBefore)
        currentCamera->SetFrontView(3000.0f);
}

bool SceneGraph::LoadGarmentFile(const QString& path, PatternEditor* editor, bool add,
                                 std::vector<ClothFileInfo>* history, QString* garmentInfo, bool fitToAvatar,
                                 bool /*unused*/, bool inProject, bool passThrough, const Vector3& offset)
{
    GarmentLoadRequest request;
    request.path = path;
    request.editor = editor;
    request.add = add;
    request.history = history;
    request.garmentText = garmentInfo;
    request.fitToAvatar = fitToAvatar;
    request.inProject = inProject;
    request.passThrough = passThrough;
    request.offset = offset;
    return Tessaly::LoadGarmentFile(request, GarmentScene { root.get(), clothNode, [this] { return CollectCollisionMeshes(); } });
}

bool SceneGraph::LoadEnvironmentXml(const QString& path)
{
    EnvironmentTarget target;
    target.simulationRoot = root.get();
    target.backgroundColor = backgroundColor;
    target.showBackgroundTexture = &showBackgroundTexture;
    target.frame = TheLibrary().mainFrame;
    return ReadEnvironmentXml(path, target);
}

bool SceneGraph::LoadProjectMeta(const QString& archivePath, PatternEditor* editor,
                                 std::vector<ClothFileInfo>* history, QString* garmentInfo, bool garmentOption,
                                 bool merge, const Vector3& offset)
{
    ProjectLoaders loaders;
    loaders.garmentScene = GarmentScene { root.get(), clothNode, [this] { return CollectCollisionMeshes(); } };
    loaders.environment.simulationRoot = root.get();
    loaders.environment.backgroundColor = backgroundColor;
    loaders.environment.showBackgroundTexture = &showBackgroundTexture;
    loaders.environment.frame = TheLibrary().mainFrame;
    loaders.setBackgroundImage = [this](const QString& path) { SetBackgroundImage(path); };
    loaders.loadSimulationSettings = [](const QString& path) {
        TheLibrary().simulationProperties.LoadPresetFile(path);
    };
    SetAvatarLoaders(loaders);
    ProjectLoadRequest request;
    request.archivePath = archivePath;
    request.editor = editor;
    request.history = history;
    request.garmentText = garmentInfo;
    request.garmentOption = garmentOption;
    request.merge = merge;
    request.offset = offset;
    return Tessaly::LoadProjectMeta(request, loaders);
}

void SceneGraph::OpenStartUpProject(const QString& projectPath, PatternEditor* editor,
                                    std::vector<ClothFileInfo>* history, QString* garmentInfo)
{
    if (!QFileInfo(projectPath).isFile()) {
        ShowMessageBox(QObject::tr("Failed to read the ZPrj file, %1 file is not exist.").arg(projectPath));
        return;
    }
    const bool progress = g_progressManager != nullptr;
    if (progress)
        g_progressManager->Begin(true);
    QString bodyPath;
    bool extracted = false;
    QString log;
    if (ExtractTypedFileBody(projectPath, kProjectTypedKind, bodyPath, extracted, log)) {
        LoadProjectMeta(bodyPath, editor, history, garmentInfo, true, false, Vector3());
        if (extracted)
            QFile::remove(bodyPath);
        if (progress)
            g_progressManager->End();
        return;
    }
    if (progress)
        g_progressManager->End();
    KT_REPORT_ERROR(QStringLiteral("Failed to read the ZPrj file - %1, log=%2")
                        .arg(bodyPath.isEmpty() ? projectPath : bodyPath, log),
                    QStringLiteral("E12013"));
}

void SceneGraph::ImportMayaCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                                 float timeScale)
{
    const size_t before = TheLibrary().animationController.instances.size();
    Tessaly::ImportMayaCache(path, target, parameters, timeScale);
    FrontViewAfterImport(before);
}

void SceneGraph::ImportPointCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                                  float framesPerSecond)
{
    const size_t before = TheLibrary().animationController.instances.size();
    Tessaly::ImportPointCache(path, target, parameters, framesPerSecond);
    FrontViewAfterImport(before);
}

void SceneGraph::ImportMddCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                                float timeScale, bool restFrame)
{
    const size_t before = TheLibrary().animationController.instances.size();
    Tessaly::ImportMddCache(path, target, parameters, timeScale, restFrame);
    FrontViewAfterImport(before);
}

} // namespace Tessaly
