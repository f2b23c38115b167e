#pragma once
// Undo of the geometric edits of pattern pieces: moving shapes or their points, rotating, scaling
// and turning pieces over. Each exchanges the recorded state with the live one, so Redo is Undo.

#include "PatternEditor/UndoFunctions.h"
#include "PatternEditor/UndoRecords.h"

#include <vector>

namespace Tessaly {

class Pattern;

class UnReTranslation : public UnReFunctionCloth
{
public:
    UnReTranslation(Editor2D* editor, const std::vector<ShapePointLine>& records);

    // Exchanges the positions, then rebuilds the stitches of the sewing pairs on partly moved pieces.
    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    // 0 without records, 1 when only whole pieces moved, else 5.
    int GetSyncLevel() override;
    int PrepareSync() override;
    void DumpDebug(FILE* file) override;

    std::vector<ShapePointLine> shapeRecords;
};

class UnReRotation : public UnReFunctionCloth
{
public:
    UnReRotation(Editor2D* editor, const std::vector<ShapePointLine>& records);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    // 0 without records, 2 when only pieces turned, else 5.
    int GetSyncLevel() override;
    int PrepareSync() override;
    void DumpDebug(FILE* file) override;

    std::vector<ShapePointLine> shapeRecords;
};

class UnReScaling : public UnReFunctionCloth
{
public:
    UnReScaling(Editor2D* editor, const std::vector<ShapePointLine>& records, int32_t materialIndex);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override;
    int PrepareSync() override;
    void DumpDebug(FILE* file) override;

    std::vector<ShapePointLine> shapeRecords;
    int32_t materialIndex = 0;
};

class UnReFlipNormal : public UnReFunctionCloth
{
public:
    UnReFlipNormal(Editor2D* editor, const std::vector<Pattern*>& flipped);

    // Flips every piece again.
    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override;
    int PrepareSync() override;

    std::vector<Pattern*> patterns;
};

} // namespace Tessaly
