#include "Common/Shortcut.h"

#include "Common/AppInfo.h"

#include <gtest/gtest.h>

#include <QSettings>

using namespace Tessaly;

TEST(Shortcut, DividedGizmoKeepsQWAndEFree)
{
    AppInfo::Instance().InitializeForCurrentProcess();
    QSettings settings(AppInfo::Instance().GetProductName(), "preference");
    settings.setValue("Etc/GizmoType", "Divided");
    settings.sync();
    EXPECT_TRUE(MakeShortcut("Q").isEmpty());
    EXPECT_TRUE(MakeShortcut("E").isEmpty());
    EXPECT_EQ(MakeShortcut("Ctrl+Q"), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(MakeShortcut("R"), QKeySequence("R"));

    settings.setValue("Etc/GizmoType", "Unified");
    settings.sync();
    EXPECT_EQ(MakeShortcut("Q"), QKeySequence(Qt::Key_Q));
    settings.clear();
}
