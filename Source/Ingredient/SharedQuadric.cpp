#include "Ingredient/SharedQuadric.h"

#include <GL/glu.h>

namespace Tessaly {

GLUquadric* SharedQuadric()
{
    static GLUquadric* quadric = gluNewQuadric();
    return quadric;
}

} // namespace Tessaly
