#pragma once
// The outer-frame look of the dialogs' panels. The application style sheet and the look's own
// sheet select the frame by the name "frame_Outter", so a form cannot rename it.

#include <QFrame>

namespace Tessaly {

// Names the frame "frame_Outter" and gives it the theme's outer background and border.
void ApplyOutterFrameStyle(QFrame* frame);

class KTOutterFrame : public QFrame
{
public:
    explicit KTOutterFrame(QWidget* parent);

    // Keeps the look's name: a form that names the frame leaves it as it is.
    void setObjectName(const QString&) { }
};

} // namespace Tessaly
