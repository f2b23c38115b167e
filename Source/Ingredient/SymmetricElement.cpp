#include "Ingredient/SymmetricElement.h"

#include "Common/KTMessage.h"

namespace Tessaly {

// A copy is a new element: it never inherits the original's pairing.
SymmetricElement::SymmetricElement(const SymmetricElement& other)
    : Element(other)
{ }

SymmetricElement& SymmetricElement::operator=(const SymmetricElement& other)
{
    Element::operator=(other);
    return *this;
}

SymmetricElement::~SymmetricElement()
{
    if (twin && twin->twin == this)
        twin->twin = nullptr;
}

void SymmetricElement::Select()
{
    if (twin && twin->IsSelected())
        return;
    selected = true;
}

void SymmetricElement::Deselect()
{
    selected = false;
    if (twin && twin->IsSelected()) {
        ktAssert(twin != nullptr, "..\\Source\\Ingredient\\SymmetricElement", 69);
        twin->Deselect();
    }
}

void SymmetricElement::Highlight()
{
    if (twin && twin->IsSelected())
        return;
    highlighted = true;
}

void SymmetricElement::SetSymmetricPair(SymmetricElement* other)
{
    twin = other;
    if (other)
        other->twin = this;
}

SymmetricElement* SymmetricElement::ReleaseSymmetricPair()
{
    SymmetricElement* former = twin;
    if (former && former->twin == this)
        former->twin = nullptr;
    twin = nullptr;
    return former;
}

void SymmetricElement::SelectWithoutTwin()
{
    selected = true;
}

} // namespace Tessaly
