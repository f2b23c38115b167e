// The pattern editor's garment DXF import (one undoable step) and export.

#include "PatternEditor/Editor2D.h"

#include "Common/DXFLoadOptions.h"
#include "DXF/DXFLoader.h"
#include "DXF/DXFWriter.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternList.h"

#include <algorithm>
#include <cfloat>

namespace Tessaly {

namespace {

// Display bits an import turns on: the base lines.
constexpr uint32_t kImportedBaseLineBits = 0x40u | 0x80u;
// Space left between the open pieces and the imported ones.
constexpr float kImportGap = 100.0f;

// The box of the pieces that are not buttons; false for none.
bool patternBox(const PatternList& list, BoundingRectangle& box)
{
    bool any = false;
    for (Pattern* pattern : list) {
        if (!pattern || dynamic_cast<CurvedPattern*>(pattern))
            continue;
        pattern->UpdateBoundingBox(true);
        const BoundingRectangle& b = pattern->boundingRectangle;
        if (!any) {
            box = b;
            any = true;
            continue;
        }
        box.minX = std::min(box.minX, b.minX);
        box.minY = std::min(box.minY, b.minY);
        box.maxX = std::max(box.maxX, b.maxX);
        box.maxY = std::max(box.maxY, b.maxY);
    }
    return any;
}

} // namespace

bool PatternEditor::ImportDxfPatterns(const DXFLoadOptions& options, bool interactive)
{
    // The drawing is read whole before the open garment is touched.
    std::unique_ptr<DXFLoader> loader = LoadGarmentDXF(options, interactive);
    if (!loader) {
        if (mainFrame)
            mainFrame->AddToObjectBrowser(nullptr);
        return false;
    }
    const bool merge = options.addToGarment;
    Library& library = TheLibrary();
    DeselectAll();

    // The pieces are built on their own list, then taken out of the Library again so that the
    // recorded change inserts them once.
    PatternList imported;
    const bool built = imported.ImportDxf(this, *loader, 0, merge);
    for (Pattern* pattern : imported) {
        if (!pattern)
            continue;
        static_cast<Transformer2D*>(this)->RemoveChild(pattern);
        library.patternList.erase(std::remove(library.patternList.begin(), library.patternList.end(), pattern),
                                  library.patternList.end());
        pattern->MinusRefer();
    }
    if (!built || imported.empty()) {
        for (Pattern* pattern : imported)
            delete pattern;
        static_cast<std::vector<Pattern*>&>(imported).clear();
        return false;
    }
    if (merge) {
        SetMode(ToolMode::EditPattern);
    } else {
        // Only now does the open garment give way.
        ClothItems old(*this);
        ClearGarment();
        if (mainFrame)
            if (View3DBase* view3D = mainFrame->Get3DView())
                view3D->RecreateCloth(this, {}, 0);
        old.DeleteContents();
    }
    // Beside the open pieces, not over them.
    BoundingRectangle present;
    BoundingRectangle incoming;
    if (merge && patternBox(patterns, present) && patternBox(imported, incoming)) {
        const Vector2 offset(present.maxX + kImportGap - incoming.minX, present.minY - incoming.minY);
        for (Pattern* pattern : imported) {
            pattern->Translate(offset, false);
            pattern->UpdateGeometry(true);
        }
    }
    for (Pattern* pattern : imported)
        pattern->Deselect();

    RecordPatternListChange(imported, true, nullptr);
    static_cast<std::vector<Pattern*>&>(imported).clear();
    patterns.UpdateIndices();
    if (!merge)
        savedStackPos = stackPos;

    displayFlags |= kShowFabricTexture | kImportedBaseLineBits;
    BoundingRectangle all;
    if (patternBox(patterns, all)) {
        std::vector<Shape2D*> shapes;
        for (Pattern* pattern : patterns)
            if (pattern && !dynamic_cast<CurvedPattern*>(pattern))
                shapes.push_back(pattern);
        FitCameraToShapes(shapes);
    }
    for (Fabric* fabric : library.visibleFabricList)
        if (fabric)
            fabric->ApplyMaterialsToPatterns();
    if (mainFrame)
        mainFrame->RebuildFabricList();
    return true;
}

bool PatternEditor::ExportDXF(const QString& path, const DXFExportOptions& options)
{
    if (patterns.empty())
        return false;
    return Tessaly::ExportDXF(this, path, options);
}

} // namespace Tessaly
