#include "PatternEditor/UndoTransformFunctions.h"

#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/SeamLineStitchPlacement.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <set>

namespace Tessaly {

namespace {

constexpr int kPatternType = 15;

bool isPattern(const Shape2D* shape)
{
    return shape && shape->type == kPatternType;
}

void showFirstShape(Editor2D* editor, const std::vector<ShapePointLine>& records)
{
    if (!records.empty() && editor && editor->mainFrame)
        editor->mainFrame->ShowPropertiesOf(records.front().shape);
}

void dumpRecordCount(FILE* file, size_t count)
{
    if (file)
        std::fprintf(file, "- shapePointLineListSize: %d\n", int(count));
}

} // namespace

// ---- UnReTranslation ----

UnReTranslation::UnReTranslation(Editor2D* editor, const std::vector<ShapePointLine>& records)
    : UnReFunctionCloth(editor)
    , shapeRecords(records)
{
    showFirstShape(editor, shapeRecords);
}

void UnReTranslation::Undo(Editor2D*)
{
    for (ShapePointLine& record : shapeRecords)
        record.SwapPositions();

    // A piece moved as a whole keeps its stitches; an outline change needs them laid again.
    std::set<const Pattern*> reshaped;
    for (const ShapePointLine& record : shapeRecords)
        if (!record.wholeShape && isPattern(record.shape))
            reshaped.insert(static_cast<const Pattern*>(record.shape));
    Editor2D* patternEditor = TheLibrary().GetPatternEditor();
    if (reshaped.empty() || !patternEditor)
        return;
    std::vector<SeamLinePair*> pairs;
    for (SeamLinePair* pair : patternEditor->seamLinePairs) {
        if (!pair || std::find(pairs.begin(), pairs.end(), pair) != pairs.end())
            continue;
        const auto* first = dynamic_cast<const Pattern*>(pair->firstSeamLine.shape);
        const auto* second = dynamic_cast<const Pattern*>(pair->secondSeamLine.shape);
        if ((first && reshaped.count(first)) || (second && reshaped.count(second)))
            pairs.push_back(pair);
    }
    for (SeamLinePair* pair : pairs)
        RefreshSeamLineStitches(*pair);
}

void UnReTranslation::Redo(Editor2D* editor)
{
    Undo(editor);
}

int UnReTranslation::GetSyncLevel()
{
    int level = 0;
    for (const ShapePointLine& record : shapeRecords) {
        if (!record.wholeShape || !isPattern(record.shape))
            return 5;
        level = std::max(level, 1);
    }
    return level;
}

int UnReTranslation::PrepareSync()
{
    for (const ShapePointLine& record : shapeRecords)
        if (record.shape)
            record.shape->RaiseUpdateLevel(record.wholeShape && isPattern(record.shape) ? 1 : 5);
    return GetSyncLevel();
}

void UnReTranslation::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
}

// ---- UnReRotation ----

UnReRotation::UnReRotation(Editor2D* editor, const std::vector<ShapePointLine>& records)
    : UnReFunctionCloth(editor)
    , shapeRecords(records)
{
    showFirstShape(editor, shapeRecords);
}

void UnReRotation::Undo(Editor2D*)
{
    for (ShapePointLine& record : shapeRecords)
        record.SwapTransform(false);
}

void UnReRotation::Redo(Editor2D* editor)
{
    Undo(editor);
}

int UnReRotation::GetSyncLevel()
{
    int level = 0;
    for (const ShapePointLine& record : shapeRecords) {
        if (!isPattern(record.shape))
            return 5;
        level = std::max(level, 2);
    }
    return level;
}

int UnReRotation::PrepareSync()
{
    for (const ShapePointLine& record : shapeRecords)
        if (record.shape)
            record.shape->RaiseUpdateLevel(isPattern(record.shape) ? 2 : 5);
    return GetSyncLevel();
}

void UnReRotation::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
    dumpRecordCount(file, shapeRecords.size());
}

// ---- UnReScaling ----

UnReScaling::UnReScaling(Editor2D* editor, const std::vector<ShapePointLine>& records, int32_t materialIndexIn)
    : UnReFunctionCloth(editor)
    , shapeRecords(records)
    , materialIndex(materialIndexIn)
{
    showFirstShape(editor, shapeRecords);
}

void UnReScaling::Undo(Editor2D*)
{
    for (ShapePointLine& record : shapeRecords) {
        record.SwapTransform(false);
        if (record.shape)
            record.shape->UpdateGeometry(true);
    }
}

void UnReScaling::Redo(Editor2D* editor)
{
    Undo(editor);
}

int UnReScaling::GetSyncLevel()
{
    return 5;
}

int UnReScaling::PrepareSync()
{
    for (const ShapePointLine& record : shapeRecords)
        if (record.shape)
            record.shape->RaiseUpdateLevel(5);
    return GetSyncLevel();
}

void UnReScaling::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
    dumpRecordCount(file, shapeRecords.size());
}

// ---- UnReFlipNormal ----

UnReFlipNormal::UnReFlipNormal(Editor2D* editor, const std::vector<Pattern*>& flipped)
    : UnReFunctionCloth(editor)
    , patterns(flipped)
{ }

void UnReFlipNormal::Undo(Editor2D*)
{
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->FlipNormal();
}

void UnReFlipNormal::Redo(Editor2D* editor)
{
    Undo(editor);
}

int UnReFlipNormal::GetSyncLevel()
{
    return 5;
}

int UnReFlipNormal::PrepareSync()
{
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->RaiseUpdateLevel(5);
    return GetSyncLevel();
}

} // namespace Tessaly
