// The cloth against itself: proximity springs, continuous collision response and the layer order.

#include "Common/VectorMath.h"
#include "Solver/DeforTessal.h"

namespace Tessaly {

void DeforTessal::DetectProximities() { }
void DeforTessal::DetectIntersections() { }
void DeforTessal::AddProximitySprings() { }
void DeforTessal::AddIntersectionSprings(int) { }
void DeforTessal::MarkIgnoredCollisions() { }
void DeforTessal::RespondToSelfCollisions() { }

} // namespace Tessaly
