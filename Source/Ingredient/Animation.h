#pragma once
// Animations applied by the animation controller.

#include "Ingredient/Element.h"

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

    bool isRecordedGarment = true;
    InteractiveMesh* collisionMesh = nullptr;
    float lastAppliedTime = 0.0f;
};

} // namespace Tessaly
