#pragma once
// The options of the 3D exports (OBJ, vertex caches, FBX, LXO), filled by the import and export
// options dialog and read by the exporters. The objects belong to the scene.

#include <cstdint>
#include <vector>

namespace Tessaly {

class MatShape;

// How the exports number garment vertices.
enum WeldMode : int32_t
{
    WeldNone = 0, // no welding; each shape's lines together
    WeldNoneSeparated = 1, // no welding; all "v" lines first, then "vn", "vt" and the faces
    WeldSeams = 2,
    WeldSelectedSeams = 3,
};

struct ExportOptions
{
    float scale = 1.0f;
    bool autoScale = false;
    // Multiplies frame times in the cache exports.
    float timeScale = 1.0f;
    int32_t weldMode = WeldNone;
    // The dialog's three axis choices; an export writes source axis axisX as the file's X, and so
    // on (0 X, 1 Y, 2 Z).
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
    // Pack the OBJ, its MTL files and the pictures into a zip.
    bool compress = false;
    bool combinedDiffuse = false;
    // Leave "Ka" out of the MTL files.
    bool modoOnly = false;
    bool internalShapes = false;
    bool selectedOnlyUV = false;
    bool metaData = false;
    // 1 from the FBX dialog, 2 from the LXO dialog, else 0.
    int32_t targetKind = 0;
    // The shapes to write, in order: the garment's pieces first.
    std::vector<MatShape*> shapes;

    // Axis choice, then the inversions, then (for positions) the scale.
    void MapPosition(const float in[3], float out[3]) const
    {
        MapDirection(in, out);
        for (int i = 0; i < 3; ++i)
            out[i] *= scale;
    }
    void MapDirection(const float in[3], float out[3]) const
    {
        const int32_t axes[3] = { axisX, axisY, axisZ };
        const bool inverts[3] = { invertX, invertY, invertZ };
        for (int i = 0; i < 3; ++i) {
            const int32_t a = axes[i] >= 0 && axes[i] <= 2 ? axes[i] : i;
            out[i] = inverts[i] ? -in[a] : in[a];
        }
    }
    // True when the mapping is a reflection: faces are then written last corner first.
    bool MirrorsWinding() const
    {
        const bool even = (axisX == 0 && axisY == 1 && axisZ == 2) || (axisX != 0 && axisY != 1 && axisZ != 2);
        return !even != (invertX != (invertY != invertZ));
    }
};

} // namespace Tessaly
