#pragma once
// The options every pattern import and garment load hands to the pattern import code.

#include <QString>

#include <cstdint>

namespace Tessaly {

struct DXFLoadOptions
{
    bool addToGarment = false; // add to the current garment; otherwise the scene is reset first
    bool autoTrace = false;
    bool swapOutline = false; // exchange cutting and sewing lines
    bool isAmx = false; // only the progress title differs
    std::int32_t kind = 0; // 0 garment file, 1 DXF, 2 AMX, 3 PACX
    float scale = 1.0f;
    float rotation = 0.0f; // degrees: 0, -90 or 90
    float curvePointCount = 0.0f;
    QString path;
    QString secondPath; // the second file of a PACX import
    // Set by the garment loader from its caller, read by the pattern import.
    std::int32_t loaderValue1 = 0;
    std::int32_t loaderValue2 = 0;
    std::int32_t loaderValue3 = 0;
};

} // namespace Tessaly
