#include "Ingredient/AnimationController.h"

#include "Ingredient/Animation.h"
#include "Solver/InteractiveMesh.h"

#include <cmath>

namespace Tessaly {

AnimationController::AnimationController()
{
    type = 10;
}

AnimationController::~AnimationController()
{
    for (AnimationInstance& instance : instances)
        delete instance.animation;
}

bool AnimationController::Simulate(float dt, int kind)
{
    Q_UNUSED(kind);
    const float before = currentTime;
    float next = currentTime + dt;
    if (next > endTime + 1e-5f)
        next = loop ? startTime : endTime;
    currentTime = next;
    return currentTime != before;
}

bool AnimationController::ContainsPlayableAnimation() const
{
    for (const AnimationInstance& instance : instances) {
        if (instance.animation)
            return true;
    }
    return false;
}

float AnimationController::NextStepTime(float step) const
{
    float earliest = -1.0f;
    for (const AnimationInstance& instance : instances) {
        const auto* recorded = dynamic_cast<const DeformableBodyAnimation*>(instance.animation);
        if (!recorded || !recorded->isRecordedGarment)
            continue;
        const float local = recorded->NextFrameTime(currentTime - instance.startTime);
        if (local < 0.0f)
            continue;
        const float next = local + instance.startTime;
        if (earliest < 0.0f || next < earliest)
            earliest = next;
    }
    if (earliest >= 0.0f)
        return earliest;
    float next = currentTime + step;
    if (std::fabs(next - endTime) <= 1e-5f)
        return endTime;
    if (next > endTime)
        return loop ? startTime : endTime;
    return next;
}

void AnimationController::MarkMovingRecordedMeshes(float dt)
{
    for (const AnimationInstance& instance : instances) {
        auto* recorded = dynamic_cast<DeformableBodyAnimation*>(instance.animation);
        if (recorded && recorded->isRecordedGarment && recorded->collisionMesh
            && recorded->FrameChangesWithin(currentTime - instance.startTime, dt))
            recorded->collisionMesh->isMoving = true;
    }
}

void AnimationController::RemoveRecordedAnimations()
{
    for (auto it = instances.begin(); it != instances.end();) {
        auto* recorded = dynamic_cast<DeformableBodyAnimation*>(it->animation);
        if (recorded && recorded->isRecordedGarment) {
            delete recorded;
            it = instances.erase(it);
        } else {
            ++it;
        }
    }
    play = false;
}

std::vector<DeformableBodyAnimation*> AnimationController::RecordedAnimations() const
{
    std::vector<DeformableBodyAnimation*> recorded;
    for (const AnimationInstance& instance : instances) {
        auto* animation = dynamic_cast<DeformableBodyAnimation*>(instance.animation);
        if (animation && animation->isRecordedGarment)
            recorded.push_back(animation);
    }
    return recorded;
}

} // namespace Tessaly
