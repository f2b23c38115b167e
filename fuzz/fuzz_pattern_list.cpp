// Pattern-list records (PatternList::Load): sizes, pieces of every kind and their twins.
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/OldPatternRecords.h"
#include "PatternEditor/Pattern.h"

#include <vector>

using namespace Tessaly;

namespace {

// The editor's pieces go before the Library that their fabrics belong to.
void clearEditor(PatternEditor& editor)
{
    for (Pattern* piece : editor.patterns)
        if (piece)
            piece->DetachFromParent();
    editor.patterns.clear();
}

} // namespace

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::ResetLibrary();
    PatternEditor editor;
    for (const char* name : { "Front", "Back" }) {
        auto* piece = new Pattern(std::vector<Vector2> { { 0, 0 }, { 80, 0 }, { 80, 40 }, { 0, 40 } });
        piece->name = QString::fromLatin1(name);
        editor.patterns.AddPattern(piece, &editor);
    }
    Test::RecordFile out("");
    if (editor.patterns.Save(out.file))
        Fuzz::WriteSeed(folder, "current", Fuzz::Versioned(kGarmentFileVersion, out.Written()));
    clearEditor(editor);
    // The list record of an old text garment: a count and the pieces.
    for (int version : { 47, 49 }) {
        const std::string text = "PatternCount: 1\nPattern[0]\n" + Test::OldTextPattern(Test::TurnedPiece(version, {}));
        Fuzz::WriteSeed(folder, QString("text-%1").arg(version), Fuzz::Versioned(version, text));
    }
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    Fuzz::ResetLibrary();
    Test::RecordFile in(input.record);
    std::vector<Fabric*> fabrics;
    PatternEditor editor;
    editor.patterns.Load(in.file, input.version, &editor, Fuzz::garmentFolder + "coat.pac", 0, 0, false, fabrics, 0, 0,
                         0, false);
    clearEditor(editor);
}
