// Multi-stitch records (MultiStitchProperty::ReadRecord) and the top-stitch style records around
// them (TopStitchStyleProperty::ReadStyleRecord, with the seam allowance of old versions).
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/SeamAllowanceProperty.h"
#include "PatternEditor/StitchProperty.h"
#include "PatternEditor/TopStitchStyleProperty.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::ResetLibrary();
    MultiStitchProperty set;
    set.stitches[0]->isUsed = true;
    Test::RecordFile out("");
    if (set.WriteRecord(out.file))
        Fuzz::WriteSeed(folder, "set", Fuzz::Versioned(kGarmentFileVersion, out.Written()));
    TopStitchStyleProperty style;
    SeamAllowanceProperty allowance;
    Test::RecordFile styleOut("");
    if (style.WriteStyleRecord(styleOut.file) && allowance.WriteRecord(styleOut.file))
        Fuzz::WriteSeed(folder, "style-261", Fuzz::Versioned(261, styleOut.Written()));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const Fuzz::Input input = Fuzz::Split(data, size);
    {
        Test::RecordFile in(input.record);
        MultiStitchProperty set;
        set.ReadRecord(in.file, Fuzz::garmentFolder, unsigned(input.version));
    }
    Test::RecordFile in(input.record);
    TopStitchStyleProperty style;
    style.ReadStyleRecord(in.file, Fuzz::garmentFolder, unsigned(input.version));
}
