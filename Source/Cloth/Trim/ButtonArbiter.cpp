#include "Cloth/Trim/ButtonArbiter.h"

#include "PatternEditor/Basting.h"

namespace Tessaly {

ButtonArbiter::~ButtonArbiter()
{
    DeleteTacks();
}

void ButtonArbiter::DeleteTacks()
{
    for (Basting*& tack : tacks) {
        delete tack;
        tack = nullptr;
    }
    tacks.clear();
}

} // namespace Tessaly
