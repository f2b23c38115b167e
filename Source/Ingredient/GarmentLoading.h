#pragma once
// Opening a garment file (".zpac", ".pac", plain, gzip or zip) into the pattern editor and the
// scene: the 2D patterns go into the editor, the garment cloth is built from the same stream.

#include "Common/Vector.h"

#include <QString>

#include <functional>
#include <vector>

namespace Tessaly {

class ClothFileInfo;
class InteractiveMesh;
class PatternEditor;
class Transformer3D;

struct GarmentLoadRequest
{
    QString path;
    // Receives the patterns; without one nothing is loaded.
    PatternEditor* editor = nullptr;
    // Add to the garment in the scene instead of replacing it.
    bool add = false;
    std::vector<ClothFileInfo>* history = nullptr;
    // The caller's garment information text.
    QString* garmentText = nullptr;
    bool fitToAvatar = false;
    // Set when the project reader opens the garment.
    bool inProject = false;
    bool passThrough = true;
    Vector3 offset;
};

// The scene nodes a garment hangs on; a missing node is skipped.
struct GarmentScene
{
    // "3D Simulation": the cloth joins its controllers.
    Transformer3D* simulationRoot = nullptr;
    // "Cloth": the parent of the cloth's render shapes.
    Transformer3D* clothNode = nullptr;
    // The bodies the read cloth collides with, asked for when the cloth is read: a project loads
    // its avatars first, so bodies collected earlier may be gone.
    std::function<std::vector<InteractiveMesh*>()> collectCollisionMeshes;
};

// True when the garment was read. Every failure is reported to the user and answers false; a file
// that fails before its patterns are all read leaves the open garment as it was. Archives are
// unpacked only into fresh private temporary folders, removed afterwards.
bool LoadGarmentFile(const GarmentLoadRequest& request, const GarmentScene& scene);

} // namespace Tessaly
