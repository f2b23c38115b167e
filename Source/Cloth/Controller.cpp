#include "Cloth/Controller.h"

namespace Tessaly {

bool Controller::Simulate(float, const DeforTessalProperty*)
{
    return false;
}

} // namespace Tessaly
