// Pins reaching the solver: the patterns' pin marks rebuilt from their pins, held vertices fixed,
// pins on the avatar attached to the body they name, and bodies leaving the cloth.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "Solver/DeforTessal.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace Tessaly {

namespace {

bool Flag(const std::vector<uint8_t>& marks, int vertex)
{
    return vertex >= 0 && size_t(vertex) < marks.size() && marks[size_t(vertex)] != 0;
}

// The pattern's own pins, then those of its outline lines in order.
template<typename Visit> void ForEachPin(Pattern& pattern, Visit visit)
{
    for (Pin* pin : pattern.pins)
        if (pin)
            visit(*pin);
    for (Line* line : pattern.lines)
        if (line)
            for (Pin* pin : line->pins)
                if (pin)
                    visit(*pin);
}

bool HeldHere(const Pattern& pattern, int vertex, bool withMarked, bool withPinned)
{
    return (withMarked && Flag(pattern.pinnedVertexMarks, vertex)) || (withPinned && Flag(pattern.pinVertexMarks, vertex))
        || Flag(pattern.inactiveVertexMarks, vertex);
}

// The cloth vertex the solver holds for a key, -1 when it has none among its cloth vertices.
int SolverVertex(const ClothController& cloth, const ClothController::VertexPair& key)
{
    if (!cloth.solver)
        return -1;
    const int c = cloth.patterns.FindClothVertex(PatternList::MakeKey(key.first, key.second));
    if (c < 0 || c >= cloth.solver->clothVertexCount || size_t(c) >= cloth.solver->vertexStates.size()
        || size_t(c) >= cloth.solver->solverVertices.size())
        return -1;
    return c;
}

void FixInSolver(DeforTessal& solver, int vertex)
{
    solver.vertexStates[size_t(vertex)] = kVertexFixed;
    solver.solverVertices[size_t(vertex)].solid = nullptr;
    solver.ResetVertexMotion(uint32_t(vertex));
}

} // namespace

void FindAttachmentBody(const std::vector<Mesh*>& bodies, int& bodyIndex, int triangleCount, int vertexCount,
                        int triangle, const float weights[3], const Vector3& target)
{
    const auto matches = [&](const Mesh* body) {
        return body && int(body->triangleCount) == triangleCount && int(body->vertexCount) == vertexCount
            && triangle >= 0 && triangle < int(body->triangleCount) && body->positions && body->indices;
    };
    if (bodyIndex >= 0 && size_t(bodyIndex) < bodies.size() && matches(bodies[size_t(bodyIndex)]))
        return;
    float nearest = std::numeric_limits<float>::max();
    int found = -1;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Mesh* body = bodies[i];
        if (!matches(body))
            continue;
        const uint32_t* c = body->Triangle(uint32_t(triangle));
        Vector3 p;
        for (int k = 0; k < 3; ++k)
            p = p + body->positions[c[k]] * weights[k];
        const Vector3 d = p - target;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance < nearest) {
            nearest = distance;
            found = int(i);
        }
    }
    if (found >= 0)
        bodyIndex = found;
}

void ClothController::UpdatePinFlags()
{
    const std::vector<Mesh*> bodies(collisionMeshes.begin(), collisionMeshes.end());
    for (size_t i = 0; i < patterns.size(); ++i) {
        Pattern* pattern = patterns[i];
        if (!pattern)
            continue;
        const uint32_t count = pattern->GetVertexCount();
        pattern->pinVertexMarks.assign(count, 0);
        ForEachPin(*pattern, [&](Pin& pin) {
            // A pin read from a file may name a vertex the mesh no longer has: it holds nothing.
            if (pin.vertexIndex < 0 || uint32_t(pin.vertexIndex) >= count) {
                qWarning("A pin on a vertex beyond its pattern's mesh is skipped.");
                return;
            }
            if (pin.hasRecordedPosition && size_t(pin.vertexIndex) < pattern->Mesh3D::positions.size()) {
                pattern->Mesh3D::positions[size_t(pin.vertexIndex)] = pin.recordedPosition;
                pin.hasRecordedPosition = false;
            }
            pattern->pinVertexMarks[size_t(pin.vertexIndex)] = 1;
            if (pin.attachedToAvatar && size_t(pin.vertexIndex) < pattern->Mesh3D::positions.size()) {
                const float weights[3] = { pin.barycentric.x, pin.barycentric.y, pin.barycentric.z };
                FindAttachmentBody(bodies, pin.solidIndex, pin.solidTriangleCount, pin.solidVertexCount,
                                   pin.triangleIndex, weights, pattern->Mesh3D::positions[size_t(pin.vertexIndex)]);
            }
        });
    }
    if (IsBuilt())
        ApplyPinsToSolver();
}

void ClothController::ApplyPinsToSolver()
{
    if (!IsBuilt())
        return;
    solver->ReleaseSolidAttachments();
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Pattern* pattern = patterns[i];
        if (!pattern)
            continue;
        for (uint32_t j = 0; j < pattern->GetVertexCount(); ++j) {
            if (!IsVertexHeld({ int(i), int(j) }, true, true))
                continue;
            const int c = SolverVertex(*this, { int(i), int(j) });
            if (c >= 0)
                FixInSolver(*solver, c);
        }
    }
    for (size_t i = 0; i < patterns.size(); ++i) {
        Pattern* pattern = patterns[i];
        if (!pattern)
            continue;
        ForEachPin(*pattern, [&](Pin& pin) {
            if (pin.attachedToAvatar)
                AttachPinToBody({ int(i), pin.vertexIndex }, pin);
        });
    }
}

bool ClothController::IsVertexHeld(const VertexPair& key, bool withMarked, bool withPinned) const
{
    if (!IsBuilt() || key.first < 0 || size_t(key.first) >= patterns.size())
        return false;
    const Pattern* pattern = patterns[size_t(key.first)];
    if (!pattern || dynamic_cast<const ButtonHead*>(pattern))
        return false;
    if (HeldHere(*pattern, key.second, withMarked, withPinned))
        return true;
    if (pattern->vertexIdentities.empty() || key.second < 0 || size_t(key.second) >= pattern->vertexIdentities.size()
        || pattern->vertexIdentities[size_t(key.second)].empty())
        return false;
    const VertexPair r = FindWeldRepresentative(key);
    const Pattern* owner = r.first >= 0 && size_t(r.first) < patterns.size() ? patterns[size_t(r.first)] : nullptr;
    if (!owner || r.second < 0 || size_t(r.second) >= owner->vertexIdentities.size())
        return false;
    for (const auto& member : owner->vertexIdentities[size_t(r.second)]) {
        const Pattern* memberPattern = member.first < patterns.size() ? patterns[member.first] : nullptr;
        if (memberPattern && HeldHere(*memberPattern, int(member.second), withMarked, withPinned))
            return true;
    }
    return false;
}

void ClothController::PinVertex(const VertexPair& key)
{
    if (key.first < 0 || size_t(key.first) >= patterns.size() || !patterns[size_t(key.first)])
        return;
    Pattern* pattern = patterns[size_t(key.first)];
    if (!pattern->pinVertexMarks.empty()) {
        if (key.second < 0 || size_t(key.second) >= pattern->pinVertexMarks.size())
            return;
        pattern->pinVertexMarks[size_t(key.second)] = 1;
    }
    if (!IsBuilt())
        return;
    const int c = SolverVertex(*this, key);
    if (c >= 0)
        FixInSolver(*solver, c);
}

void ClothController::AttachPinToBody(const VertexPair& key, Pin& pin)
{
    if (!solver || pin.solidIndex < 0 || size_t(pin.solidIndex) >= collisionMeshes.size())
        return;
    Mesh* body = collisionMeshes[size_t(pin.solidIndex)];
    if (!body || int(body->triangleCount) != pin.solidTriangleCount || int(body->vertexCount) != pin.solidVertexCount
        || pin.triangleIndex < 0 || pin.triangleIndex >= int(body->triangleCount))
        return;
    if (key.first < 0 || size_t(key.first) >= patterns.size() || !patterns[size_t(key.first)])
        return;
    Pattern* pattern = patterns[size_t(key.first)];
    if (!pattern->pinVertexMarks.empty()) {
        if (key.second < 0 || size_t(key.second) >= pattern->pinVertexMarks.size())
            return;
        pattern->pinVertexMarks[size_t(key.second)] = 1;
    }
    const int c = SolverVertex(*this, key);
    if (c < 0)
        return;
    const float weights[3] = { pin.barycentric.x, pin.barycentric.y, pin.barycentric.z };
    solver->AttachVertexToSolid(body, c, uint32_t(pin.triangleIndex), weights);
}

void ClothController::CollectSelectedPins(std::vector<Element*>& out) const
{
    for (Pattern* pattern : patterns)
        if (pattern)
            ForEachPin(*pattern, [&](Pin& pin) {
                if (pin.IsSelected())
                    out.push_back(&pin);
            });
}

void ClothController::RemoveCollisionBody(InteractiveMesh* body)
{
    const auto found = std::find(collisionMeshes.begin(), collisionMeshes.end(), body);
    if (!body || found == collisionMeshes.end())
        return;
    const int index = int(found - collisionMeshes.begin());
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        ForEachPin(*pattern, [&](Pin& pin) {
            if (!pin.attachedToAvatar)
                return;
            if (pin.solidIndex == index)
                pin.attachedToAvatar = false;
            else if (pin.solidIndex > index)
                --pin.solidIndex;
        });
    }
    collisionMeshes.erase(found);
    if (solver)
        solver->RemoveCollisionBody(body);
    ClearSimulationData();
}

} // namespace Tessaly
