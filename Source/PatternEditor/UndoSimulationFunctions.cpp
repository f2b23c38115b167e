#include "PatternEditor/UndoSimulationFunctions.h"

#include "Cloth/ClothController.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"

#include <utility>

namespace Tessaly {

UnReChangeClothShape::UnReChangeClothShape(Editor2D* editor, const PatternList& list, const SeamLinePairList& pairList,
                                           bool fully)
    : UnReFunctionCloth(editor)
{
    patterns.Assign(list);
    pairs.assign(pairList.begin(), pairList.end());
    synchronizedFully = fully;
    Record();
}

void UnReChangeClothShape::Record()
{
    positions.clear();
    vertexCounts.clear();
    placed.clear();
    matrices.clear();
    arrangements.clear();
    for (const Pattern* pattern : patterns) {
        std::vector<float> points;
        int count = 0;
        if (pattern) {
            count = int(pattern->GetVertexCount());
            for (int j = 0; j < count && size_t(j) < pattern->Mesh3D::positions.size(); ++j) {
                const Vector3& p = pattern->Mesh3D::positions[size_t(j)];
                points.insert(points.end(), { p.x, p.y, p.z });
            }
        }
        positions.push_back(std::move(points));
        vertexCounts.push_back(count);
        placed.push_back(pattern && pattern->placementPending);
        matrices.push_back(pattern ? pattern->arrangementMatrix : Matrix4());
        arrangements.push_back(pattern ? pattern->arrangement : Arrangement());
    }
    sewn.clear();
    for (const SeamLinePair* pair : pairs)
        sewn.push_back(pair && pair->merged);
}

void UnReChangeClothShape::Exchange()
{
    auto oldPositions = std::move(positions);
    auto oldCounts = std::move(vertexCounts);
    auto oldPlaced = std::move(placed);
    auto oldMatrices = std::move(matrices);
    auto oldArrangements = std::move(arrangements);
    auto oldSewn = std::move(sewn);
    Record();
    ClothController* cloth = TheLibrary().currentClothController;
    if (cloth) {
        cloth->RestorePatternStates(patterns, oldCounts, oldPositions, oldPlaced, oldMatrices, oldArrangements, true);
    } else {
        // Without a cloth the pieces take their shapes back on their own.
        for (size_t i = 0; i < patterns.size() && i < oldCounts.size(); ++i) {
            Pattern* pattern = patterns[i];
            if (!pattern || oldCounts[i] != int(pattern->GetVertexCount())
                || oldPositions[i].size() != size_t(oldCounts[i]) * 3)
                continue;
            for (int j = 0; j < oldCounts[i] && size_t(j) < pattern->Mesh3D::positions.size(); ++j) {
                const float* p = oldPositions[i].data() + size_t(j) * 3;
                pattern->Mesh3D::positions[size_t(j)] = { p[0], p[1], p[2] };
            }
        }
    }
    for (size_t i = 0; i < pairs.size() && i < oldSewn.size(); ++i)
        if (pairs[i])
            pairs[i]->merged = oldSewn[i];
}

void UnReChangeClothShape::Undo(Editor2D*)
{
    Exchange();
}

void UnReChangeClothShape::Redo(Editor2D*)
{
    Exchange();
}

void UnReChangeClothShape::DumpDebug(FILE* file)
{
    std::fprintf(file, "O %s\n", TypeName().c_str());
}

} // namespace Tessaly
