// Seam-allowance records (SeamAllowanceProperty::ReadRecord) at every version gate.
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "PatternEditor/SeamAllowanceProperty.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::ResetLibrary();
    SeamAllowanceProperty allowance;
    Test::RecordFile out("");
    if (allowance.WriteRecord(out.file)) {
        Fuzz::WriteSeed(folder, "current", Fuzz::Versioned(kGarmentFileVersion, out.Written()));
        Fuzz::WriteSeed(folder, "v235", Fuzz::Versioned(235, out.Written()));
    }
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const Fuzz::Input input = Fuzz::Split(data, size);
    Test::RecordFile in(input.record);
    SeamAllowanceProperty allowance;
    allowance.ReadRecord(in.file, Fuzz::garmentFolder, unsigned(input.version));
}
