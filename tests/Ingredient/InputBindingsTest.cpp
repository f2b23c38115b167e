#include "Ingredient/InputBindings.h"

#include "Ingredient/AVPreset.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class InputBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override { g_viewControlPreset = AVPreset(); }
    void TearDown() override
    {
        g_inputModifiers = 0;
        g_inputButtons = 0;
        g_viewControlPreset = AVPreset();
    }
    static bool held(int modifiers, int buttons, int bindingModifiers, int bindingButtons)
    {
        g_inputModifiers = modifiers;
        g_inputButtons = buttons;
        return MatchesViewControlBinding(bindingModifiers, bindingButtons);
    }
};

} // namespace

TEST_F(InputBindingsTest, BindingsMatchTheHeldKeysAndButtonsByTheirRules)
{
    struct Case
    {
        int modifiers, buttons, bindingModifiers, bindingButtons;
        bool expected;
    };
    const Case cases[] = {
        // Alt without a button: left may be added, right may not.
        { kInputAlt, 0, kInputAlt, 0, true },
        { kInputAlt, kInputLeft, kInputAlt, 0, true },
        { kInputAlt, kInputRight, kInputAlt, 0, false },
        // Right binding: right alone and right with left.
        { 0, kInputRight, 0, kInputRight, true },
        { 0, kInputRight | kInputLeft, 0, kInputRight, true },
        { 0, kInputLeft, 0, kInputRight, false },
        // No modifiers in the binding: Control and Shift are tolerated, Alt and space are not.
        { kInputControl | kInputShift, kInputMiddle, 0, kInputMiddle, true },
        { kInputShift, kInputMiddle, 0, kInputMiddle, true },
        { kInputAlt, kInputMiddle, 0, kInputMiddle, false },
        { kInputSpace, kInputMiddle, 0, kInputMiddle, false },
        { kInputControl | kInputAlt, kInputMiddle, 0, kInputMiddle, false },
        // A Control binding is exact.
        { kInputControl | kInputShift, kInputMiddle, kInputControl, kInputMiddle, false },
        { kInputControl, kInputMiddle, kInputControl, kInputMiddle, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(held(c.modifiers, c.buttons, c.bindingModifiers, c.bindingButtons), c.expected)
            << std::hex << c.modifiers << " " << c.buttons << " / " << c.bindingModifiers << " " << c.bindingButtons;
}

TEST_F(InputBindingsTest, PlainLeftClickNeedsTheLeftButtonAloneAndNoBoundModifiers)
{
    g_viewControlPreset.AVZoom_key1 = kInputAlt;
    g_inputButtons = kInputLeft | kInputRight;
    EXPECT_FALSE(IsPlainLeftClick());
    g_inputButtons = kInputLeft;
    EXPECT_TRUE(IsPlainLeftClick());
    g_inputModifiers = kInputAlt;
    EXPECT_FALSE(IsPlainLeftClick());
    g_inputModifiers = kInputControl | kInputAlt;
    EXPECT_TRUE(IsPlainLeftClick());
}

TEST_F(InputBindingsTest, PanningFallsBackToTheSubButtonWithoutModifiers)
{
    g_viewControlPreset.AVPanning_key1 = kInputSpace;
    g_viewControlPreset.AVPanning_mouse = kInputLeft;
    g_viewControlPreset.AVPanning_sub_mouse = kInputMiddle;
    g_inputModifiers = kInputSpace;
    g_inputButtons = kInputLeft;
    EXPECT_TRUE(IsPanningBindingActive());
    g_inputModifiers = 0;
    EXPECT_FALSE(IsPanningBindingActive());
    g_inputButtons = kInputMiddle;
    EXPECT_TRUE(IsPanningBindingActive());

    g_viewControlPreset.AxisMovementKey = kInputShift;
    g_inputModifiers = kInputShift;
    EXPECT_TRUE(IsAxisMovementBindingActive());
    g_inputButtons = kInputRight;
    EXPECT_FALSE(IsAxisMovementBindingActive());
}
