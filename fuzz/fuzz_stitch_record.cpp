// Stitch records (StitchProperty::ReadRecord) with their materials, normal maps and puckering bands
// (PuckeringProperty::ReadRecord), at every version gate.
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "PatternEditor/PuckeringProperty.h"
#include "PatternEditor/StitchProperty.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::ResetLibrary();
    StitchProperty stitch;
    stitch.stitchKind = QStringLiteral("Zigzag");
    stitch.SetNormalMapEnabled(true);
    Test::RecordFile out("");
    if (stitch.WriteRecord(out.file)) {
        const std::string bytes = out.Written();
        for (int version : { kGarmentFileVersion, 267, 227, 217, 212, 83 })
            Fuzz::WriteSeed(folder, QString("stitch-%1").arg(version), Fuzz::Versioned(version, bytes));
    }
    PuckeringProperty puckering;
    Test::RecordFile band("");
    if (puckering.WriteRecord(band.file))
        Fuzz::WriteSeed(folder, "puckering", Fuzz::Versioned(233, band.Written()));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const Fuzz::Input input = Fuzz::Split(data, size);
    {
        Test::RecordFile in(input.record);
        StitchProperty stitch;
        stitch.ReadRecord(in.file, Fuzz::garmentFolder, unsigned(input.version));
    }
    Test::RecordFile in(input.record);
    PuckeringProperty puckering;
    puckering.type = PuckeringProperty::kStitchEntryKind;
    puckering.ReadRecord(in.file, Fuzz::garmentFolder, unsigned(input.version));
}
