#include "KTWidget/KTOutterFrame.h"

#include "Common/ColorAndStyleSheet.h"

namespace Tessaly {

void ApplyOutterFrameStyle(QFrame* frame)
{
    if (!frame)
        return;
    frame->setObjectName(QStringLiteral("frame_Outter"));
    frame->setStyleSheet(QStringLiteral("QFrame#%1 {background: %2; border: 1px solid %3;}")
                             .arg(frame->objectName(), g_colorAndStyleSheet.KT_BG_BASE_1DEPTH_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_BASE_NORMAL_COLOR));
}

KTOutterFrame::KTOutterFrame(QWidget* parent)
    : QFrame(parent)
{
    ApplyOutterFrameStyle(this);
}

} // namespace Tessaly
