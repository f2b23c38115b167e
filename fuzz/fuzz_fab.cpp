// ".fab" files (Fabric::LoadFromFile): a version and the fabric record of that version.
#include "FuzzSupport.h"

#include "Common/BinaryFile.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"

#include <QFile>

using namespace Tessaly;

namespace {

std::string fabBytes(Fabric& fabric)
{
    Test::RecordFile out("");
    if (!WriteI32(out.file, Fabric::fabFileVersion) || !fabric.WriteToStream(out.file))
        return {};
    return out.Written();
}

} // namespace

void Fuzz::WriteSeeds(const QString& seeds)
{
    Fuzz::ResetLibrary();
    Fabric plain;
    Fuzz::WriteSeed(seeds, "plain", fabBytes(plain));
    Fabric faces;
    faces.SetSeparateFace(true, 1);
    faces.SetSeparateFace(true, 2);
    faces.physicalProperty.thickness = 1.5f;
    Fuzz::WriteSeed(seeds, "faces", fabBytes(faces));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const QString path = Fuzz::WriteScratchFile("In.fab", std::string(reinterpret_cast<const char*>(data), size));
    Fabric fabric;
    fabric.LoadFromFile(path);
    Fabric physical;
    physical.LoadFromFile(path, QString(), true);
}
