// Garment pattern records (Pattern::Load), binary and text, of every version.
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "PatternEditor/OldPatternRecords.h"
#include "PatternEditor/Pattern.h"

#include <memory>
#include <vector>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::ResetLibrary();
    Pattern piece(std::vector<Vector2> { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    piece.name = QStringLiteral("Front");
    Test::RecordFile out("");
    if (piece.Save(out.file))
        Fuzz::WriteSeed(folder, "current", Fuzz::Versioned(kGarmentFileVersion, out.Written()));
    for (int version : { 50, 57, 91, 150, 201, 202, 243 })
        Fuzz::WriteSeed(folder, QString("binary-%1").arg(version),
                        Fuzz::Versioned(version, Test::OldBinaryPattern(Test::TurnedPiece(version, {}))));
    for (int version : { 30, 47, 49 })
        Fuzz::WriteSeed(folder, QString("text-%1").arg(version),
                        Fuzz::Versioned(version, Test::OldTextPattern(Test::TurnedPiece(version, {}))));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    Fuzz::ResetLibrary();
    Test::RecordFile in(input.record);
    std::vector<Fabric*> fabrics;
    auto piece = std::make_unique<Pattern>();
    piece->Load(in.file, input.version, Fuzz::garmentFolder + "shirt.pac", 0, false, fabrics, 0, 0, 0, 0, false);
}
