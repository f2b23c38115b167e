#pragma once

#include "Ingredient/Element.h"

namespace Tessaly {

// An element with a mirror twin; only one side of a pair is selected at a time.
class SymmetricElement : public Element
{
public:
    SymmetricElement() = default;
    SymmetricElement(const SymmetricElement& other);
    SymmetricElement& operator=(const SymmetricElement& other);
    ~SymmetricElement() override;

    void Select() override;
    void Deselect() override;
    // Clears the flag only; a selected twin stays selected.
    void DeselectWithoutTwin() override { selected = false; }
    void Highlight() override;

    virtual void SetSymmetricPair(SymmetricElement* other);
    virtual SymmetricElement* ReleaseSymmetricPair();
    virtual void SelectWithoutTwin();
    // Releases and pairs again through the virtual slots, so overrides rebuild what they derive.
    void RenewSymmetricPair();

    SymmetricElement* twin = nullptr;
};

} // namespace Tessaly
