#pragma once
// Vertex caches (the Maya geometry cache, ".pc2" and ".mdd"): the positions of every vertex of one
// mesh over time, played on a target mesh by the global animation controller.

#include "Common/Vector.h"
#include "Ingredient/Transformer.h"

#include <QString>

#include <vector>

namespace Tessaly {

class InteractiveMesh;

// Frames of a cache, mapped into the scene, and the time of each.
struct VertexCacheFrames
{
    std::vector<std::vector<Vector3>> frames;
    std::vector<float> times;
    uint32_t pointCount = 0;
};

// Each imports the cache onto the target; nothing at all without a target. Problems are shown to
// the user; a cache whose point count differs from the target's vertex count adds nothing.
void ImportMayaCache(const QString& dataPath, InteractiveMesh* target, const ModelParameter& parameters,
                     float timeScale);
void ImportPointCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                      float framesPerSecond);
void ImportMddCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters, float timeScale,
                    bool restFrame);

} // namespace Tessaly
