#include "Ingredient/SelectedElement.h"

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/ButtonStyle.h"
#include "Cloth/Trim/Piping.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Basting.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Pin.h"

namespace Tessaly {

namespace {
// Bits beyond the stored count count as clear.
bool bitAt(const std::vector<bool>& bits, size_t index)
{
    return index < bits.size() && bits[index];
}

void restoreFlag(SymmetricElement* element, bool selectIt)
{
    if (!element)
        return;
    if (selectIt)
        element->SelectWithoutTwin();
    else
        element->Deselect();
}

bool sameBits(const std::vector<bool>& a, const std::vector<bool>& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != bitAt(b, i))
            return false;
    }
    return true;
}
} // namespace

SelectedElement::SelectedElement(Element* selectedElement)
    : element(selectedElement)
    , elementId(selectedElement ? selectedElement->id : 0)
{ }

Element* SelectedElement::GetElement() const
{
    if (!element)
        return nullptr;
    return Element::FindRegistered(elementId) == element ? element : nullptr;
}

void SelectedElement::Restore() const
{
    Element* resolved = GetElement();
    if (!resolved)
        return;
    if (auto* pin = dynamic_cast<Pin*>(resolved)) {
        pin->SelectGroup();
        return;
    }
    if (auto* button = dynamic_cast<ButtonBase*>(resolved)) {
        // The button itself is neither selected nor deselected.
        for (size_t i = 0; i < button->points.size(); ++i) {
            if (bitAt(itemBits, i))
                button->HighlightPoint(i);
            else
                button->UnhighlightPoint(i);
        }
        return;
    }
    auto* shape = dynamic_cast<Shape2D*>(resolved);
    if (!shape || dynamic_cast<ButtonStyleBase*>(resolved)) {
        if (auto* symmetric = dynamic_cast<SymmetricElement*>(resolved))
            symmetric->SelectWithoutTwin();
        else
            resolved->Select();
        return;
    }
    // A shape gets its parts back exactly as captured; its own flag is left as it is.
    if (auto* pattern = dynamic_cast<Pattern*>(shape)) {
        pattern->ResetPickState();
        pattern->SelectTriangles(triangles);
    }
    for (size_t i = 0; i < shape->points.size(); ++i)
        restoreFlag(shape->points[i], bitAt(pointBits, i));
    size_t curveLine = 0;
    for (size_t j = 0; j < shape->lines.size(); ++j) {
        Line* line = shape->lines[j];
        if (!line)
            continue;
        restoreFlag(line, bitAt(lineBits, j));
        if (line->curveType == Line::Straight)
            continue;
        static const std::vector<bool> none;
        const std::vector<bool>& bits = curveLine < curvePointBits.size() ? curvePointBits[curveLine] : none;
        ++curveLine;
        for (size_t k = 0; k < line->curvePoints.size(); ++k)
            restoreFlag(line->curvePoints[k], bitAt(bits, k));
    }
}

bool IsSameSelection(const Selection& a, const Selection& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t p = 0; p < a.size(); ++p) {
        const SelectedElement& first = a[p];
        const SelectedElement& second = b[p];
        if (first.GetElement() != second.GetElement())
            return false;
        if (!sameBits(first.pointBits, second.pointBits) || !sameBits(first.lineBits, second.lineBits))
            return false;
        for (size_t i = 0; i < first.curvePointBits.size(); ++i) {
            static const std::vector<bool> none;
            const auto& other = i < second.curvePointBits.size() ? second.curvePointBits[i] : none;
            if (!sameBits(first.curvePointBits[i], other))
                return false;
        }
        if (!sameBits(first.itemBits, second.itemBits))
            return false;
        if (first.triangles != second.triangles)
            return false;
    }
    return true;
}

bool IsPatternRelatedSelection(const Selection& selection)
{
    for (const SelectedElement& record : selection) {
        Element* element = record.GetElement();
        if (dynamic_cast<Pattern*>(element) || dynamic_cast<SeamLinePair*>(element) || dynamic_cast<Piping*>(element)
            || dynamic_cast<Basting*>(element))
            return true;
    }
    return false;
}

Editor2D* DeselectAll()
{
    Library& library = TheLibrary();
    Element::ForEachRegistered([](Element* element) { element->Deselect(); });
    if (library.mainFrame) {
        View3DBase* view = library.mainFrame->Get3DView();
        if (view && view->currentTool)
            view->currentTool->ResetState();
    }
    if (library.currentClothController)
        library.currentClothController->ResetPickState();
    Editor2D* editor = library.GetPatternEditor();
    if (auto* patternEditor = dynamic_cast<PatternEditor*>(editor)) {
        patternEditor->dragActive = false;
        patternEditor->panActive = false;
    }
    return editor;
}

} // namespace Tessaly
