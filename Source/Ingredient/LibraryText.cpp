// The label fonts of the views, loaded once the Library exists.

#include "Ingredient/Library.h"
#include "Renderer/Text.h"

namespace Tessaly {

void Library::CreateTextObjects()
{
    // The search list is the same for every size: look the fonts up once.
    const QStringList files = FontSearchList();
    for (const unsigned size : { 10u, 12u, 15u, 20u, 30u })
        GlobalText(size).InitFromFiles(files, size);
}

} // namespace Tessaly
