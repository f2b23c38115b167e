// Stepping the garment cloth and carrying the result back into the patterns; switching the
// simulation on and off, the folding stage before a first drape, and restoring pattern positions.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/UndoSimulationFunctions.h"
#include "Solver/DeforTessal.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

using namespace MeshAccess;

namespace {


bool HasFoldAngle(const Pattern& pattern)
{
    for (const Shape2D* shape : pattern.internalShapes)
        // A NaN angle counts as a fold too.
        if (shape && !(shape->foldAngle == 0.0f))
            return true;
    return false;
}

bool LiesOnShapesOfKind(const SeamLinePair& pair)
{
    const Shape2D* a = pair.firstSeamLine.shape;
    const Shape2D* b = pair.secondSeamLine.shape;
    if (!a || !b)
        return false;
    return (a->type == 15 && b->type == 15) || (a->type == 17 && b->type == 17 && a->isHole && b->isHole);
}

} // namespace

bool ClothController::Simulate(float dt, const DeforTessalProperty* parameters)
{
    if (!IsBuilt())
        return true;
    if (parameters)
        solver->CopySettings(*parameters);
    solver->timeStep = dt;
    if (!active)
        return false;
    solver->Step(2);
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->Draped = true;
    CopyPositionsToPatterns(patterns);
    if (renderNode && !renderNode->children.empty())
        UpdateRenderShapes(patterns);
    return true;
}

void ClothController::SimulateSteps(int mode, unsigned count, float dt, const DeforTessalProperty* parameters)
{
    if (!IsBuilt())
        return;
    if (parameters)
        solver->CopySettings(*parameters);
    PrepareCollision();
    solver->timeStep = dt;
    for (unsigned i = 0; i < count; ++i)
        solver->Step(mode);
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->Draped = true;
    CopyPositionsToPatterns(patterns);
    if (renderNode && !renderNode->children.empty())
        UpdateRenderShapes(patterns);
}

void ClothController::PrepareCollision()
{
    if (!solver)
        return;
    const bool first = !collisionReady;
    if (first)
        solver->RebuildVoxelGrids();
    for (InteractiveMesh* body : collisionMeshes)
        if (body)
            body->RebuildVoxelGrids();
    collisionReady = true;
}

void ClothController::SetActive(bool value)
{
    if (value == active)
        return;
    active = value;
    if (value)
        StartSimulation(true);
    else
        StopSimulation();
}

bool ClothController::StartSimulation(bool synchronizedFully)
{
    // Seams shown before start anew with the simulation.
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->ResetSeamPairStates(seamLinePairs);
    Editor2D* editor = TheLibrary().GetPatternEditor();
    if (!editor)
        return false;
    editor->AddUndo(std::make_unique<UnReChangeClothShape>(editor, patterns, seamLinePairs, synchronizedFully));
    return true;
}

void ClothController::StopSimulation()
{
    if (savedActiveFlags.size() != savedPatterns.size() || savedFrozenFlags.size() != savedPatterns.size()
        || savedSewingFlags.size() != savedPairs.size() || (savedPatterns.empty() && savedPairs.empty()))
        return;
    // Each pattern and pair takes back its own saved state; those added since keep theirs.
    bool stale = false;
    for (Pattern* pattern : patterns) {
        const auto found = std::find(savedPatterns.begin(), savedPatterns.end(), pattern);
        if (!pattern || found == savedPatterns.end())
            continue;
        const size_t i = size_t(found - savedPatterns.begin());
        if (!stale && (!pattern->IsActive() || (pattern->IsActive() && pattern->IsFrozen())))
            stale = savedActiveFlags[i];
        pattern->active = savedActiveFlags[i];
        pattern->ApplyDynamicsProperties(false);
        pattern->SetFrozen(savedFrozenFlags[i]);
    }
    ApplyPatternActivity(stale);
    for (SeamLinePair* pair : seamLinePairs) {
        const auto found = std::find(savedPairs.begin(), savedPairs.end(), pair);
        if (pair && found != savedPairs.end())
            pair->SetActive(savedSewingFlags[size_t(found - savedPairs.begin())]);
    }
    savedActiveFlags.clear();
    savedFrozenFlags.clear();
    savedSewingFlags.clear();
    savedPatterns.clear();
    savedPairs.clear();
    ClearSimulationData();
}

void ClothController::CopyPositionsToPatterns(const PatternList& list)
{
    if (!IsBuilt())
        return;
    for (const auto& [key, index] : list.clothVertexTable) {
        Pattern* pattern = key.first >= 0 && size_t(key.first) < list.size() ? list[size_t(key.first)] : nullptr;
        if (!pattern || !(pattern->IsActive() || pattern->IsFrozen()))
            continue;
        if (index < 0 || uint32_t(index) >= solver->vertexCount || !Has3D(*pattern, uint32_t(key.second)))
            continue;
        pattern->Mesh3D::positions[size_t(key.second)] = solver->positions[size_t(index)];
    }
}

void ClothController::CopyPositionsByVertexIndex()
{
    if (!solver || !solver->positions)
        return;
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        const size_t count = std::min(pattern->Mesh3D::positions.size(), pattern->clothVertexIndices.size());
        for (size_t j = 0; j < count; ++j) {
            const int32_t index = pattern->clothVertexIndices[j];
            // Stored indices come from the file: one beyond the stored mesh is left alone.
            if (index >= 0 && uint32_t(index) < solver->vertexCount)
                pattern->Mesh3D::positions[j] = solver->positions[size_t(index)];
        }
    }
}

void ClothController::ResetMotion()
{
    if (IsBuilt())
        solver->ResetMotion();
}

void ClothController::RestorePatternStates(const PatternList& list, const std::vector<int>& vertexCounts,
                                           const std::vector<std::vector<float>>& positions,
                                           const std::vector<bool>& placed, const std::vector<Matrix4>& matrices,
                                           const std::vector<Arrangement>& arrangements, bool refreshRender)
{
    const bool withStates = !list.empty() && list.size() == placed.size() && list.size() == matrices.size()
        && list.size() == arrangements.size();
    const bool built = IsBuilt();
    for (size_t i = 0; i < list.size(); ++i) {
        Pattern* pattern = list[i];
        // Every count is checked before anything moves: a pattern re-meshed since the snapshot keeps
        // its shape, the others are restored.
        if (!pattern || i >= vertexCounts.size() || i >= positions.size()
            || vertexCounts[i] != int(pattern->GetVertexCount()) || pattern->Mesh3D::positions.size() < size_t(vertexCounts[i])
            || positions[i].size() < size_t(vertexCounts[i]) * 3)
            continue;
        for (int j = 0; j < vertexCounts[i]; ++j) {
            const float* p = positions[i].data() + size_t(j) * 3;
            pattern->Mesh3D::positions[size_t(j)] = { p[0], p[1], p[2] };
            if (active && built) {
                const int v = list.FindClothVertex(PatternList::MakeKey(int(i), j));
                if (v >= 0 && uint32_t(v) < solver->vertexCount)
                    solver->ResetVertex(uint32_t(v), true);
            }
        }
        if (withStates) {
            pattern->placementPending = placed[i];
            pattern->arrangementMatrix = matrices[i];
            pattern->arrangement = arrangements[i];
        }
    }
    if (withStates)
        SyncClothFromPatterns();
    // The render shapes always follow, whatever was restored.
    if (refreshRender && renderNode && !renderNode->children.empty())
        UpdateRenderShapes(list);
    if (IsBuilt())
        solver->ComputeNormals();
}

void ClothController::SyncClothFromPatterns()
{
    if (!IsBuilt())
        return;
    for (size_t i = 0; i < patterns.size(); ++i)
        SyncClothFromPattern(uint32_t(i), true, false);
    solver->ComputeNormals();
}

void ClothController::SyncClothFromPattern(uint32_t patternIndex, bool resetState, bool)
{
    if (!IsBuilt() || patternIndex >= patterns.size() || !patterns[patternIndex])
        return;
    const Pattern& pattern = *patterns[patternIndex];
    for (uint32_t j = 0; j < pattern.Mesh3D::positions.size(); ++j) {
        const int v = patterns.FindClothVertex(PatternList::MakeKey(int(patternIndex), int(j)));
        if (v < 0 || uint32_t(v) >= solver->vertexCount)
            continue;
        const Vector3& p = pattern.Mesh3D::positions[j];
        const Vector3& c = solver->positions[size_t(v)];
        if (p.x == c.x && p.y == c.y && p.z == c.z)
            continue;
        solver->positions[size_t(v)] = p;
        solver->ResetVertex(uint32_t(v), resetState);
    }
}

// ---- folding stage ----

bool ClothController::PatternHasFoldAngle(uint32_t patternIndex) const
{
    return patternIndex < patterns.size() && patterns[patternIndex] && HasFoldAngle(*patterns[patternIndex]);
}

bool ClothController::HasUnsimulatedFoldPattern() const
{
    for (const Pattern* pattern : patterns)
        if (pattern && HasFoldAngle(*pattern) && !pattern->Draped)
            return true;
    return false;
}

bool ClothController::HasUnsewnFoldablePair() const
{
    for (const SeamLinePair* pair : seamLinePairs)
        if (pair && pair->active && LiesOnShapesOfKind(*pair) && !IsTurnedSeam(*pair) && !pair->merged)
            return true;
    return false;
}

bool ClothController::NeedsFoldingStage() const
{
    for (const SeamLinePair* pair : seamLinePairs)
        if (pair && pair->active && !pair->merged)
            return true;
    for (const Pattern* pattern : patterns)
        if (pattern && pattern->IsActive() && !pattern->Draped && HasFoldAngle(*pattern))
            return true;
    return false;
}

void ClothController::BeginFolding()
{
    savedActiveFlags.clear();
    savedFrozenFlags.clear();
    savedSewingFlags.clear();
    savedPatterns.clear();
    savedPairs.clear();
    for (SeamLinePair* pair : seamLinePairs) {
        if (!pair)
            continue;
        savedPairs.push_back(pair);
        savedSewingFlags.push_back(pair->active);
    }
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        savedPatterns.push_back(pattern);
        savedActiveFlags.push_back(pattern->IsActive());
        savedFrozenFlags.push_back(pattern->IsFrozen());
        const bool folds = HasFoldAngle(*pattern);
        if (pattern->IsActive() && (pattern->Draped || !folds)) {
            pattern->SetFrozen(true);
            pattern->active = false;
            pattern->ApplyDynamicsProperties(false);
        }
        if (pattern->IsActive() && folds && !pattern->Draped) {
            for (SeamLinePair* pair : seamLinePairs)
                if (pair && pair->TouchesPattern(pattern))
                    pair->SetActive(false);
        }
    }
    ApplyPatternActivity(false);
}

} // namespace Tessaly
