// Fabric records inside garment streams (Fabric::ReadFromStream) and the stitches' per-colourway
// material lists (Material2DList::ReadFromStream), gated by the stream version.
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Material2D.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& seeds)
{
    Fuzz::ResetLibrary();
    Fabric fabric;
    fabric.SetSeparateFace(true, 1);
    Test::RecordFile out("");
    if (fabric.WriteToStream(out.file))
        Fuzz::WriteSeed(seeds, "fabric", Fuzz::Versioned(kGarmentFileVersion, out.Written()));
    Material2DList list;
    Test::RecordFile listOut("");
    if (list.WriteToStream(listOut.file))
        Fuzz::WriteSeed(seeds, "list", Fuzz::Versioned(kGarmentFileVersion, listOut.Written()));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    Fuzz::ResetLibrary();
    {
        Test::RecordFile in(input.record);
        Fabric fabric;
        fabric.ReadFromStream(in.file, Fuzz::garmentFolder, unsigned(input.version));
    }
    {
        Test::RecordFile in(input.record);
        Material2DList list;
        list.ReadFromStream(in.file, Fuzz::garmentFolder, unsigned(input.version));
    }
}
