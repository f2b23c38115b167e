#include "KTWidget/KTSubFrame.h"

#include "Common/ColorAndStyleSheet.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(KTSubFrameTest, FormNameLeavesTheSunkenLookInPlace)
{
    KTSubFrame frame(nullptr);
    frame.setObjectName(QStringLiteral("frame_Pan_Inner"));
    EXPECT_EQ(frame.objectName(), QStringLiteral("frame_Sub"));
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    EXPECT_EQ(
        frame.styleSheet(),
        QStringLiteral("QFrame#frame_Sub {background-color: %1; border: 1px solid; border-color: %2; "
                       "border-bottom-color: %3; border-right-color: %3;}")
            .arg(theme.KT_BG_POPUP_3DEPTH_COLOR, theme.KT_BORDER_TOP_POPUP_COLOR, theme.KT_BORDER_BOTTOM_POPUP_COLOR));
}
