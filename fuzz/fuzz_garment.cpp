// Garment files (LoadGarmentFile): a cloth file, plain, gzip or zip, opened into a pattern editor.
#include "FuzzSupport.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/LengthPrefixedString.h"
#include "GuiBase/ClothFileInfo.h"
#include "Ingredient/GarmentLoading.h"
#include "Ingredient/Library.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/GarmentDescription.h"

using namespace Tessaly;

namespace {

// An empty garment of the current version as the writer lays it out.
std::string emptyGarment()
{
    Test::RecordFile out("");
    FILE* f = out.file;
    ClothFileInfo record;
    GarmentDescription description;
    const bool ok = WriteI32(f, kGarmentFileVersion) && WriteI32(f, 3)
        && WriteLengthPrefixedString(f, QStringLiteral("Default")) && WriteI32(f, 1) && record.Write(f)
        && description.Write(f) && WriteI32(f, 1) && WriteI32(f, 0) && WriteI32(f, 0) && WriteI32(f, 0)
        && WriteI32(f, 0) && WriteI32(f, 0) && WriteI32(f, 0) && WriteI32(f, 0) && WriteI32(f, 0)
        && WriteI32(f, 0) && WriteI32(f, 0) && WriteI32(f, 0) && WriteI32(f, 0);
    return ok ? out.Written() : std::string();
}

} // namespace

void Fuzz::WriteSeeds(const QString& seeds)
{
    Fuzz::ResetLibrary();
    Fuzz::WriteSeed(seeds, "empty", emptyGarment());
    std::string old(4, '\0');
    old[0] = 40;
    Fuzz::WriteSeed(seeds, "old", old + "PatternCount: 0\nSeamLinePairCount 0\nDeforTessal\n");
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const QString path = Fuzz::WriteScratchFile("In.pac", std::string(reinterpret_cast<const char*>(data), size));
    PatternEditor editor;
    Transformer3D root;
    Transformer3D cloth;
    GarmentLoadRequest request;
    request.path = path;
    request.editor = &editor;
    request.passThrough = false;
    LoadGarmentFile(request, GarmentScene { &root, &cloth });
    if (ClothController* loaded = TheLibrary().currentClothController)
        TheLibrary().RemoveClothController(loaded);
}
