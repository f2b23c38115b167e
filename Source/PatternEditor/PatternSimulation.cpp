// A piece's simulation values and how they reach the solver records of its cloth triangles.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "Solver/DeforTessal.h"

#include <algorithm>

namespace Tessaly {

namespace {
constexpr const char* kSource = "PatternSimulation.cpp";
constexpr float kStrengthenedBending = 70000.0f;

// The solver and the cloth triangles of the piece's local triangles, in local order; null when
// values must not reach the solver now. Triangles the cloth does not know are left out.
DeforTessal* collectClothTriangles(const Pattern& pattern, std::vector<uint32_t>& out)
{
    out.clear();
    ClothController* cloth = pattern.clothController;
    if (!cloth || !cloth->IsSimulationReady() || pattern.IsDeactivated())
        return nullptr;
    const int index = cloth->IndexOfPattern(&pattern);
    if (index < 0)
        return nullptr;
    DeforTessal* solver = cloth->solver;
    const size_t localCount = pattern.triangles.size() / 3;
    out.reserve(localCount);
    for (size_t i = 0; i < localCount; ++i) {
        const int32_t found = cloth->patterns.FindClothTriangle(PatternList::MakeKey(index, int32_t(i)));
        if (found >= 0 && uint32_t(found) < solver->triangleCount)
            out.push_back(uint32_t(found));
    }
    return solver;
}

using TriangleSetter = void (DeforTessal::*)(uint32_t, const uint32_t*, float);

void pushToSolver(const Pattern& pattern, TriangleSetter setter, float value)
{
    std::vector<uint32_t> list;
    DeforTessal* solver = collectClothTriangles(pattern, list);
    if (solver && !list.empty())
        (solver->*setter)(uint32_t(list.size()), list.data(), value);
}
} // namespace

// ---- Simulation properties and page accessors ----

void Pattern::SetClothStretchWeft(float value)
{
    pushToSolver(*this, &DeforTessal::SetStretchWeft, value);
}
void Pattern::SetClothStretchWarp(float value)
{
    pushToSolver(*this, &DeforTessal::SetStretchWarp, value);
}
void Pattern::SetClothShear(float value)
{
    pushToSolver(*this, &DeforTessal::SetShear, value);
}
void Pattern::SetClothBendingWeft(float value)
{
    pushToSolver(*this, &DeforTessal::SetBendingWeft, value);
}
void Pattern::SetClothBendingWarp(float value)
{
    pushToSolver(*this, &DeforTessal::SetBendingWarp, value);
}
void Pattern::SetClothInternalDamping(float value)
{
    pushToSolver(*this, &DeforTessal::SetInternalDamping, value);
}
void Pattern::SetClothFriction(float value)
{
    pushToSolver(*this, &DeforTessal::SetFriction, value);
}
void Pattern::SetClothBucklingStiffnessWeft(float value)
{
    pushToSolver(*this, &DeforTessal::SetBucklingStiffnessWeft, value);
}
void Pattern::SetClothBucklingStiffnessWarp(float value)
{
    pushToSolver(*this, &DeforTessal::SetBucklingStiffnessWarp, value);
}
void Pattern::SetClothBucklingRatioWeft(float value)
{
    pushToSolver(*this, &DeforTessal::SetBucklingRatioWeft, value);
}
void Pattern::SetClothBucklingRatioWarp(float value)
{
    pushToSolver(*this, &DeforTessal::SetBucklingRatioWarp, value);
}
void Pattern::SetClothDensity(float value)
{
    pushToSolver(*this, &DeforTessal::SetDensity, value);
}

// Shrinkage is the rest scale of the solver's triangles.
void Pattern::SetShrinkageWeft(float ratio)
{
    shrinkageWeft = ratio;
    pushToSolver(*this, &DeforTessal::SetRestScaleWeft, ratio);
}

void Pattern::SetShrinkageWarp(float ratio)
{
    shrinkageWarp = ratio;
    pushToSolver(*this, &DeforTessal::SetRestScaleWarp, ratio);
}

void Pattern::SetPressure(float value)
{
    pressure = value;
    pushToSolver(*this, &DeforTessal::SetPressure, value);
}

void Pattern::SetAdditionalCollisionThickness(float value)
{
    additionalCollisionThickness = value;
    std::vector<uint32_t> list;
    DeforTessal* solver = collectClothTriangles(*this, list);
    if (!solver || list.empty())
        return;
    const Fabric* fabric = GetFabric();
    if (!fabric)
        return;
    solver->SetTrianglesThickness(uint32_t(list.size()), list.data(), fabric->physicalProperty.thickness + value);
}

void Pattern::SetLayer(int32_t value)
{
    layer = value;
    std::vector<uint32_t> list;
    DeforTessal* solver = collectClothTriangles(*this, list);
    if (!solver)
        return;
    for (uint32_t triangle : list)
        solver->SetTriangleLayer(triangle, value);
}

void Pattern::Solidify()
{
    if (!clothController || IsFrozen() || IsDeactivated())
        return;
    std::vector<uint32_t> list;
    DeforTessal* solver = collectClothTriangles(*this, list);
    if (solver && !list.empty())
        solver->SetRestBendFromCurrent(uint32_t(list.size()), list.data());
}

void Pattern::UpdateClothGrainDirections()
{
    if (!clothController || IsFrozen() || IsDeactivated())
        return;
    ClothController* cloth = clothController;
    if (!cloth->IsSimulationReady() || cloth->solver->solverTriangles.empty())
        return;
    const int index = cloth->IndexOfPattern(this);
    if (index < 0)
        return;
    DeforTessal* solver = cloth->solver;
    const float grain = GetWorldRotation() + GetGrainDirection();
    const size_t localCount = triangles.size() / 3;
    for (size_t i = 0; i < localCount; ++i) {
        const int32_t found = cloth->patterns.FindClothTriangle(PatternList::MakeKey(index, int32_t(i)));
        if (found < 0 || size_t(found) >= solver->solverTriangles.size())
            continue;
        Vector3 corners[3];
        bool valid = true;
        for (int k = 0; k < 3 && valid; ++k) {
            const uint32_t v = triangles[3 * i + size_t(k)];
            valid = v < Mesh2D::positions.size();
            if (valid)
                corners[k] = Vector3 { Mesh2D::positions[v].x, Mesh2D::positions[v].y, 0.0f };
        }
        if (valid)
            solver->solverTriangles[found].SetRestShape(corners[0], corners[1], corners[2], grain);
    }
}

PatternDynamicsProperties Pattern::GetDynamicsProperties() const
{
    return static_cast<const PatternDynamicsProperties&>(*this);
}

void Pattern::SetDynamicsProperties(const PatternDynamicsProperties& values)
{
    shrinkageWeft = values.shrinkageWeft;
    shrinkageWarp = values.shrinkageWarp;
    layer = values.layer;
    additionalCollisionThickness = values.additionalCollisionThickness;
    pressure = values.pressure;
    active = values.active;
    frozen = values.frozen;
    ApplySimulationProperties();
}

void Pattern::SetFrozen(bool value)
{
    frozen = value;
    if (value)
        active = false;
}

float Pattern::GetGrainDirection() const
{
    const unsigned colorway = GetGrainColorway();
    if (colorway >= entries.size()) {
        ktAssert(false, kSource, __LINE__);
        return 0.0f;
    }
    return entries[colorway].angle;
}

Editor2D* Pattern::SetGrainDirection(float angle)
{
    SetGrainLineAngle(angle);
    UpdateClothGrainDirections();
    // The grain-line handle shows the angle as typed, not the stored one.
    auto* editor = dynamic_cast<PatternEditor*>(TheLibrary().GetPatternEditor());
    if (editor)
        editor->lastGrainAngle = angle;
    return editor;
}

// ---- Children order, strengthening and list copies ----

void Pattern::AddChild(Transformer* child)
{
    if (!child)
        return;
    FabricShape2D::AddChild(child);
    if (child->parent != this)
        return;
    if (auto* shape = dynamic_cast<Shape2D*>(child))
        shape->ownerPattern = this;
}

void Pattern::MoveButtonHolesLast()
{
    std::vector<Transformer*> others;
    std::vector<Transformer*> holes;
    for (Transformer* child : children)
        (dynamic_cast<ButtonHole*>(child) ? holes : others).push_back(child);
    if (holes.empty())
        return;
    children = others;
    children.insert(children.end(), holes.begin(), holes.end());
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->indexInParent = int32_t(i);
    std::stable_sort(printTextures.begin(), printTextures.end(), [](const PrintTexture* a, const PrintTexture* b) {
        return (a ? a->indexInParent : 0) < (b ? b->indexInParent : 0);
    });
}

void Pattern::SetStrengthened(bool on)
{
    strengthened = on;
    if (on) {
        SetClothBendingWeft(kStrengthenedBending);
        SetClothBendingWarp(kStrengthenedBending);
        return;
    }
    const Fabric* fabric = GetFabric();
    if (!fabric)
        return;
    SetClothBendingWeft(fabric->physicalProperty.bendingWeft);
    SetClothBendingWarp(fabric->physicalProperty.bendingWarp);
}

DummyShape2DList& Pattern::CopyDummyShapeList(DummyShape2DList& out) const
{
    out.assign(dummyShapes.begin(), dummyShapes.end());
    out.owns = dummyShapes.owns;
    return out;
}

} // namespace Tessaly
