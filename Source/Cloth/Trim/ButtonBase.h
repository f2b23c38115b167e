#pragma once
// Buttons and buttonholes: where they are attached on the garment.

#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"

#include <vector>

namespace Tessaly {

class ButtonBase
{
public:
    struct AttachmentPoint
    {
        Pattern* pattern = nullptr;
        bool selected = false;
    };

    virtual ~ButtonBase() = default;

    // Marks attachment point n; only a valid point whose pattern is in the current editor takes it.
    void SelectPoint(size_t index);
    void DeselectPoint(size_t index);
    bool AnyPointSelected() const;
    void AppendPointSnapshot(Element* button, std::vector<SelectedElement>& out) const;

    std::vector<AttachmentPoint> attachments;
};

class ButtonHead : public Pattern, public ButtonBase
{
public:
    ButtonHead() = default;
    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override { AppendPointSnapshot(this, out); }
};

class ButtonHole : public PrintTexture, public ButtonBase
{
public:
    ButtonHole() = default;
    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override { AppendPointSnapshot(this, out); }
};

} // namespace Tessaly
