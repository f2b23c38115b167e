#pragma once
// The program's own container files and their text members: the project (".ZPrj": manifest,
// environment, simulation settings, avatars, garment, animation, camera and props), the avatar
// (".avt": meta text, body model, textures and companions) and the environment description.
//
// A container is assembled in a fresh private folder, zipped there and written over the target in
// one rename: a failure at any step leaves the previous file as it was and nothing beside it.

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Tessaly {

// ---- environment description ----

struct EnvironmentWind
{
    bool activated = false;
    bool planar = false;
    float position[3] = {};
    float direction[3] = {};
    float strength = 0.0f;
    float decay = 0.0f;
    float frequency = 0.0f;
    float turbulence = 0.0f;
};

struct EnvironmentLight
{
    bool directional = true;
    bool on = true;
    bool attachedOnCamera = false;
    bool shadow = false;
    // Column-major, as the scene's matrices are held.
    std::array<float, 16> matrix { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    float ambient[4] = {};
    float diffuse[4] = {};
    float specular[4] = {};
};

struct EnvironmentDescription
{
    std::optional<EnvironmentWind> wind;
    std::vector<EnvironmentLight> lights;
    bool groundCollision = false;
    float groundHeight = 0.0f;
    bool backgroundShown = false;
    float backgroundColor[4] = {};
};

// The environment XML, whatever the process's locale.
QByteArray EnvironmentXmlText(const EnvironmentDescription& environment);

// ---- project manifest ----

// The options a model was imported with.
struct ModelImportParameter
{
    float scale = 1.0f;
    bool autoScale = false;
    int32_t axisSource[3] = { 0, 1, 2 };
    bool invert[3] = { false, false, false };
};

struct ManifestProp
{
    QString fileName;
    std::array<float, 16> matrix { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    ModelImportParameter parameter;
};

// The import parameters of the current vertex-cache animation.
struct CacheImportParameter
{
    ModelImportParameter axes;
    bool motionOption = false;
    float framesPerSecond = 30.0f;
    float timeFactor = 1.0f;
};

// The records the writer puts into a project's manifest (the reader has its own ProjectManifest).
struct ProjectManifestContent
{
    static constexpr int kVersion = 9;
    // Full paths or file names; "NULL" for an absent one.
    QStringList avatarNames;
    QString garmentPath = QStringLiteral("NULL");
    std::vector<ManifestProp> props;
    QString animationPath = QStringLiteral("NULL");
    CacheImportParameter cacheParameter;
    bool pointCacheImported = false;
    QString simulationPath;
};

// The manifest text, names in the local 8-bit encoding.
QByteArray ProjectManifestText(const ProjectManifestContent& manifest);
// The simulation settings member: version, step time and sub-steps, and the solver's parameter line.
QByteArray SimulationSettingsText(float stepTime, int subSteps, const QByteArray& solverLine);

// ---- avatar meta text ----

struct AvatarMeta
{
    static constexpr int kVersion = 6;
    QString avatarId;
    bool useOldPose = false;
    bool exportModel = true;
    QString model = QStringLiteral("NULL");
    ModelImportParameter parameter;
    float skinOffset = 0.0f;
    float staticFriction = 0.0f;
    float kineticFriction = 0.0f;
    QString size = QStringLiteral("NULL");
    QString pose = QStringLiteral("NULL");
    QString arrangementVolumes = QStringLiteral("NULL");
    QString arrangementPoints = QStringLiteral("NULL");
    QString accessories[3] = { QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL") };
    QString measures = QStringLiteral("NULL");
    QString tapes = QStringLiteral("NULL");
};

QByteArray AvatarMetaText(const AvatarMeta& meta);

// ---- containers ----

// One member of a container: a file that lies somewhere, bytes, or a writer that makes the file at
// the path it is given. Its name in the archive is the bare file name, made unique when two clash.
struct ContainerMember
{
    QString name;
    QString sourcePath;
    QByteArray bytes;
    std::function<bool(const QString& path)> writer;
    // A member whose making fails fails the whole save; an optional one is left out instead.
    bool optional = false;
};

class ContainerWriter
{
public:
    enum Step { MakeMember = 0, MakeArchive = 1, WriteTarget = 2 };

    // The typed-file kind: 1 project, 2 avatar.
    explicit ContainerWriter(int typedKind);

    // Adds a member and returns the name it will have in the archive.
    QString Add(ContainerMember member);
    // Bytes whose content depends on the final names of the other members (the manifest).
    void AddLate(const QString& name, std::function<QByteArray()> bytes);
    // The archive name a member with that file name would get now.
    QString UniqueName(const QString& fileName) const;
    // Builds the archive and writes the typed file to the target; false, with the reason in
    // error, on any failure, the target untouched.
    bool Write(const QString& target, const QPixmap& thumbnail, QString& error);

    // A step may be made to fail (tests of the failure paths).
    std::function<bool(Step)> stepAllowed;
    // The step of the last failure.
    Step failedStep = MakeMember;

private:
    int typedKind = 0;
    std::vector<ContainerMember> members;
    std::vector<std::pair<QString, std::function<QByteArray()>>> late;
    QStringList names;
};

// The member stem of a target: its file name with the text after its last "." replaced.
QString ProjectMemberName(const QString& target, const QString& extension);
// The avatar stem: the target's file name up to its first ".".
QString ProjectAvatarStem(const QString& target);

} // namespace Tessaly
