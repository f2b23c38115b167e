#pragma once
// The sunken section look inside the dialogs' panels, selected by the name "frame_Sub", which a
// form cannot change.

#include <QFrame>

namespace Tessaly {

// Names the frame "frame_Sub" and gives it the theme's popup background and sunken border.
void ApplySubFrameStyle(QFrame* frame);

class KTSubFrame : public QFrame
{
public:
    explicit KTSubFrame(QWidget* parent);

    // Keeps the look's name: a form that names the frame leaves it as it is.
    void setObjectName(const QString&) { }
};

} // namespace Tessaly
