#pragma once

#include "Ingredient/Animation.h"
#include "Ingredient/Library.h"

#include <gtest/gtest.h>

namespace Tessaly::Test {

// Every test starts and ends with an empty global Library. The end comes in the destructor, after
// the derived fixtures' members are gone: pieces they hold still refer to the Library's fabrics.
class LibraryFixture : public ::testing::Test
{
protected:
    ~LibraryFixture() override { Reset(); }
    void SetUp() override { Reset(); }
    void TearDown() override {}

    static void Reset()
    {
        Library& library = TheLibrary();
        library.ReleaseAll();
        library.InitializeMembers();
        library.simulationProperties = SimulationProperties();
        for (AnimationInstance& instance : library.animationController.instances)
            delete instance.animation;
        library.animationController.instances.clear();
        library.animationController.currentTime = 0.0f;
        library.animationController.startTime = 0.0f;
        library.animationController.endTime = 0.0f;
        library.animationController.play = false;
        library.animationController.loop = false;
        library.animationController.active = false;
        library.recordingAnimationController.currentTime = 0.0f;
        library.SetCounterSource(nullptr, 0);
    }

    Library& library = TheLibrary();
};

} // namespace Tessaly::Test
