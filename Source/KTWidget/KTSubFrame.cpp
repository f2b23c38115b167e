#include "KTWidget/KTSubFrame.h"

#include "Common/ColorAndStyleSheet.h"

namespace Tessaly {

void ApplySubFrameStyle(QFrame* frame)
{
    if (!frame)
        return;
    frame->setObjectName(QStringLiteral("frame_Sub"));
    frame->setStyleSheet(QStringLiteral("QFrame#%1 {background-color: %2; border: 1px solid; border-color: %3; "
                                        "border-bottom-color: %4; border-right-color: %4;}")
                             .arg(frame->objectName(), g_colorAndStyleSheet.KT_BG_POPUP_3DEPTH_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_TOP_POPUP_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_BOTTOM_POPUP_COLOR));
}

KTSubFrame::KTSubFrame(QWidget* parent)
    : QFrame(parent)
{
    ApplySubFrameStyle(this);
}

} // namespace Tessaly
