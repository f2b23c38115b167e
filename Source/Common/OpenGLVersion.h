#pragma once
// Whether the graphics driver offers OpenGL 1.3 or newer. Needs a current context.

namespace Tessaly {

bool CheckOpenGLVersion();

} // namespace Tessaly
