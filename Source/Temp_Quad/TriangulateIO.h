#pragma once
// Release of the triangulator's input and output records.

#include "Common/Triangulate.h"

namespace Tessaly {

// Frees every array of the record with free (so input arrays must come from malloc), sets every
// pointer to null and every count to 0. An output record's holelist and regionlist must not alias
// the input's when both are freed. A null record is ignored.
void FreeTriangulateIO(triangulateio* io);

} // namespace Tessaly
