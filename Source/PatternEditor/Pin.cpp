#include "PatternEditor/Pin.h"

#include "Common/KTMessage.h"
#include "Ingredient/Library.h"

namespace Tessaly {

void Pin::SelectPinGroup()
{
    ClothController* cloth = TheLibrary().currentClothController;
    ktAssert(cloth != nullptr, "..\\Source\\PatternEditor\\Pin", 347);
    if (!cloth)
        return;
    for (Pattern* pattern : cloth->patterns) {
        if (!pattern)
            continue;
        for (Pin* pin : pattern->pins) {
            if (pin && pin->groupNumber == groupNumber)
                pin->Select();
        }
    }
}

} // namespace Tessaly
