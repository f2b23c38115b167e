#include "PatternEditor/UndoParameterFunctions.h"

#include "PatternEditor/SeamLinePair.h"

#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"

#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PuckeringProperty.h"
#include "PatternEditor/SeamAllowanceProperty.h"
#include "PatternEditor/Shape2D.h"
#include "PatternEditor/StitchProperty.h"
#include "PatternEditor/TopStitchStyleProperty.h"

namespace Tessaly {

int RaiseLevelsForParameterChange(const std::vector<Element*>& objects, int level)
{
    if (level == 0 || objects.empty())
        return level;
    if (dynamic_cast<SeamLinePair*>(objects.front())) {
        // A seam pair's change reaches the pieces on both of its sides.
        for (Element* element : objects)
            if (auto* pair = dynamic_cast<SeamLinePair*>(element))
                for (Shape2D* side : { pair->firstSeamLine.shape, pair->secondSeamLine.shape })
                    if (side) {
                        if (Shape2D* pattern = side->GetPattern())
                            pattern->RaiseUpdateLevel(level);
                        if (side->type == 17)
                            side->RaiseUpdateLevel(level);
                    }
        return level;
    }
    if (!dynamic_cast<Shape2D*>(objects.front()))
        return level;
    for (Element* element : objects) {
        auto* shape = dynamic_cast<Shape2D*>(element);
        if (!shape)
            continue;
        if (Shape2D* pattern = shape->GetPattern())
            pattern->RaiseUpdateLevel(level);
        if (shape->type == 17)
            shape->RaiseUpdateLevel(level);
    }
    return level;
}

void RefreshStylesAfterParameterChange(Editor2D*, Element* first)
{
    if (!first)
        return;
    const bool styleElement = dynamic_cast<TopStitchStyleProperty*>(first) || dynamic_cast<MultiStitchProperty*>(first)
        || dynamic_cast<SewingStyleStitchProperty*>(first) || dynamic_cast<SeamAllowanceProperty*>(first)
        || dynamic_cast<PuckeringProperty*>(first);
    if (!styleElement)
        return;
    TheLibrary().RefreshTopStitchStyles();
    if (g_mainFrame)
        g_mainFrame->RefreshElementList();
}

// ---- per-line values ----

ShapeLineValues CaptureLineValues(const Shape2D& shape)
{
    ShapeLineValues out;
    for (size_t i = 0; i < shape.lines.size(); ++i) {
        const Line* line = shape.lines[i];
        if (!line)
            continue;
        LinePageValues values;
        values.elastic = line->elastic;
        values.elasticRatio = line->elasticRatio;
        values.elasticStrength = line->elasticStrength;
        values.seamTaping = line->seamTaping;
        values.tapingWidth = line->tapingWidth;
        values.curved = line->curved;
        values.curvature = line->curvature;
        values.doubleSided = line->doubleSided;
        out.emplace_back(int32_t(i), values);
    }
    return out;
}

void RestoreLineValues(Shape2D& shape, const ShapeLineValues& values)
{
    for (const auto& [index, stored] : values) {
        // Lines removed since the capture are skipped.
        if (index < 0 || size_t(index) >= shape.lines.size() || !shape.lines[size_t(index)])
            continue;
        Line* line = shape.lines[size_t(index)];
        line->elastic = stored.elastic;
        line->elasticRatio = stored.elasticRatio;
        line->elasticStrength = stored.elasticStrength;
        line->seamTaping = stored.seamTaping;
        line->tapingWidth = stored.tapingWidth;
        line->curved = stored.curved;
        line->curvature = stored.curvature;
        line->doubleSided = stored.doubleSided;
    }
}

UnReSetLineValues::UnReSetLineValues(Editor2D* editor, const std::vector<Shape2D*>& targets,
                                     std::vector<ShapeLineValues> before, int level)
    : UnReFunctionCloth(editor)
    , shapes(targets)
    , nextValues(std::move(before))
    , syncLevel(level)
{
    refreshSelection = true;
    ktAssert(!shapes.empty() && shapes.front() && nextValues.size() == shapes.size(), kUndoFunctionsSource,
             __LINE__);
    for (Shape2D* shape : shapes)
        currentValues.push_back(shape ? CaptureLineValues(*shape) : ShapeLineValues());
}

void UnReSetLineValues::Undo(Editor2D*)
{
    for (size_t i = 0; i < shapes.size() && i < nextValues.size(); ++i)
        if (shapes[i])
            RestoreLineValues(*shapes[i], nextValues[i]);
    std::swap(nextValues, currentValues);
}

void UnReSetLineValues::Redo(Editor2D* editor)
{
    Undo(editor);
}

int UnReSetLineValues::PrepareSync()
{
    std::vector<Element*> elements(shapes.begin(), shapes.end());
    return RaiseLevelsForParameterChange(elements, syncLevel);
}

// ---- fabric assignment ----

UnReChangeFabric::UnReChangeFabric(Editor2D* editor, std::vector<Fabric*> oldList, std::vector<Fabric*> newList,
                                   std::vector<Pattern*> changed)
    : UnReFunctionCloth(editor)
    , oldFabrics(std::move(oldList))
    , newFabrics(std::move(newList))
    , pieces(std::move(changed))
{
    refreshSelection = true;
    for (Pattern* piece : pieces)
        if (piece)
            piece->UpdateTextureCoordinates(static_cast<void*>(nullptr));
    if (g_mainFrame) {
        g_mainFrame->RebuildFabricList();
        g_mainFrame->RefreshColorwayPanel();
    }
}

void UnReChangeFabric::Apply(const std::vector<Fabric*>& fabrics)
{
    for (size_t i = 0; i < pieces.size() && i < fabrics.size(); ++i) {
        if (!pieces[i] || !fabrics[i])
            continue;
        pieces[i]->SetFabric(fabrics[i]);
        pieces[i]->UpdateTextureCoordinates(static_cast<void*>(nullptr));
    }
    if (g_mainFrame)
        g_mainFrame->RebuildFabricList();
}

void UnReChangeFabric::Undo(Editor2D*)
{
    Apply(oldFabrics);
}

void UnReChangeFabric::Redo(Editor2D*)
{
    Apply(newFabrics);
}

// ---- textures ----

UnReChangeFaceMaterialTexture::UnReChangeFaceMaterialTexture(Editor2D*, std::vector<Material*> changed,
                                                             std::vector<Material*> sameImage,
                                                             std::vector<Texture*> previous,
                                                             std::vector<Texture*> made, int kind, int face)
    : materials(std::move(changed))
    , sameImageMaterials(std::move(sameImage))
    , oldTextures(std::move(previous))
    , newTextures(std::move(made))
    , textureKind(kind)
    , faceIndex(face)
{
}

UnReChangeFaceMaterialTexture::~UnReChangeFaceMaterialTexture()
{
    for (const auto* list : { &oldTextures, &newTextures })
        for (Texture* texture : *list)
            if (texture && texture->referCount > 0)
                texture->MinusRefer();
}

void UnReChangeFaceMaterialTexture::Apply(const std::vector<Texture*>& textures)
{
    for (size_t i = 0; i < materials.size() && i < textures.size(); ++i) {
        if (!materials[i])
            continue;
        if (textures[i])
            materials[i]->SetTexture(textures[i]);
        else
            materials[i]->RemoveTexture(textureKind);
    }
    if (g_mainFrame) {
        g_mainFrame->RebuildFabricList();
        g_mainFrame->RefreshColorwayList();
    }
}

void UnReChangeFaceMaterialTexture::Undo(Editor2D*)
{
    Apply(oldTextures);
}

void UnReChangeFaceMaterialTexture::Redo(Editor2D*)
{
    Apply(newTextures);
}

} // namespace Tessaly
