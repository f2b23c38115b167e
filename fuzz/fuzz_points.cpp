// Point lists (PointList::Read) and single point records (Point::ReadBinary).
#include "FuzzSupport.h"

#include "Common/GarmentFileVersion.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/PointList.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    PointList list(true);
    list.push_back(new Point({ 1, 2 }, false, 0));
    list.push_back(new Point({ 3, 4 }, false, 0, { { 3, 4 }, { 5, 6 } }));
    Test::RecordFile out("");
    if (list.WriteBinary(out.file)) {
        const std::string bytes = out.Written();
        Fuzz::WriteSeed(folder, "current", Fuzz::Versioned(kGarmentFileVersion, bytes));
        Fuzz::WriteSeed(folder, "binary-50", Fuzz::Versioned(50, bytes));
    }
    Fuzz::WriteSeed(folder, "text-49", Fuzz::Versioned(49, "PointCount: 2\n1 2\n3 4\n"));
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const Fuzz::Input input = Fuzz::Split(data, size);
    {
        Test::RecordFile in(input.record);
        PointList list(true);
        list.Read(in.file, unsigned(input.version), nullptr);
    }
    Test::RecordFile in(input.record);
    Point point;
    point.ReadBinary(in.file, unsigned(input.version), nullptr);
}
