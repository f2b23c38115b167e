#pragma once
// One parameter of several objects as one undoable step. The creator has already applied the new
// value; the command reads the values after the change back itself, so undo and redo alternate
// between the two recorded sets whatever the setter made of the value.

#include "Common/KTMessage.h"
#include "Ingredient/Element.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/UndoFunctions.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tessaly {


// Raises the pending update level of what a parameter change on these objects touches: a shape's
// pattern, and a plain internal shape itself. Returns the level.
int RaiseLevelsForParameterChange(const std::vector<Element*>& objects, int level);
// The top-stitch refresh after undo or redo when the first object is a stitch-style element.
void RefreshStylesAfterParameterChange(Editor2D* editor, Element* first);

template<typename X, typename T> class UnReSetParameter : public UnReFunctionCloth
{
public:
    using Getter = std::function<T(X*)>;
    using Setter = std::function<void(X*, const T&)>;

    UnReSetParameter(Editor2D* editor, const std::vector<X*>& targets, const std::vector<T>& oldValues, Getter get,
                     Setter set, int level)
        : UnReFunctionCloth(editor)
        , getter(std::move(get))
        , setter(std::move(set))
        , objects(targets)
        , nextValues(oldValues)
        , syncLevel(level)
    {
        refreshSelection = true;
        ktAssert(!objects.empty() && objects.front(), kUndoFunctionsSource, __LINE__);
        for (X* object : objects)
            currentValues.push_back(object ? getter(object) : T());
    }

    void Undo(Editor2D* editor) override
    {
        if (objects.empty() || !objects.front()) {
            ktAssert(false, kUndoFunctionsSource, __LINE__);
            return;
        }
        for (size_t i = 0; i < objects.size() && i < nextValues.size(); ++i)
            if (objects[i])
                setter(objects[i], nextValues[i]);
        std::swap(nextValues, currentValues);
        RefreshStylesAfterParameterChange(editor, Base(objects.front()));
    }
    void Redo(Editor2D* editor) override { Undo(editor); }
    int GetSyncLevel() override { return syncLevel; }
    int PrepareSync() override
    {
        ktAssert(!objects.empty() && objects.front(), kUndoFunctionsSource, __LINE__);
        if (objects.empty() || !objects.front() || syncLevel == 0)
            return syncLevel;
        std::vector<Element*> elements;
        for (X* object : objects)
            elements.push_back(Base(object));
        return RaiseLevelsForParameterChange(elements, syncLevel);
    }
    void DumpDebug(FILE* file) override { UnReFunction::DumpDebug(file); }

    Getter getter;
    Setter setter;
    std::vector<X*> objects;
    std::vector<T> nextValues;
    std::vector<T> currentValues;
    int syncLevel = 0;

private:
    static Element* Base(X* object)
    {
        if constexpr (std::is_base_of_v<Element, X>)
            return object;
        else
            return nullptr;
    }
};

} // namespace Tessaly

namespace Tessaly {

class Fabric;
class Pattern;
class Shape2D;

// The raw per-line values the pattern page edits, kept by line index.
struct LinePageValues
{
    bool elastic = false;
    float elasticRatio = 1.0f;
    float elasticStrength = 0.0f;
    bool seamTaping = false;
    float tapingWidth = 0.0f;
    bool curved = false;
    int32_t curvature = 0;
    int32_t doubleSided = 0;
};

// Every outline line of a shape: (line index, raw values).
using ShapeLineValues = std::vector<std::pair<int32_t, LinePageValues>>;
ShapeLineValues CaptureLineValues(const Shape2D& shape);
void RestoreLineValues(Shape2D& shape, const ShapeLineValues& values);

// A change of per-line values on several shapes and their twins. It keeps the lines' raw values by
// index, so undo gives every line its own value back whatever is selected by then.
class UnReSetLineValues : public UnReFunctionCloth
{
public:
    // before holds one capture per shape, taken before the change; the shapes hold the new values.
    UnReSetLineValues(Editor2D* editor, const std::vector<Shape2D*>& shapes, std::vector<ShapeLineValues> before,
                      int level);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return syncLevel; }
    int PrepareSync() override;

    std::vector<Shape2D*> shapes;
    std::vector<ShapeLineValues> nextValues;
    std::vector<ShapeLineValues> currentValues;
    int syncLevel = 0;
};

// New fabrics of pattern pieces, one entry per changed piece; undo gives each its old fabric.
class UnReChangeFabric : public UnReFunctionCloth
{
public:
    UnReChangeFabric(Editor2D* editor, std::vector<Fabric*> oldFabrics, std::vector<Fabric*> newFabrics,
                     std::vector<Pattern*> pieces);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;

    std::vector<Fabric*> oldFabrics;
    std::vector<Fabric*> newFabrics;
    std::vector<Pattern*> pieces;

private:
    void Apply(const std::vector<Fabric*>& fabrics);
};

class Material;
class Texture;

// New textures of one kind on several materials; undo puts each material's old texture back (or
// removes the kind where there was none). Holds one reference to every texture it names.
class UnReChangeFaceMaterialTexture : public UnReFunction
{
public:
    UnReChangeFaceMaterialTexture(Editor2D* editor, std::vector<Material*> materials,
                                  std::vector<Material*> sameImageMaterials, std::vector<Texture*> oldTextures,
                                  std::vector<Texture*> newTextures, int textureKind, int faceIndex);
    ~UnReChangeFaceMaterialTexture() override;

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;

    std::vector<Material*> materials;
    std::vector<Material*> sameImageMaterials;
    std::vector<Texture*> oldTextures;
    std::vector<Texture*> newTextures;
    int textureKind = 0;
    int faceIndex = 0;

private:
    void Apply(const std::vector<Texture*>& textures);
};

} // namespace Tessaly
