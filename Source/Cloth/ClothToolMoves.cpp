// Moves of the garment cloth made by the 3D window's tools: whole patterns or single vertices under
// a matrix, the vertex selection, and the vertices held while a gizmo drags them.

#include "Cloth/ClothController.h"

#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

void ClothController::ApplyTransform(const Matrix4& transform, bool vertexMode)
{
    std::vector<Pattern*> touched;
    auto moveVertex = [&](size_t p, uint32_t v) {
        Pattern* pattern = patterns[p];
        if (v < pattern->Mesh3D::positions.size())
            pattern->Mesh3D::positions[v] = TransformPoint4(transform, pattern->Mesh3D::positions[v]);
    };
    for (size_t p = 0; p < patterns.size(); ++p) {
        Pattern* pattern = patterns[p];
        if (!pattern)
            continue;
        if (vertexMode) {
            if (pattern->clothWindowSelection.empty())
                continue;
            for (uint32_t v : pattern->clothWindowSelection)
                moveVertex(p, v);
        } else {
            if (!pattern->IsSelected())
                continue;
            for (uint32_t v = 0; v < pattern->Mesh3D::positions.size(); ++v)
                moveVertex(p, v);
        }
        touched.push_back(pattern);
    }
    if (vertexMode && touched.empty()) {
        const VertexPair picked = GetLastPickedVertex();
        if (picked.first >= 0) {
            moveVertex(size_t(picked.first), uint32_t(picked.second));
            touched.push_back(patterns[size_t(picked.first)]);
        }
    }
    for (Pattern* pattern : touched)
        SyncClothFromPattern(uint32_t(IndexOfPattern(pattern)), false, false);
    UpdateRenderShapes(touched);
}

void ClothController::SelectVertices(const std::set<VertexPair>& pairs)
{
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->clothWindowSelection.clear();
    for (const VertexPair& pair : pairs)
        if (IsValidClothVertex(pair))
            patterns[size_t(pair.first)]->clothWindowSelection.insert(uint32_t(pair.second));
}

bool ClothController::HasSelectedVertices() const
{
    for (const Pattern* pattern : patterns)
        if (pattern && !pattern->clothWindowSelection.empty())
            return true;
    return false;
}

ClothController::VertexPair ClothController::GetLastPickedVertex() const
{
    return IsValidClothVertex(lastPickedVertex) ? lastPickedVertex : VertexPair { -1, -1 };
}

void ClothController::HoldSelectedVertices()
{
    CollectSelectedVertices(draggedVertices);
}

void ClothController::ReleaseDraggedVertices()
{
    draggedVertices.clear();
}

void ClothController::RefreshPipings()
{
    std::vector<Pattern*> pipingPatterns;
    for (Pattern* pattern : patterns)
        if (pattern && pattern->IsPipingPattern())
            pipingPatterns.push_back(pattern);
    UpdateRenderShapes(pipingPatterns);
}

} // namespace Tessaly
