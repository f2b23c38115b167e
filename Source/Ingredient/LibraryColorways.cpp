#include "Ingredient/Library.h"

#include "GuiBase/MainFrameBase.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/TopStitchStyleProperty.h"
#include "PatternEditor/UndoFunctions.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"

namespace Tessaly {

namespace {

// Every face mesh of a shape's render record takes the shape's material of that face for the
// current colourway. A record of one mesh has only face 0.
void RebindFaceMaterials(FabricShape2D* shape)
{
    if (!shape || !shape->matShape)
        return;
    const size_t meshCount = shape->matShape->meshes.size();
    for (unsigned face = 0; face < 3; ++face) {
        if (face >= meshCount || (face > 0 && meshCount == 1))
            break;
        unsigned asked = face;
        MatMesh* mesh = shape->GetMatMesh(&asked);
        if (!mesh)
            continue;
        unsigned materialFace = face;
        mesh->SetMaterial(shape->GetMaterial(&materialFace));
    }
    shape->UpdateRenderMeshes();
}

} // namespace

void Library::SetCurrentColorway(unsigned index, bool rebuild, bool refreshLists)
{
    Editor2D* editor = GetPatternEditor();
    if (!editor)
        return;
    const unsigned previous = currentColorwayIndex;
    currentColorwayIndex = index;
    if (rebuild) {
        for (TopStitchStyleProperty* style : topStitchStyleLibrary)
            if (style)
                style->UpdatePreviewPixmap(true);
    }
    for (Pattern* pattern : patternList) {
        if (!pattern)
            continue;
        RebindFaceMaterials(pattern);
        for (PrintTexture* print : pattern->printTextures)
            RebindFaceMaterials(print);
    }

    MainFrameBase* frame = g_mainFrame;
    if (frame) {
        std::vector<SelectedElement> selection;
        CollectSelectedElements(selection);
        Element* first = selection.empty() ? nullptr : Element::FindRegistered(selection.front().elementId);
        // A registry entry under that id that is another object is not the selected one.
        if (first && first != selection.front().element)
            first = nullptr;
        frame->ShowPropertiesOf(first);
    }
    if (rebuild)
        editor->AddUndo(std::make_unique<UnReSetCurrentCoordination>(editor, previous));
    if (frame) {
        if (refreshLists) {
            frame->RebuildFabricList();
            frame->RefreshButtonHeadList();
            frame->RefreshButtonHoleList();
            frame->RefreshTopStitchStyleWidgets();
        }
        frame->RefreshViews();
    }
}

} // namespace Tessaly
