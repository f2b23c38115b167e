#include "KTWidget/KTOutterFrame.h"

#include "Common/ColorAndStyleSheet.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(KTOutterFrameTest, FormNameLeavesTheLookAndItsSelectorInPlace)
{
    QWidget dialog;
    auto* frame = new KTOutterFrame(&dialog);
    frame->setObjectName(QStringLiteral("frame_2"));
    EXPECT_EQ(frame->objectName(), QStringLiteral("frame_Outter"));
    EXPECT_EQ(frame->styleSheet(),
              QStringLiteral("QFrame#frame_Outter {background: %1; border: 1px solid %2;}")
                  .arg(g_colorAndStyleSheet.KT_BG_BASE_1DEPTH_COLOR, g_colorAndStyleSheet.KT_BORDER_BASE_NORMAL_COLOR));
    EXPECT_EQ(dialog.findChild<QFrame*>(QStringLiteral("frame_Outter")), frame);
}

TEST(KTOutterFrameTest, LookRenamesAPlainFrame)
{
    QFrame frame;
    frame.setObjectName(QStringLiteral("anything"));
    ApplyOutterFrameStyle(&frame);
    EXPECT_EQ(frame.objectName(), QStringLiteral("frame_Outter"));
    EXPECT_TRUE(frame.styleSheet().startsWith(QStringLiteral("QFrame#frame_Outter {")));
}
