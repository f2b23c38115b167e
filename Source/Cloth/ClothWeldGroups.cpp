// Weld groups: the pattern vertices the cloth merges into one vertex, kept per pattern vertex as
// an ordered set whose smallest key represents the group, and the seam-crossing groups that join
// facing seam points whatever their sewn state.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"
#include "PatternEditor/SeamLinePair.h"

#include <cmath>

namespace Tessaly {

using namespace MeshAccess;

namespace {

using Key = ClothController::VertexPair;
using StoredKey = std::pair<uint32_t, uint32_t>;
using GroupTable = std::vector<std::set<StoredKey>>;

// Below this a flat length or area counts as nothing.
constexpr float kCollapseTolerance = 0.1f;

StoredKey Stored(const Key& key)
{
    return { uint32_t(key.first), uint32_t(key.second) };
}

Key Plain(const StoredKey& key)
{
    return { int(key.first), int(key.second) };
}

Pattern* PatternOf(const PatternList& patterns, int index)
{
    return index >= 0 && size_t(index) < patterns.size() ? patterns[size_t(index)] : nullptr;
}

GroupTable& WeldTable(Pattern& pattern)
{
    return pattern.vertexIdentities;
}

GroupTable& CrossingTable(Pattern& pattern)
{
    return pattern.sewingLinks;
}

// The representative by the one look-up the group invariant allows.
template<typename Table> Key FindIn(const PatternList& patterns, const Key& key, Table table)
{
    Pattern* pattern = PatternOf(patterns, key.first);
    if (!pattern || key.second < 0)
        return key;
    const GroupTable& groups = table(*pattern);
    if (groups.empty() || size_t(key.second) >= groups.size())
        return key;
    const std::set<StoredKey>& entry = groups[size_t(key.second)];
    if (entry.size() == 1 && *entry.begin() < Stored(key))
        return Plain(*entry.begin());
    return key;
}

// The entry of a key, the pattern's table sized to its vertices when it was never built; null for a
// key outside the cloth.
template<typename Table> std::set<StoredKey>* EntryOf(const PatternList& patterns, const Key& key, Table table)
{
    Pattern* pattern = PatternOf(patterns, key.first);
    if (!pattern || key.second < 0 || uint32_t(key.second) >= pattern->GetVertexCount())
        return nullptr;
    GroupTable& groups = table(*pattern);
    if (groups.empty())
        groups.assign(pattern->GetVertexCount(), {});
    if (size_t(key.second) >= groups.size())
        return nullptr;
    return &groups[size_t(key.second)];
}

template<typename Table> void JoinIn(const PatternList& patterns, const Key& a, const Key& b, Table table)
{
    const Key ra = FindIn(patterns, a, table);
    const Key rb = FindIn(patterns, b, table);
    if (ra == rb)
        return;
    const Key small = std::min(ra, rb);
    const Key large = std::max(ra, rb);
    std::set<StoredKey>* smallEntry = EntryOf(patterns, small, table);
    std::set<StoredKey>* largeEntry = EntryOf(patterns, large, table);
    if (!smallEntry || !largeEntry)
        return;
    smallEntry->insert(largeEntry->begin(), largeEntry->end());
    smallEntry->insert(Stored(large));
    smallEntry->insert(Stored(small));
    const std::set<StoredKey> members = *smallEntry;
    for (const StoredKey& member : members) {
        if (member == Stored(small))
            continue;
        if (std::set<StoredKey>* entry = EntryOf(patterns, Plain(member), table)) {
            entry->clear();
            entry->insert(Stored(small));
        }
    }
}

Pattern* OwnerOf(const SeamLine& side)
{
    return side.shape ? side.shape->GetPattern() : nullptr;
}

bool IsWeldableShape(const Shape2D* shape, bool onPattern)
{
    if (!shape)
        return false;
    return onPattern ? shape->type == 15 : shape->type == 17 && shape->isHole;
}

// The pattern index of each side's owner in the cloth, -1 when it is not there.
void SideIndices(const ClothController& cloth, const SeamLinePair& pair, int& first, int& second)
{
    first = cloth.IndexOfPattern(OwnerOf(pair.firstSeamLine));
    second = cloth.IndexOfPattern(OwnerOf(pair.secondSeamLine));
}

// The flat-area collapse tests of one triangle: joins its corners that lie (nearly) on each other.
void JoinCollapsedCorners(ClothController& cloth, int index, const Pattern& pattern, uint32_t triangle)
{
    uint32_t flat[3];
    uint32_t corner[3];
    if (!Corners2D(pattern, triangle, flat) || !Corners3D(pattern, triangle, corner))
        return;
    for (uint32_t v : flat)
        if (!Has2D(pattern, v))
            return;
    const Vector2& pa = pattern.Mesh2D::positions[flat[0]];
    const Vector2& pb = pattern.Mesh2D::positions[flat[1]];
    const Vector2& pc = pattern.Mesh2D::positions[flat[2]];
    const Key a { index, int(corner[0]) };
    const Key b { index, int(corner[1]) };
    const Key c { index, int(corner[2]) };
    const float twiceArea = std::fabs((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x));
    if (twiceArea / 2.0f < kCollapseTolerance) {
        cloth.WeldVertices(a, b);
        cloth.WeldVertices(a, c);
        return;
    }
    const auto length = [](const Vector2& p, const Vector2& q) {
        return std::hypot(q.x - p.x, q.y - p.y);
    };
    const float ab = length(pa, pb);
    const float bc = length(pb, pc);
    const float ca = length(pc, pa);
    // Distance of a corner from the opposite side: twice the area over that side.
    if (ab < kCollapseTolerance || twiceArea / bc < kCollapseTolerance)
        cloth.WeldVertices(b, a);
    else if (bc < kCollapseTolerance || twiceArea / ca < kCollapseTolerance)
        cloth.WeldVertices(b, c);
    else if (ca < kCollapseTolerance || twiceArea / ab < kCollapseTolerance)
        cloth.WeldVertices(a, c);
}

void RefreshIndices(PatternList& patterns)
{
    patterns.UpdateIndices();
    for (size_t i = 0; i < patterns.size(); ++i)
        if (patterns[i])
            patterns[i]->pieceIndex = uint32_t(i);
}

bool Flag(const std::vector<uint8_t>& marks, int vertex)
{
    return vertex >= 0 && size_t(vertex) < marks.size() && marks[size_t(vertex)] != 0;
}

} // namespace

ClothController::VertexPair ClothController::FindWeldRepresentative(const VertexPair& key) const
{
    return FindIn(patterns, key, WeldTable);
}

ClothController::VertexPair ClothController::FindSeamCrossingRepresentative(const VertexPair& key) const
{
    return FindIn(patterns, key, CrossingTable);
}

void ClothController::WeldVertices(const VertexPair& a, const VertexPair& b)
{
    JoinIn(patterns, a, b, WeldTable);
}

void ClothController::JoinAcrossSeam(const VertexPair& a, const VertexPair& b)
{
    JoinIn(patterns, a, b, CrossingTable);
}

bool ClothController::IsWeldablePair(const SeamLinePair& pair)
{
    const Shape2D* a = pair.firstSeamLine.shape;
    const Shape2D* b = pair.secondSeamLine.shape;
    return (IsWeldableShape(a, true) && IsWeldableShape(b, true))
        || (IsWeldableShape(a, false) && IsWeldableShape(b, false));
}

bool ClothController::IsTurnedSeam(const SeamLinePair& pair)
{
    // The page's "Sewing Line Type" 0 lays the two sides onto each other.
    return pair.sewingLineType != 0;
}

bool ClothController::IsFoldablePair(const SeamLinePair& pair)
{
    return IsWeldablePair(pair) && pair.active && pair.merged && !IsTurnedSeam(pair);
}

void ClothController::BuildSewingPairs(bool withExtraPairs)
{
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->vertexIdentities.assign(pattern->GetVertexCount(), {});
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Pattern* pattern = patterns[i];
        if (!pattern)
            continue;
        for (uint32_t t = 0; t < pattern->Mesh2D::triangleCount; ++t)
            JoinCollapsedCorners(*this, int(i), *pattern, t);
    }
    RefreshIndices(patterns);
    for (const SeamLinePair* pair : seamLinePairs) {
        if (!pair || !pair->active || !pair->merged || !IsWeldablePair(*pair) || IsTurnedSeam(*pair))
            continue;
        const std::vector<int32_t>& m1 = pair->firstSeamLine.meshPointIndexes;
        const std::vector<int32_t>& m2 = pair->secondSeamLine.meshPointIndexes;
        int p1 = -1;
        int p2 = -1;
        SideIndices(*this, *pair, p1, p2);
        if (p1 < 0 || p2 < 0 || m1.size() != m2.size())
            continue;
        for (size_t k = 0; k < m1.size(); ++k) {
            const VertexPair a { p1, m1[k] };
            const VertexPair b { p2, m2[k] };
            if (a != b)
                WeldVertices(a, b);
        }
    }
    if (withExtraPairs) {
        for (size_t i = 0; i < patterns.size(); ++i) {
            Pattern* pattern = patterns[i];
            if (!pattern)
                continue;
            std::vector<uint32_t> firsts;
            std::vector<uint32_t> seconds;
            pattern->CollectWeldSeams(firsts, seconds);
            for (size_t j = 0; j < std::min(firsts.size(), seconds.size()); ++j)
                WeldVertices({ int(i), int(firsts[j]) }, { int(i), int(seconds[j]) });
        }
    }
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->BuildSeamWelds();
}

void ClothController::BuildSeamCrossingGroups(bool nearOnly)
{
    for (const Pattern* pattern : patterns)
        if (pattern && !pattern->sewingLinks.empty())
            return;
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->sewingLinks.assign(pattern->GetVertexCount(), {});
    RefreshIndices(patterns);
    for (const SeamLinePair* pair : seamLinePairs) {
        if (!pair || !IsWeldablePair(*pair))
            continue;
        const std::vector<int32_t>& m1 = pair->firstSeamLine.meshPointIndexes;
        const std::vector<int32_t>& m2 = pair->secondSeamLine.meshPointIndexes;
        int p1 = -1;
        int p2 = -1;
        SideIndices(*this, *pair, p1, p2);
        if (p1 < 0 || p2 < 0 || m1.size() != m2.size())
            continue;
        const Pattern& a = *patterns[size_t(p1)];
        const Pattern& b = *patterns[size_t(p2)];
        for (size_t k = 0; k < m1.size(); ++k) {
            if (nearOnly) {
                if (m1[k] < 0 || m2[k] < 0 || !Has3D(a, uint32_t(m1[k])) || !Has3D(b, uint32_t(m2[k])))
                    continue;
                const Vector3 d = a.Mesh3D::positions[size_t(m1[k])] - b.Mesh3D::positions[size_t(m2[k])];
                if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > 1.0f)
                    continue;
            }
            const VertexPair ka { p1, m1[k] };
            const VertexPair kb { p2, m2[k] };
            if (ka != kb)
                JoinAcrossSeam(ka, kb);
        }
    }
}

namespace {

// The first member of key's weld group that accepts; false for button heads and unknown keys.
template<typename Representative, typename Accept>
bool FirstAcceptedWeldMember(const PatternList& patterns, const ClothController::VertexPair& key,
                             Representative representative, ClothController::VertexPair& out, Accept accept)
{
    const Pattern* pattern = PatternOf(patterns, key.first);
    if (!pattern || dynamic_cast<const ButtonHead*>(pattern))
        return false;
    const ClothController::VertexPair r = representative();
    const Pattern* owner = PatternOf(patterns, r.first);
    if (!owner || owner->vertexIdentities.empty() || r.second < 0 || size_t(r.second) >= owner->vertexIdentities.size())
        return false;
    for (const StoredKey& member : owner->vertexIdentities[size_t(r.second)]) {
        if (accept(member)) {
            out = Plain(member);
            return true;
        }
    }
    return false;
}

} // namespace

bool ClothController::FindAnchoredWeldMember(const VertexPair& key, VertexPair& out) const
{
    return FirstAcceptedWeldMember(
        patterns, key, [&] { return FindWeldRepresentative(key); }, out, [&](const StoredKey& member) {
            const Pattern* memberPattern = PatternOf(patterns, int(member.first));
            return memberPattern
                && (!memberPattern->IsActive() || Flag(memberPattern->pinVertexMarks, int(member.second)));
        });
}

bool ClothController::FindPinnedWeldMember(const VertexPair& key, VertexPair& out) const
{
    return FirstAcceptedWeldMember(patterns, key, [&] { return FindWeldRepresentative(key); }, out,
                                   [&](const StoredKey& member) { return IsVertexPinned(Plain(member)); });
}

bool ClothController::IsVertexPinned(const VertexPair& key) const
{
    if (patterns.empty() || key.first < 0 || key.second < 0)
        return false;
    const Pattern* pattern = PatternOf(patterns, key.first);
    if (!pattern)
        return false;
    if (Flag(pattern->pinVertexMarks, key.second))
        return true;
    const VertexPair r = FindWeldRepresentative(key);
    const Pattern* owner = PatternOf(patterns, r.first);
    if (!owner)
        return false;
    if (owner->vertexIdentities.empty() || size_t(r.second) >= owner->vertexIdentities.size())
        return Flag(owner->pinVertexMarks, r.second);
    for (const StoredKey& member : owner->vertexIdentities[size_t(r.second)]) {
        const Pattern* memberPattern = PatternOf(patterns, int(member.first));
        if (memberPattern && Flag(memberPattern->pinVertexMarks, int(member.second)))
            return true;
    }
    return false;
}

void ClothController::SewAllSeams()
{
    for (SeamLinePair* pair : seamLinePairs)
        if (pair && pair->active)
            pair->merged = true;
    ClearSimulationData();
}

void ClothController::UnsewAllSeams()
{
    for (SeamLinePair* pair : seamLinePairs)
        if (pair)
            pair->merged = false;
    ClearSimulationData();
}

void ClothController::UnsewSeamsOfSelection()
{
    bool matched = false;
    for (SeamLinePair* pair : seamLinePairs) {
        if (!pair)
            continue;
        const Pattern* a = OwnerOf(pair->firstSeamLine);
        const Pattern* b = OwnerOf(pair->secondSeamLine);
        if (!a || !b || !(a->IsSelected() || b->IsSelected()))
            continue;
        pair->merged = false;
        matched = true;
    }
    if (matched)
        ClearSimulationData();
}

void ClothController::UnsewSeamsAcrossSelection()
{
    bool changed = false;
    for (SeamLinePair* pair : seamLinePairs) {
        if (!pair || !pair->merged)
            continue;
        const Pattern* a = OwnerOf(pair->firstSeamLine);
        const Pattern* b = OwnerOf(pair->secondSeamLine);
        if (!a || !b || a->IsSelected() == b->IsSelected())
            continue;
        pair->merged = false;
        changed = true;
    }
    if (changed)
        ClearSimulationData();
}

void ClothController::AlignWeldGroupPositions()
{
    for (size_t i = 0; i < patterns.size(); ++i) {
        Pattern* pattern = patterns[i];
        if (!pattern)
            continue;
        for (size_t v = 0; v < pattern->vertexIdentities.size(); ++v) {
            const std::set<StoredKey>& group = pattern->vertexIdentities[v];
            if (group.size() < 2)
                continue;
            // Members whose pattern or vertex is gone take no part.
            std::vector<Vector3*> members;
            for (const StoredKey& member : group) {
                Pattern* memberPattern = PatternOf(patterns, int(member.first));
                if (memberPattern && Has3D(*memberPattern, member.second))
                    members.push_back(&memberPattern->Mesh3D::positions[member.second]);
            }
            if (members.empty())
                continue;
            Vector3 target;
            VertexPair anchored;
            const Pattern* anchor = nullptr;
            if (FindAnchoredWeldMember({ int(i), int(v) }, anchored))
                anchor = PatternOf(patterns, anchored.first);
            if (anchor && Has3D(*anchor, uint32_t(anchored.second))) {
                target = anchor->Mesh3D::positions[size_t(anchored.second)];
            } else {
                for (const Vector3* p : members)
                    target = target + *p;
                target = target * (1.0f / float(group.size()));
            }
            for (Vector3* p : members)
                *p = target;
        }
    }
}

} // namespace Tessaly
