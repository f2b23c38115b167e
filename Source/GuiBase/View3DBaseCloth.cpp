// The 3D view replaces the garment cloth when the 2D garment changed its pieces or sewing.

#include "GuiBase/View3DBase.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Avatar/SkinMesh.h"
#include "Cloth/ClothController.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "Ingredient/Library.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/MatShape.h"

namespace Tessaly {

namespace {

// The pieces' scene shapes of the node go, each with the reference the node held.
void removeRenderShapes(Transformer3D* node)
{
    if (!node)
        return;
    Library& library = TheLibrary();
    const std::vector<SceneObject*> objects = node->sceneObjects;
    for (SceneObject* object : objects) {
        auto* shape = dynamic_cast<MatShape*>(object);
        if (!shape)
            continue;
        node->RemoveSceneObject(shape);
        // The node's reference goes before the list deletes the shape; its piece forgets it.
        if (shape->fabricShape && shape->fabricShape->matShape == shape)
            shape->fabricShape->matShape = nullptr;
        if (shape->referCount > 0)
            shape->MinusRefer();
        library.renderShapeList.Remove(shape);
    }
    library.renderShapeList.DeleteUnreferenced();
}

void releaseCloth(ClothController* cloth)
{
    if (!cloth)
        return;
    Library& library = TheLibrary();
    removeRenderShapes(cloth->renderNode);
    cloth->renderNode = nullptr;
    for (Pattern* pattern : cloth->patterns)
        if (pattern && pattern->clothController == cloth)
            pattern->clothController = nullptr;
    // The scene's reference goes first, so the removal's sweep deletes the cloth.
    if (cloth->referCount > 0)
        cloth->MinusRefer();
    library.RemoveClothController(cloth);
}

std::vector<SkinController*> SkinsOf(AvatarRoot& avatarRoot)
{
    std::vector<SkinController*> skins;
    avatarRoot.CollectSkinMeshes(skins);
    return skins;
}

} // namespace

// A first cloth collides with the skins of every avatar root in the scene.
std::vector<InteractiveMesh*> View3DBase::CollectCollisionMeshes()
{
    if (ClothController* cloth = TheLibrary().currentClothController)
        return cloth->collisionMeshes;
    std::vector<InteractiveMesh*> bodies;
    Avatar* avatar = TheLibrary().currentAvatar;
    if (!avatar)
        return bodies;
    std::vector<AvatarRoot*> roots;
    avatar->GetAvatarRoots(roots);
    for (AvatarRoot* avatarRoot : roots)
        if (avatarRoot)
            for (SkinController* skin : SkinsOf(*avatarRoot))
                if (skin && skin->collisionMesh)
                    bodies.push_back(skin->collisionMesh);
    return bodies;
}

void View3DBase::RecreateCloth(PatternEditor* editor, const std::vector<Pattern*>& list, int)
{
    if (!editor)
        return;
    if (currentTool)
        currentTool->Finish();
    Library& library = TheLibrary();
    ClothController* old = library.currentClothController;
    if (editor->patterns.empty()) {
        releaseCloth(old);
        if (mainFrame)
            mainFrame->RefreshObjectBrowser();
        Repaint(false);
        return;
    }
    const std::vector<InteractiveMesh*> bodies = CollectCollisionMeshes();
    // The pieces' shapes hang under the scene's "Cloth" node, the cloth under the scene root.
    Transformer3D* node = clothNode;
    const ClothControllerDisplayState display = old ? old->displayState : library.clothDisplayState;
    // The new cloth is made before the old one goes, so the two are never the same object.
    auto* cloth = new ClothController(*editor, bodies, nullptr, display);
    releaseCloth(old);
    for (Pattern* pattern : editor->patterns)
        if (pattern)
            pattern->clothController = cloth;
    cloth->PlusRefer();
    library.AddController(cloth);
    if (root)
        root->AddController(cloth);
    cloth->BuildFromPatterns(bodies);
    cloth->renderNode = node;
    // The old cloth's shapes left with it: every piece gets its shape again.
    Q_UNUSED(list);
    if (node)
        for (Pattern* pattern : editor->patterns)
            if (pattern && !pattern->matShape && pattern->GetVertexCount() > 0)
                cloth->CreatePatternRenderShape(pattern);
    if (mainFrame)
        mainFrame->RefreshObjectBrowser();
}

} // namespace Tessaly
