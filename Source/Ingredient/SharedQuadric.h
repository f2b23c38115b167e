#pragma once
// The one GLU quadric the scene's objects draw their disks, cones and spheres with.

struct GLUquadric;

namespace Tessaly {

GLUquadric* SharedQuadric();

} // namespace Tessaly
