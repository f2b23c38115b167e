#include "Renderer/IRenderable.h"

#include "Renderer/VertexBuffer.h"

namespace Tessaly {

void IRenderable::MarkBuffersDirty()
{
    if (VertexBuffers* set = GetVertexBuffers())
        set->dirty = true;
}

} // namespace Tessaly
