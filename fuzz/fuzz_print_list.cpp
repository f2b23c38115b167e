// Print lists (PrintTextureList::Read): prints and buttonholes of a pattern.
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"

#include <vector>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& seeds)
{
    Fuzz::ResetLibrary();
    Pattern owner;
    PrintTextureList list(true);
    list.push_back(new PrintTexture(&owner, 40.0f, 20.0f, { 5, 5 }, true, false));
    list.push_back(new PrintTexture(nullptr, 10.0f, 2.0f, {}, true, true));
    Test::RecordFile out("");
    if (list.WriteBinary(out.file))
        Fuzz::WriteSeed(seeds, "current", Fuzz::Versioned(kGarmentFileVersion, out.Written()));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    Fuzz::ResetLibrary();
    Test::RecordFile in(input.record);
    Pattern owner;
    PrintTextureList list(true);
    list.Read(in.file, unsigned(input.version), &owner, 0, Fuzz::garmentFolder, false, {}, 0, 0, 0);
}
