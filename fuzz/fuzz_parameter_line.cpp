// The parameter line of the cloth solver settings (DeforTessalProperty::Scan).
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "Solver/DeforTessalProperty.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    const DeforTessalProperty property;
    Test::RecordFile out("");
    if (property.Print(out.file) < 0)
        return;
    const std::string line = out.Written();
    for (int version : { 40, 100, 200, kGarmentFileVersion })
        Fuzz::WriteSeed(folder, QString("line-%1").arg(version), Fuzz::Versioned(version, line));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    Test::RecordFile in(input.record);
    DeforTessalProperty property;
    property.Scan(in.file, unsigned(input.version));
}
