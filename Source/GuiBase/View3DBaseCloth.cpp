// The 3D view replaces the garment cloth when the 2D garment changed its pieces or sewing.

#include "GuiBase/View3DBase.h"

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
        library.renderShapeList.Remove(shape);
        shape->MinusRefer();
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

} // namespace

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
    const std::vector<InteractiveMesh*> bodies = old ? old->collisionMeshes : std::vector<InteractiveMesh*> {};
    Transformer3D* node = old ? old->renderNode : nullptr;
    const ClothControllerDisplayState display = old ? old->displayState : library.clothDisplayState;
    // The new cloth is made before the old one goes, so the two are never the same object.
    auto* cloth = new ClothController(*editor, bodies, nullptr, display);
    releaseCloth(old);
    for (Pattern* pattern : editor->patterns)
        if (pattern)
            pattern->clothController = cloth;
    cloth->PlusRefer();
    library.AddController(cloth);
    cloth->BuildFromPatterns(bodies);
    cloth->renderNode = node;
    if (node)
        for (Pattern* pattern : list)
            if (pattern)
                cloth->CreatePatternRenderShape(pattern);
    if (mainFrame)
        mainFrame->RefreshObjectBrowser();
}

} // namespace Tessaly
