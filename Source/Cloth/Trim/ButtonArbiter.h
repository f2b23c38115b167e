#pragma once

#include <vector>

namespace Tessaly {

class Basting;
class ButtonHead;
class ButtonHole;

// Pairs one button head with one buttonhole and owns the tacks the link made.
class ButtonArbiter
{
public:
    ButtonArbiter(ButtonHead* head = nullptr, ButtonHole* hole = nullptr)
        : buttonHead(head)
        , buttonHole(hole)
    { }
    ~ButtonArbiter();
    ButtonArbiter(const ButtonArbiter&) = delete;
    ButtonArbiter& operator=(const ButtonArbiter&) = delete;

    void DeleteTacks();

    ButtonHead* buttonHead = nullptr;
    ButtonHole* buttonHole = nullptr;
    std::vector<Basting*> tacks;
};

} // namespace Tessaly
