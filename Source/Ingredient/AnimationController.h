#pragma once
// The scene's animation clock and the animations it applies.

#include "Cloth/Controller.h"

#include <vector>

namespace Tessaly {

class Animation;
class DeformableBodyAnimation;

struct AnimationInstance
{
    Animation* animation = nullptr;
    float startTime = 0.0f;
};

class AnimationController : public Controller
{
public:
    AnimationController();
    ~AnimationController() override;

    using Controller::Simulate;
    // Advances the current time by dt and applies the animations of the kind; false when the time stood still.
    virtual bool Simulate(float dt, int kind);
    bool ContainsPlayableAnimation() const;
    float NextStepTime(float step) const;
    void MarkMovingRecordedMeshes(float dt);
    void RemoveRecordedAnimations();

    std::vector<DeformableBodyAnimation*> RecordedAnimations() const;

    float currentTime = 0.0f;
    float startTime = 0.0f;
    float endTime = 0.0f;
    bool loop = false;
    bool play = false;
    // The garment simulation is being recorded over the motion.
    bool recording = false;
    std::vector<AnimationInstance> instances;
};

} // namespace Tessaly
