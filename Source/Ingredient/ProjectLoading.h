#pragma once
// Project files (".ZPrj"): a typed file around a zip archive holding a text manifest and the
// documents it names. The manifest is read whole before anything is loaded.

#include "Common/Vector.h"
#include "Ingredient/EnvironmentReading.h"
#include "Ingredient/GarmentLoading.h"
#include "Ingredient/Transformer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tessaly {

class ClothFileInfo;
class PatternEditor;

// The newest manifest this program reads.
inline constexpr int32_t kProjectManifestVersion = 9;

struct ProjectPropEntry
{
    QString path;
    // Column-major, as the prop loader takes it.
    float transform[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    ModelParameter parameters;
};

struct ProjectManifest
{
    int32_t version = 0;
    int32_t avatarLink = 0;
    int32_t avatarSizeLink = 0;
    int32_t clothLink = 0;
    int32_t scenePropLink = 0;
    int32_t animationLink = 0;
    int32_t panLink = 0;
    int32_t arrangementLink = 0;
    QStringList avatars;
    ModelParameter avatarParameters;
    QString avatarSize = QStringLiteral("NULL");
    QString pose = QStringLiteral("NULL");
    QString garment = QStringLiteral("NULL");
    std::vector<ProjectPropEntry> props;
    ModelParameter propParameters;
    QString animation = QStringLiteral("NULL");
    // Scale, axes, negations and the motion option of the animation record.
    ModelParameter animationParameters;
    bool motionOption = false;
    QString pointCacheShapeName = QStringLiteral("NULL");
    QString pan = QStringLiteral("NULL");
    QString arrangement = QStringLiteral("NULL");
};

// Reads a manifest; false with the user's message in error when a record is missing or malformed,
// or the manifest is of a newer version.
bool ReadProjectManifest(const QString& path, ProjectManifest& manifest, QString& error);

// The loaders of the scene a project fills. A missing one skips its files.
struct ProjectLoaders
{
    std::function<bool(const QString& path, bool add)> loadAvatarFile;
    std::function<void(const QString& path, const ModelParameter& parameters, const float (&transform)[16])>
        loadSceneProp;
    std::function<void(const QString& path)> setBackgroundImage;
    std::function<void(const QString& path)> loadCameraTransformation;
    std::function<void(const QString& path)> loadSimulationSettings;
    std::function<void(const QString& path, const ProjectManifest& manifest)> loadMotion;
    std::function<void(const Vector3& offset)> moveAddedAvatars;
    GarmentScene garmentScene;
    EnvironmentTarget environment;
};

struct ProjectLoadRequest
{
    // The archive: the extracted body of a typed project file, or the project file itself.
    QString archivePath;
    PatternEditor* editor = nullptr;
    std::vector<ClothFileInfo>* history = nullptr;
    QString* garmentText = nullptr;
    bool garmentOption = true;
    // Add the project's avatars and garment to the open scene at the offset.
    bool merge = false;
    Vector3 offset;
};

// True when the manifest was read and the loading ran (a loader that fails reports itself and the
// rest goes on). The archive unpacks into a fresh private temporary folder, removed afterwards.
bool LoadProjectMeta(const ProjectLoadRequest& request, const ProjectLoaders& loaders);

} // namespace Tessaly
