// Building the garment cloth from its patterns: one merged mesh whose vertices are the weld groups
// of the active patterns, with seam springs, bending wings and the flat geometry the solver's rest
// shape comes from; and the updates that reach a built cloth without a rebuild.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/KTMessage.h"
#include "Geometry/HashTable.h"
#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"
#include "PatternEditor/SeamLinePair.h"
#include "Solver/DeforTessal.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <thread>

namespace Tessaly {

using namespace MeshAccess;

namespace {

const char* const kSource = "ClothController";

using Key = ClothController::VertexPair;

Pattern* PatternAt(const PatternList& patterns, int index)
{
    return index >= 0 && size_t(index) < patterns.size() ? patterns[size_t(index)] : nullptr;
}

Pattern* OwnerOf(const SeamLine& side)
{
    return side.shape ? side.shape->GetPattern() : nullptr;
}

bool IsCurved(const Pattern* pattern)
{
    return dynamic_cast<const CurvedPattern*>(pattern) != nullptr;
}

// The triangles of the pattern's mesh edge between two vertices (through its collapse groups);
// null when the edge is not in the pattern's edge table.
const std::vector<uint32_t>* EdgeTriangles(const Pattern& pattern, int a, int b)
{
    if (a < 0 || b < 0)
        return nullptr;
    ElementInfo found;
    if (!pattern.edgeTable.Find(pattern.GetWeldedVertex(uint32_t(a)), pattern.GetWeldedVertex(uint32_t(b)), found))
        return nullptr;
    if (found.value < 0 || size_t(found.value) >= pattern.edgeRecords.size())
        return nullptr;
    const std::vector<uint32_t>& triangles = pattern.edgeRecords[size_t(found.value)];
    return triangles.empty() ? nullptr : &triangles;
}

// The corner of t that is neither h1 nor h2 (by collapse representatives), -1 when none.
int TipOf(const Pattern& pattern, uint32_t triangle, uint32_t h1, uint32_t h2)
{
    uint32_t c[3];
    if (!Corners3D(pattern, triangle, c))
        return -1;
    const uint32_t w1 = pattern.GetWeldedVertex(h1);
    const uint32_t w2 = pattern.GetWeldedVertex(h2);
    for (uint32_t v : c) {
        const uint32_t w = pattern.GetWeldedVertex(v);
        if (w != w1 && w != w2)
            return int(v);
    }
    return -1;
}

// The corner after v in t's order, -1 when v is not a corner.
int NextCorner(const Pattern& pattern, uint32_t triangle, uint32_t vertex)
{
    uint32_t c[3];
    if (!Corners3D(pattern, triangle, c))
        return -1;
    const int slot = SlotOf(c, vertex);
    return slot < 0 ? -1 : int(c[(slot + 1) % 3]);
}

// The sides of a seam pair when both name patterns of the cloth and list equally many mesh points.
bool PairSides(const ClothController& cloth, const SeamLinePair& pair, int& p1, int& p2)
{
    p1 = cloth.IndexOfPattern(OwnerOf(pair.firstSeamLine));
    p2 = cloth.IndexOfPattern(OwnerOf(pair.secondSeamLine));
    return p1 >= 0 && p2 >= 0
        && pair.firstSeamLine.meshPointIndexes.size() == pair.secondSeamLine.meshPointIndexes.size();
}

} // namespace

uint32_t DefaultThreadCount()
{
    return std::max(1u, std::thread::hardware_concurrency() / 2);
}

void FreeSolverData(DeforTessal& solver)
{
    solver.Clear();
    solver.FreeArrays(true);
    solver.ReleaseArrays();
    solver.vertexCount = 0;
    solver.triangleCount = 0;
    solver.clothVertexCount = 0;
    solver.clothTriangleCount = 0;
}

int ClothController::GetVertexCount() const
{
    int count = 0;
    for (const Pattern* pattern : patterns)
        if (pattern)
            count += int(pattern->GetVertexCount());
    return count;
}

int ClothController::GetTriangleCount() const
{
    int count = 0;
    for (const Pattern* pattern : patterns)
        if (pattern)
            count += int(pattern->GetTriangleCount());
    return count;
}

int ClothController::CountFlatVertices() const
{
    int count = 0;
    for (const auto& entry : patterns.clothVertexTable) {
        const Pattern* pattern = PatternAt(patterns, entry.first.first);
        if (pattern && !IsCurved(pattern))
            ++count;
    }
    for (const Pattern* pattern : patterns)
        if (pattern && IsCurved(pattern) && (pattern->IsActive() || pattern->IsFrozen()))
            count += int(pattern->Mesh2D::positions.size());
    return count;
}

void ClothController::CollectFlatGeometry(std::vector<Vector3>& flatPoints, std::vector<uint32_t>& flatTriangles,
                                          std::vector<float>* grainAngles) const
{
    flatPoints.clear();
    flatTriangles.clear();
    if (grainAngles)
        grainAngles->clear();
    std::map<Key, uint32_t> flatOf;
    const auto add = [&](const Key& key, const Vector2& p, float angle) {
        flatOf[key] = uint32_t(flatPoints.size());
        flatPoints.push_back({ p.x, p.y, 1.0f });
        if (grainAngles)
            grainAngles->push_back(angle);
    };
    for (const auto& entry : patterns.clothVertexTable) {
        const Pattern* pattern = PatternAt(patterns, entry.first.first);
        if (!pattern || IsCurved(pattern))
            continue;
        const int local = entry.first.second;
        const Vector2 p = Has2D(*pattern, uint32_t(local)) ? pattern->Mesh2D::positions[size_t(local)] : Vector2 {};
        add(entry.first, p, pattern->GetWorldRotation() + pattern->GetGrainLineAngle());
    }
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Pattern* pattern = patterns[i];
        if (!pattern || !IsCurved(pattern) || !(pattern->IsActive() || pattern->IsFrozen()))
            continue;
        for (size_t k = 0; k < pattern->Mesh2D::positions.size(); ++k)
            add({ int(i), int(k) }, pattern->Mesh2D::positions[k], 0.0f);
    }
    std::vector<std::array<uint32_t, 3>> triangles(patterns.clothTriangleTable.size());
    for (const auto& [key, cloth] : patterns.clothTriangleTable) {
        const Pattern* pattern = PatternAt(patterns, key.first);
        uint32_t c[3] = { 0, 0, 0 };
        const bool ok = pattern && cloth >= 0 && size_t(cloth) < triangles.size()
            && (IsCurved(pattern) ? Corners2D(*pattern, uint32_t(key.second), c)
                                  : Corners3D(*pattern, uint32_t(key.second), c));
        ktAssert(ok, kSource, 9601);
        if (!ok)
            continue;
        for (int k = 0; k < 3; ++k) {
            const auto found = flatOf.find({ key.first, int(c[k]) });
            ktAssert(found != flatOf.end(), kSource, 9607);
            triangles[size_t(cloth)][size_t(k)] = found != flatOf.end() ? found->second : 0;
        }
    }
    for (const auto& t : triangles)
        flatTriangles.insert(flatTriangles.end(), t.begin(), t.end());
}

void ClothController::FillBendingWing(BendingWing& wing, const VertexPair& triangleA, const VertexPair& triangleB,
                                      const VertexPair& hingeA1, const VertexPair& hingeA2,
                                      const VertexPair& hingeB1, const VertexPair& hingeB2) const
{
    ktAssert(hingeA1.first == triangleA.first && hingeA2.first == triangleA.first, kSource, 12661);
    ktAssert(hingeB1.first == triangleB.first && hingeB2.first == triangleB.first, kSource, 12662);
    const int ta = patterns.FindClothTriangle(PatternList::MakeKey(triangleA.first, triangleA.second));
    const int tb = patterns.FindClothTriangle(PatternList::MakeKey(triangleB.first, triangleB.second));
    const Pattern* pa = PatternAt(patterns, triangleA.first);
    const Pattern* pb = PatternAt(patterns, triangleB.first);
    if (ta < 0 || tb < 0 || !pa || !pb)
        return;
    const auto merged = [&](int pattern, int vertex) {
        return vertex < 0 ? -1 : patterns.FindClothVertex(PatternList::MakeKey(pattern, vertex));
    };
    const int tipA = TipOf(*pa, uint32_t(triangleA.second), uint32_t(hingeA1.second), uint32_t(hingeA2.second));
    const int tipB = TipOf(*pb, uint32_t(triangleB.second), uint32_t(hingeB1.second), uint32_t(hingeB2.second));
    const int mTipA = merged(triangleA.first, tipA);
    const int mTipB = merged(triangleB.first, tipB);
    const int c1 = tipA < 0 ? -1 : NextCorner(*pa, uint32_t(triangleA.second), uint32_t(tipA));
    const int c2 = c1 < 0 ? -1 : NextCorner(*pa, uint32_t(triangleA.second), uint32_t(c1));
    const int h1 = merged(triangleA.first, c2);
    const int h2 = merged(triangleA.first, c1);
    const int c3 = tipB < 0 ? -1 : NextCorner(*pb, uint32_t(triangleB.second), uint32_t(tipB));
    const int m3 = merged(triangleB.first, c3);
    if (mTipA < 0 || mTipB < 0 || h1 < 0 || h2 < 0 || m3 < 0) {
        ktAssert(false, kSource, 12685);
        return;
    }
    wing.triangleA = ta;
    wing.triangleB = tb;
    wing.tipA = mTipA;
    wing.tipB = mTipB;
    wing.hingeA = h1;
    wing.hingeB = h2;
    wing.flipped = m3 != h1;
}

std::vector<BendingWing> ClothController::BuildBendingWings()
{
    std::vector<BendingWing> wings;
    // A wing is filled when it has two triangles; the others are dropped before the solver sees them.
    std::vector<bool> filled;
    const auto fill = [&](const VertexPair& a, const VertexPair& b, const VertexPair& h1, const VertexPair& h2,
                          const VertexPair& h3, const VertexPair& h4) {
        BendingWing wing;
        wing.triangleA = -1;
        FillBendingWing(wing, a, b, h1, h2, h3, h4);
        filled.push_back(wing.triangleA >= 0);
        wings.push_back(wing);
    };
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Pattern* pattern = patterns[i];
        if (!pattern || !pattern->IsActive())
            continue;
        for (const std::vector<uint32_t>& triangles : pattern->edgeRecords) {
            for (size_t m = 0; m + 1 < triangles.size(); ++m) {
                uint32_t p = 0;
                uint32_t q = 0;
                pattern->GetSharedEdge(triangles[m], triangles[m + 1], p, q);
                const int index = int(i);
                fill({ index, int(triangles[m]) }, { index, int(triangles[m + 1]) }, { index, int(p) },
                     { index, int(q) }, { index, int(p) }, { index, int(q) });
            }
        }
    }
    std::vector<std::pair<SeamLinePair*, size_t>> blocks;
    for (SeamLinePair* pair : seamLinePairs) {
        if (!pair)
            continue;
        pair->foldWingStart = -1;
        pair->foldWingCount = 0;
        int p1 = -1;
        int p2 = -1;
        // Sides of different lengths would be read past the shorter one: such a pair gets no wings.
        if (!IsFoldablePair(*pair) || !PairSides(*this, *pair, p1, p2))
            continue;
        const Pattern& a = *patterns[size_t(p1)];
        const Pattern& b = *patterns[size_t(p2)];
        if (!a.IsActive() && !b.IsActive())
            continue;
        const size_t start = wings.size();
        const std::vector<int32_t>& s1 = pair->firstSeamLine.meshPointIndexes;
        const std::vector<int32_t>& s2 = pair->secondSeamLine.meshPointIndexes;
        for (size_t k = 0; k + 1 < s1.size(); ++k) {
            const std::vector<uint32_t>* e1 = EdgeTriangles(a, s1[k], s1[k + 1]);
            const std::vector<uint32_t>* e2 = EdgeTriangles(b, s2[k], s2[k + 1]);
            if (!e1 || !e2)
                continue;
            fill({ p1, int(e1->front()) }, { p2, int(e2->front()) }, { p1, s1[k] }, { p1, s1[k + 1] }, { p2, s2[k] },
                 { p2, s2[k + 1] });
        }
        blocks.emplace_back(pair, start);
    }
    // Unfilled wings are left out; each pair's block keeps its filled wings, in order.
    std::vector<int> newIndex(wings.size() + 1, 0);
    std::vector<BendingWing> kept;
    for (size_t w = 0; w < wings.size(); ++w) {
        newIndex[w] = int(kept.size());
        if (filled[w])
            kept.push_back(wings[w]);
    }
    newIndex[wings.size()] = int(kept.size());
    for (size_t b = 0; b < blocks.size(); ++b) {
        const size_t start = blocks[b].second;
        const size_t end = b + 1 < blocks.size() ? blocks[b + 1].second : wings.size();
        const int count = newIndex[end] - newIndex[start];
        if (count > 0) {
            blocks[b].first->foldWingStart = newIndex[start];
            blocks[b].first->foldWingCount = count;
        }
    }
    return kept;
}

void ClothController::BuildFromPatterns(const std::vector<InteractiveMesh*>& bodies)
{
    collisionMeshes = bodies;
    const bool anyMember = std::any_of(patterns.begin(), patterns.end(),
                                       [](const Pattern* p) { return p && !p->IsDeactivated(); });
    if (patterns.empty() || !anyMember)
        return;
    if (!solver) {
        if (!ownedSolver)
            ownedSolver = std::make_unique<DeforTessal>();
        solver = ownedSolver.get();
    }

    // The pieces push their material values into this cloth's solver.
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->clothController = this;
    patterns.clothVertexTable.clear();
    patterns.clothTriangleTable.clear();
    BuildSewingPairs(true);

    // Bridges: the seam triangles of pairs between an active and an inactive pattern.
    std::vector<Key> bridgeTriangles;
    std::vector<Key> bridgeVertices;
    for (const SeamLinePair* pair : seamLinePairs) {
        int p1 = -1;
        int p2 = -1;
        if (!pair || !pair->active || !PairSides(*this, *pair, p1, p2))
            continue;
        const Pattern& a = *patterns[size_t(p1)];
        const Pattern& b = *patterns[size_t(p2)];
        if (a.IsActive() == b.IsActive())
            continue;
        const std::vector<int32_t>& s1 = pair->firstSeamLine.meshPointIndexes;
        const std::vector<int32_t>& s2 = pair->secondSeamLine.meshPointIndexes;
        for (size_t k = 0; k + 1 < s1.size(); ++k) {
            const std::vector<uint32_t>* e1 = EdgeTriangles(a, s1[k], s1[k + 1]);
            const std::vector<uint32_t>* e2 = EdgeTriangles(b, s2[k], s2[k + 1]);
            if (!e1 || !e2)
                continue;
            uint32_t c1[3];
            uint32_t c2[3];
            if (!Corners3D(a, e1->front(), c1) || !Corners3D(b, e2->front(), c2))
                continue;
            bridgeTriangles.push_back({ p1, int(e1->front()) });
            bridgeTriangles.push_back({ p2, int(e2->front()) });
            for (int c = 0; c < 3; ++c) {
                bridgeVertices.push_back({ p1, int(c1[c]) });
                bridgeVertices.push_back({ p2, int(c2[c]) });
            }
        }
    }

    // Numbering: active patterns with their weld groups, bridges, then frozen patterns.
    int v = 0;
    int t = 0;
    const auto numberVertex = [&](const Key& key) {
        return patterns.clothVertexTable.emplace(key, v).second;
    };
    const auto numberTriangles = [&](int index, const Pattern& pattern) {
        for (uint32_t j = 0; j < pattern.GetTriangleCount(); ++j)
            if (patterns.AddClothTriangle(PatternList::MakeKey(index, int(j)), t))
                ++t;
    };
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Pattern* pattern = patterns[i];
        if (!pattern || !pattern->IsActive())
            continue;
        for (uint32_t l = 0; l < pattern->GetVertexCount(); ++l) {
            if (!numberVertex({ int(i), int(l) }))
                continue;
            if (l < pattern->vertexIdentities.size() && !pattern->vertexIdentities[l].empty()) {
                const Key r = FindWeldRepresentative({ int(i), int(l) });
                const Pattern* owner = PatternAt(patterns, r.first);
                if (owner && size_t(r.second) < owner->vertexIdentities.size()
                    && owner->vertexIdentities[size_t(r.second)].size() >= 2)
                    for (const auto& member : owner->vertexIdentities[size_t(r.second)])
                        numberVertex({ int(member.first), int(member.second) });
            }
            ++v;
        }
        numberTriangles(int(i), *pattern);
    }
    for (const Key& key : bridgeVertices)
        if (numberVertex(key))
            ++v;
    const int clothVertices = v;
    for (const Key& key : bridgeTriangles)
        if (patterns.AddClothTriangle(PatternList::MakeKey(key.first, key.second), t))
            ++t;
    const int clothTriangles = t;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Pattern* pattern = patterns[i];
        if (!pattern || !pattern->IsFrozen())
            continue;
        for (uint32_t l = 0; l < pattern->GetVertexCount(); ++l)
            if (numberVertex({ int(i), int(l) }))
                ++v;
        numberTriangles(int(i), *pattern);
    }
    const int vertexTotal = v;
    const int triangleTotal = t;
    if (vertexTotal == 0 || triangleTotal == 0) {
        patterns.clothVertexTable.clear();
        patterns.clothTriangleTable.clear();
        return;
    }

    // Seam pairs whose two points stay apart become seam springs.
    std::vector<std::pair<Key, Key>> weldablePairs;
    std::vector<std::pair<Key, Key>> otherPairs;
    std::vector<SeamLinePair*> renumbered;
    for (SeamLinePair* pair : seamLinePairs) {
        if (!pair || !pair->active)
            continue;
        int p1 = -1;
        int p2 = -1;
        const bool usable = PairSides(*this, *pair, p1, p2);
        if (!usable) {
            // Nothing of an earlier build names springs of this one.
            pair->sewingSpringIndices.clear();
            continue;
        }
        if (!patterns[size_t(p1)]->IsActive() && !patterns[size_t(p2)]->IsActive()) {
            pair->sewingSpringIndices.clear();
            continue;
        }
        pair->sewingSpringIndices.clear();
        const bool welds = IsWeldablePair(*pair) && !IsTurnedSeam(*pair);
        const std::vector<int32_t>& s1 = pair->firstSeamLine.meshPointIndexes;
        const std::vector<int32_t>& s2 = pair->secondSeamLine.meshPointIndexes;
        for (size_t l = 0; l < s1.size(); ++l) {
            const Key k1 { p1, s1[l] };
            const Key k2 { p2, s2[l] };
            if (FindWeldRepresentative(k1) == FindWeldRepresentative(k2))
                continue;
            const int c1 = patterns.FindClothVertex(PatternList::MakeKey(k1.first, k1.second));
            const int c2 = patterns.FindClothVertex(PatternList::MakeKey(k2.first, k2.second));
            if (c1 < 0 || c2 < 0 || c1 == c2)
                continue;
            if (welds) {
                pair->sewingSpringIndices.push_back(int32_t(weldablePairs.size()));
                weldablePairs.push_back({ k1, k2 });
            } else {
                pair->sewingSpringIndices.push_back(int32_t(otherPairs.size()));
                otherPairs.push_back({ k1, k2 });
            }
        }
        renumbered.push_back(pair);
    }

    AlignWeldGroupPositions();

    std::vector<Vector3> flatPoints;
    std::vector<uint32_t> flatTriangles;
    std::vector<float> grainAngles;
    CollectFlatGeometry(flatPoints, flatTriangles, &grainAngles);

    std::vector<Vector3> positions(static_cast<size_t>(vertexTotal));
    for (const auto& [key, index] : patterns.clothVertexTable) {
        Key source = key;
        Key anchored;
        if (FindAnchoredWeldMember(key, anchored))
            source = anchored;
        const Pattern* pattern = PatternAt(patterns, source.first);
        if (pattern && Has3D(*pattern, uint32_t(source.second)) && index >= 0 && index < vertexTotal)
            positions[size_t(index)] = pattern->Mesh3D::positions[size_t(source.second)];
    }
    std::vector<uint32_t> corners(size_t(triangleTotal) * 3, 0);
    for (const auto& [key, index] : patterns.clothTriangleTable) {
        const Pattern* pattern = PatternAt(patterns, key.first);
        uint32_t c[3];
        const bool ok = pattern && index >= 0 && index < triangleTotal && Corners3D(*pattern, uint32_t(key.second), c);
        ktAssert(ok, kSource, 9712);
        if (!ok)
            continue;
        for (int k = 0; k < 3; ++k) {
            const int vertex = patterns.FindClothVertex(PatternList::MakeKey(key.first, int(c[k])));
            ktAssert(vertex >= 0, kSource, 9718);
            corners[size_t(index) * 3 + size_t(k)] = uint32_t(std::max(vertex, 0));
        }
    }
    const auto clothPairs = [&](const std::vector<std::pair<Key, Key>>& pairs, std::vector<uint32_t>& out) {
        for (const auto& [a, b] : pairs) {
            out.push_back(uint32_t(patterns.FindClothVertex(PatternList::MakeKey(a.first, a.second))));
            out.push_back(uint32_t(patterns.FindClothVertex(PatternList::MakeKey(b.first, b.second))));
        }
    };
    std::vector<uint32_t> pairs3;
    std::vector<uint32_t> pairs5;
    clothPairs(weldablePairs, pairs3);
    clothPairs(otherPairs, pairs5);
    const std::vector<float> rest3(weldablePairs.size(), 0.0f);
    const std::vector<float> rest5(otherPairs.size(), 1.0f);

    std::vector<BendingWing> wings = BuildBendingWings();

    DeforTessalPrepareInput input;
    input.clothVertexCount = uint32_t(clothVertices);
    input.vertexCount = uint32_t(vertexTotal);
    input.positions = positions.data();
    input.flatVertexCount = uint32_t(flatPoints.size());
    input.flatPoints = flatPoints.data();
    input.clothTriangleCount = uint32_t(clothTriangles);
    input.triangleCount = uint32_t(triangleTotal);
    input.corners = corners.data();
    input.flatTriangles = flatTriangles.data();
    input.flatAngles = grainAngles.data();
    input.wings = std::move(wings);
    input.pairCount3 = uint32_t(weldablePairs.size());
    input.pairs3 = pairs3.data();
    input.restLengths3 = rest3.data();
    input.pairCount5 = uint32_t(otherPairs.size());
    input.pairs5 = pairs5.data();
    input.restLengths5 = rest5.data();
    input.collisionBodies.assign(collisionMeshes.begin(), collisionMeshes.end());
    input.settings = static_cast<const DeforTessalProperty&>(*solver);
    input.threadCount = DefaultThreadCount();
    FreeSolverData(*solver);
    solver->Prepare(std::move(input));
    collisionReady = false;

    for (Pattern* pattern : patterns)
        if (pattern && !pattern->IsDeactivated())
            pattern->ApplySimulationProperties();

    const int g = int(weldablePairs.size());
    const int h = int(otherPairs.size());
    for (SeamLinePair* pair : renumbered) {
        const bool welds = IsWeldablePair(*pair) && !IsTurnedSeam(*pair);
        for (int32_t& e : pair->sewingSpringIndices)
            e = welds ? solver->springCount - h - g + e : solver->springCount - h + e;
    }
    itemsHoldClothData = true;

    ApplyLineRestLengths();
    AssignFoldLineWings();
    for (SeamLinePair* pair : seamLinePairs) {
        if (!pair || !pair->active)
            continue;
        pair->SetFoldAngleValue(pair->FoldAngle);
        pair->ApplyFoldStrength(this);
    }
    solver->ReleaseSolidAttachments();
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        pattern->ResetVertexWorkArrays(true);
        if (!pattern->IsActive() && pattern->GetVertexCount() > 0)
            std::fill(pattern->inactiveVertexMarks.begin(), pattern->inactiveVertexMarks.end(), uint8_t(1));
    }
    UpdatePinFlags();
    UpdateLayers();
    RefreshPatternDisplayFlags();
    // Edge tables and collapse groups are build-time data.
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        pattern->edgeTable.Clear();
        pattern->edgeRecords.clear();
        pattern->weldSets.clear();
    }
}

void ClothController::ApplyLineRestLengths()
{
    if (!IsBuilt())
        return;
    HashTable springOf;
    springOf.SetBucketCount(uint32_t(std::max(1, solver->springCount)));
    for (int s = 0; s < solver->springCount; ++s)
        springOf.Insert(uint32_t(solver->springs[size_t(s)].vertexA), uint32_t(solver->springs[size_t(s)].vertexB), s);
    for (size_t i = 0; i < patterns.size(); ++i) {
        Pattern* pattern = patterns[i];
        if (!pattern)
            continue;
        std::vector<Line*> lines(pattern->lines.begin(), pattern->lines.end());
        for (Shape2D* shape : pattern->internalShapes)
            if (shape)
                lines.insert(lines.end(), shape->lines.begin(), shape->lines.end());
        for (Line* line : lines) {
            if (!line)
                continue;
            line->springIndices.clear();
            if (!pattern->IsActive() || line->meshPointIndices.size() < 2)
                continue;
            for (size_t k = 1; k < line->meshPointIndices.size(); ++k) {
                const uint32_t pa = line->meshPointIndices[k - 1];
                const uint32_t pb = line->meshPointIndices[k];
                const int a = patterns.FindClothVertex(PatternList::MakeKey(int(i), int(pa)));
                const int b = patterns.FindClothVertex(PatternList::MakeKey(int(i), int(pb)));
                ElementInfo found;
                if (a < 0 || b < 0 || !springOf.Find(uint32_t(a), uint32_t(b), found))
                    continue;
                if (found.value < 0 || found.value >= solver->springCount || !Has2D(*pattern, pa)
                    || !Has2D(*pattern, pb))
                    continue;
                const Vector2 d = pattern->Mesh2D::positions[pa] - pattern->Mesh2D::positions[pb];
                float rest = std::hypot(d.x, d.y);
                if (line->elastic)
                    rest *= line->elasticRatio;
                solver->springs[size_t(found.value)].restLength = rest;
                line->springIndices.push_back(found.value);
            }
        }
    }
    OnShapeChanged(0);
}

void ClothController::AssignFoldLineWings()
{
    if (!IsBuilt() || solver->wings.empty())
        return;
    std::map<std::pair<int, int>, size_t> wingOf;
    for (size_t w = 0; w < solver->wings.size(); ++w)
        wingOf.emplace(std::make_pair(solver->wings[w].triangleA, solver->wings[w].triangleB), w);
    for (size_t f = 0; f < patterns.size(); ++f) {
        Pattern* pattern = patterns[f];
        if (!pattern || !pattern->IsActive())
            continue;
        for (Shape2D* shape : pattern->internalShapes) {
            if (!shape || shape->isHole)
                continue;
            for (const Line* line : shape->lines) {
                if (!line)
                    continue;
                for (size_t k = 1; k < line->meshPointIndices.size(); ++k) {
                    const std::vector<uint32_t>* triangles = nullptr;
                    const uint32_t pa = line->meshPointIndices[k - 1];
                    const uint32_t pb = line->meshPointIndices[k];
                    ElementInfo found;
                    if (!pattern->edgeTable.Find(pa, pb, found) || found.value < 0
                        || size_t(found.value) >= pattern->edgeRecords.size())
                        continue;
                    triangles = &pattern->edgeRecords[size_t(found.value)];
                    for (size_t m = 0; m + 1 < triangles->size(); ++m) {
                        const int ta = patterns.FindClothTriangle(PatternList::MakeKey(int(f), int((*triangles)[m])));
                        const int tb
                            = patterns.FindClothTriangle(PatternList::MakeKey(int(f), int((*triangles)[m + 1])));
                        const auto wing = wingOf.find({ ta, tb });
                        if (wing == wingOf.end())
                            continue;
                        solver->wings[wing->second].bendScale = shape->innerBKScale;
                        solver->wings[wing->second].restBend = shape->foldAngle;
                    }
                }
            }
        }
    }
}

void ClothController::RefreshPatternDisplayFlags()
{
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->ApplyDynamicsProperties(displayState.displayMode == 3);
}

void ClothController::ClearSimulationData()
{
    if (solver) {
        // The bodies stay with the cloth; everything else of the solver starts again.
        FreeSolverData(*solver);
        solver->ResetToDefaults();
        solver->collisionBodies.clear();
    }
    collisionReady = false;
    patterns.clothVertexTable.clear();
    patterns.clothTriangleTable.clear();
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->vertexIdentities.clear();
}

void ClothController::ApplyPatternActivity(bool stale)
{
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        if (!pattern->IsActive())
            pattern->active = false;
        if (pattern->IsFrozen())
            pattern->SetFrozen(true);
        pattern->ApplyDynamicsProperties(false);
    }
    if (stale)
        collisionReady = false;
}

// ---- updates of a built cloth ----

void ClothController::UpdateLayers()
{
    if (!IsBuilt())
        return;
    LayerPairMap layers;
    for (const SubLayer& relation : subLayers) {
        const int first = relation.upperPattern;
        const int second = relation.lowerPattern;
        if (!PatternAt(patterns, first) || !PatternAt(patterns, second))
            continue;
        // A later relation of the same first pattern replaces the earlier one.
        layers.erase(first);
        layers.emplace(first, std::make_pair(second, false));
    }
    std::vector<uint32_t> triangleCounts;
    for (const Pattern* pattern : patterns)
        triangleCounts.push_back(pattern ? pattern->Mesh2D::triangleCount : 0);
    std::map<uint64_t, int> clothTriangleOf;
    for (const auto& [key, index] : patterns.clothTriangleTable)
        clothTriangleOf.emplace(PatternList::MakeKey(key.first, key.second), index);
    solver->AssignLayers(layers, triangleCounts, clothTriangleOf);
}

void ClothController::UpdateRestGeometry()
{
    if (!IsBuilt())
        return;
    const int n = CountFlatVertices();
    if (n == 0 || solver->triangleCount == 0)
        return;
    std::vector<Vector3> flatPoints;
    std::vector<uint32_t> flatTriangles;
    std::vector<float> angles;
    CollectFlatGeometry(flatPoints, flatTriangles, &angles);
    solver->UpdateWingWeights(uint32_t(flatPoints.size()), flatPoints.data(), flatTriangles.data(), angles.data());
}

void ClothController::OnShapeChanged(int)
{
    if (!solver)
        return;
    for (int s = 0; s < solver->springCount; ++s)
        solver->springs[size_t(s)].useScaledRest = false;
    const auto forLines = [&](const Pattern& pattern, auto visit) {
        for (Line* line : pattern.lines)
            if (line)
                visit(*line);
        for (Shape2D* shape : pattern.internalShapes)
            if (shape)
                for (Line* line : shape->lines)
                    if (line)
                        visit(*line);
    };
    const auto springAt = [&](int32_t index) -> DeforTessalSpring* {
        return index >= 0 && index < solver->springCount ? &solver->springs[size_t(index)] : nullptr;
    };
    for (Pattern* pattern : patterns) {
        if (!pattern || pattern->IsDeactivated())
            continue;
        // Seam-taped lines start again too, so that tape always ends at scale 1.
        forLines(*pattern, [&](Line& line) {
            if (!line.elastic && !line.seamTaping)
                return;
            for (int32_t index : line.springIndices) {
                if (DeforTessalSpring* spring = springAt(index)) {
                    spring->restScale = 1.0f;
                    spring->restLength = FLT_MAX;
                }
            }
        });
    }
    for (Pattern* pattern : patterns) {
        if (!pattern || pattern->IsDeactivated() || pattern->clothController != this)
            continue;
        forLines(*pattern, [&](Line& line) {
            if (!line.elastic && !line.seamTaping)
                return;
            for (size_t k = 0; k < line.springIndices.size() && k + 1 < line.meshPointIndices.size(); ++k) {
                DeforTessalSpring* spring = springAt(line.springIndices[k]);
                const uint32_t pa = line.meshPointIndices[k];
                const uint32_t pb = line.meshPointIndices[k + 1];
                if (!spring || !Has2D(*pattern, pa) || !Has2D(*pattern, pb))
                    continue;
                const Vector2 d = pattern->Mesh2D::positions[pa] - pattern->Mesh2D::positions[pb];
                const float a = std::hypot(d.x, d.y);
                if (line.elastic)
                    spring->useScaledRest = true;
                const float x = line.seamTaping ? 1.0f : line.elasticRatio;
                if (spring->restLength * spring->restScale >= a * x) {
                    spring->restScale = x;
                    spring->restLength = a;
                }
                const float value = line.seamTaping ? 10000000.0f : line.elasticStrength;
                if (spring->restScale * spring->restLength >= a * line.elasticRatio)
                    spring->springLimit = value;
            }
        });
    }
}

} // namespace Tessaly
