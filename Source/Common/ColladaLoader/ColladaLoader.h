#pragma once
// Reads one COLLADA 1.4 document (".dae") through the COLLADA DOM into plain data, then hands it to
// the scene builder the avatar layer registers, which makes the tree under a new avatar root. A
// failed load leaves the scene and the Library as they were.

#include "Common/ColladaLoader/ColladaScene.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace Tessaly {

class AvatarRoot;
class ColladaLoader;

class ColladaLoader
{
public:
    using Progress = std::function<void(const QString& text, int percent)>;
    // Builds the tree of a read document; null when nothing could be built (the builder has undone
    // what it made then).
    using SceneBuilder = std::function<AvatarRoot*(const ColladaScene& scene, ColladaLoader& loader)>;

    ColladaLoader();
    virtual ~ColladaLoader();
    ColladaLoader(const ColladaLoader&) = delete;
    ColladaLoader& operator=(const ColladaLoader&) = delete;

    // makeSkins gives every rigid shape a skin of its own; scale multiplies the document's unit;
    // skipOptimisation is kept for the callers (the shapes are read as triangle lists). False, with
    // "Failed to load the COLLADA file." shown once, when no root was built.
    bool Load(const QString& path, bool makeSkins, float scale, bool skipOptimisation);
    // The reading half alone, from a file or from text in memory: false with the reason in error.
    bool ReadDocument(const QString& path, const QByteArray* text, float scale, ColladaScene& scene, QString& error);

    static void SetSceneBuilder(SceneBuilder builder);

    // The tree of the last successful load; the caller takes it.
    AvatarRoot* root = nullptr;
    bool makeSkins = true;
    QString folder;
    // The last load's diagnostics, the reason of a failure last.
    QStringList log;
    // Progress steps; by default the global progress manager's.
    Progress progress;

    void ReportProgress(const QString& text, int percent) const;
};

} // namespace Tessaly
