#pragma once
// Animations applied by the animation controller.

#include "Common/Vector.h"
#include "Ingredient/Element.h"

#include <vector>

namespace Tessaly {

class InteractiveMesh;

class Animation : public Element
{
public:
    Animation() = default;
};

// A recorded garment animation: cached cloth frames played back on its target.
class DeformableBodyAnimation : public Animation
{
public:
    virtual void Apply(float localTime, float dt, bool* changed)
    {
        Q_UNUSED(dt);
        lastAppliedTime = localTime;
        ApplyKeys(localTime);
        if (changed)
            *changed = true;
    }
    virtual void ResetFrameState() { }
    // The first frame time after the given local time, or a negative value when none follows.
    virtual float NextFrameTime(float localTime) const
    {
        Q_UNUSED(localTime);
        return -1.0f;
    }
    // Whether the frame shown changes between local times t and t + dt.
    virtual bool FrameChangesWithin(float localTime, float dt) const
    {
        const float next = NextFrameTime(localTime);
        return next >= 0.0f && next <= localTime + dt;
    }

    // Vertex-cache keys: the target's positions at each key time, in time order. Applying shows
    // the last key not after the local time on the target.
    void SetKeys(InteractiveMesh* mesh, std::vector<std::vector<Vector3>> frames, std::vector<float> times);
    void ApplyKeys(float localTime);
    std::vector<std::vector<Vector3>> keyFrames;
    std::vector<float> keyTimes;
    InteractiveMesh* keyTarget = nullptr;

    bool isRecordedGarment = true;
    InteractiveMesh* collisionMesh = nullptr;
    float lastAppliedTime = 0.0f;
};

} // namespace Tessaly
