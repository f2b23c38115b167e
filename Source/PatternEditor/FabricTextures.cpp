// The texture placement values a fabric keeps in its face materials.

#include "Common/KTMessage.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"

namespace Tessaly {

float Fabric::GetTextureAngle(unsigned face, int kind) const
{
    const FaceMaterial* material = GetColorwayFace(TheLibraryColorway(), int(face));
    const Texture* texture = material ? material->FindTexture(kind) : nullptr;
    return texture ? texture->rotation : 0.0f;
}

void Fabric::SetTextureScale(unsigned face, float scaleX, float scaleY, int kind)
{
    FaceMaterial* material = GetColorwayFace(TheLibraryColorway(), int(face));
    Texture* texture = material ? material->FindTexture(kind) : nullptr;
    KT_ASSERT(texture);
    if (!texture)
        return;
    texture->scaleX = scaleX;
    texture->scaleY = scaleY;
}

} // namespace Tessaly
