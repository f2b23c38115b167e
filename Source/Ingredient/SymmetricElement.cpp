#include "Ingredient/SymmetricElement.h"

#include "Common/ElementLists.h"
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

// An unselected side leaves a selected twin alone; the twin's call stops at this side.
void SymmetricElement::Deselect()
{
    if (!IsSelected())
        return;
    selected = false;
    if (twin && twin->IsSelected())
        twin->Deselect();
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

void SymmetricElement::RenewSymmetricPair()
{
    if (SymmetricElement* former = ReleaseSymmetricPair())
        SetSymmetricPair(former);
}

void SymmetricPairList::RestorePairs()
{
    for (const auto& [element, other] : *this)
        if (element)
            element->SetSymmetricPair(other);
}

void SymmetricPairList::ReleasePairs()
{
    for (const auto& pair : *this)
        if (pair.first)
            pair.first->ReleaseSymmetricPair();
}

void SymmetricElement::SelectWithoutTwin()
{
    selected = true;
}

} // namespace Tessaly
