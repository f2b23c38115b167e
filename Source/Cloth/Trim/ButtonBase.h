#pragma once
// Buttons and buttonholes: where they are attached on the garment.

#include "PatternEditor/CurvedPattern.h"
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

class ButtonHead : public CurvedPattern, public ButtonBase
{
public:
    ButtonHead()
        : CurvedPattern(1)
    { }
    // The head record (style, points, thread length, mesh, placement) is not built yet: refused, so
    // that no head is ever written or read in the curved-pattern layout.
    bool Save(FILE* /*file*/) override { return false; }
    bool Load(FILE* /*file*/, int /*version*/, const QString& /*garmentPath*/, int32_t /*startIndex*/,
              bool /*passThrough*/, std::vector<Fabric*>& /*fabrics*/, int32_t /*fabricOffset*/,
              int32_t /*buttonStyleOffset*/, int32_t /*buttonholeStyleOffset*/, int32_t /*redundantFabricAnswer*/,
              bool /*merge*/) override
    {
        return false;
    }
    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override { AppendPointSnapshot(this, out); }
};

class ButtonHole : public PrintTexture, public ButtonBase
{
public:
    ButtonHole() = default;
    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override { AppendPointSnapshot(this, out); }
};

} // namespace Tessaly
