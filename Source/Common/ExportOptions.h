#pragma once
// The options an export of 3D data is run with: filled by the import and export options dialog
// when it is accepted, read by the OBJ, cache, FBX and LXO exporters.

#include <cstdint>
#include <vector>

namespace Tessaly {

class MatShape;

struct ExportOptions
{
    // File units per millimetre (the dialog's percentage / 100).
    float scale = 1.0f;
    bool autoScale = false;
    float timeScale = 1.0f;
    // 0 unweld, 2 weld, 3 weld the patterns selected in the workspace.
    int32_t weldOption = 0;
    // Target axis of each file axis: 0 X, 1 Y, 2 Z.
    int32_t axisX = 0;
    int32_t axisY = 1;
    int32_t axisZ = 2;
    bool unifiedUV = false;
    bool invertX = false;
    bool invertY = false;
    bool invertZ = false;
    bool mergedSpecularMap = false;
    bool mergedOpacityMap = false;
    bool dropDegenerateFaces = true;
    bool singleObject = false;
    bool bumpMaps = true;
    // Texture files packed with the export (.zip).
    bool compress = false;
    bool combinedDiffuse = false;
    // Leaves the ambient colour out, for Modo.
    bool modoOnly = false;
    bool internalShapes = false;
    // The shared texture layout fits the selected patterns only.
    bool selectedOnlyUV = false;
    bool metaData = false;
    // 1 FBX, 2 LXO, 0 the others.
    int32_t targetKind = 0;
    // The ticked objects in the dialog's object order; they belong to the scene.
    std::vector<MatShape*> shapes;
};

} // namespace Tessaly
