#pragma once
// The material half of the COLLADA reader: a material's common-profile effect becomes a plain
// description (colours, shininess, transparency and the textures behind them).

#include "Common/ColladaLoader/ColladaScene.h"

namespace ColladaDOM141 {
class domMaterial;
}

namespace Tessaly {

// Diagnostics go to log; nothing here fails the load.
ColladaMaterial ReadColladaMaterial(ColladaDOM141::domMaterial& material, bool sketchUp, QStringList& log);

} // namespace Tessaly
