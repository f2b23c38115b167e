#pragma once
// The environment description of a project (wind, lights, ground and background) read back into
// the running scene.

#include <QString>

namespace Tessaly {

class MainFrameBase;
class Transformer3D;

// The scene settings the description sets; a missing one is skipped.
struct EnvironmentTarget
{
    // "3D Simulation": the lights are its children, the wind hangs in its controllers.
    Transformer3D* simulationRoot = nullptr;
    float* backgroundColor = nullptr;
    bool* showBackgroundTexture = nullptr;
    float* groundHeight = nullptr;
    // Decides whether new lights are shown.
    MainFrameBase* frame = nullptr;
};

// True when the document was parsed, whatever it held; false for an empty path, a file that
// cannot be read or a document that does not parse, and then nothing in the scene changes.
bool ReadEnvironmentXml(const QString& path, const EnvironmentTarget& target);

} // namespace Tessaly
