#pragma once
// The avatar layer's side of the COLLADA loader.

namespace Tessaly {

class AvatarRoot;
class ColladaLoader;
struct ColladaScene;

// The tree of a read document under a new root "Collada Root"; the caller owns it.
AvatarRoot* BuildColladaScene(const ColladaScene& scene, ColladaLoader& loader);
// Hands BuildColladaScene to the loader; the Library does it when it is made.
void RegisterColladaSceneBuilder();

} // namespace Tessaly
