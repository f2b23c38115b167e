#include "Common/LengthUnit.h"

namespace Tessaly {

namespace {

float millimetresPerUnit(int unit)
{
    switch (unit) {
    case 0:
        return 1000.0f;
    case 1:
        return 304.8f;
    case 2:
        return 25.4f;
    case 3:
        return 10.0f;
    default:
        return 1.0f;
    }
}

} // namespace

float ConvertLength(float value, int fromUnit, int toUnit)
{
    return value * millimetresPerUnit(fromUnit) / millimetresPerUnit(toUnit);
}

void ConvertCentimetresToMillimetres(QList<float>& values)
{
    for (float& value : values)
        value = ConvertLength(value, 3, 4);
}

float MillimetresPerUnit(int unit)
{
    return millimetresPerUnit(unit);
}

float MillimetresToUnit(float millimetres, int unit)
{
    return millimetres / millimetresPerUnit(unit);
}

QString GetUnitName(int unit)
{
    switch (unit) {
    case 2:
        return QStringLiteral("in");
    case 3:
        return QStringLiteral("cm");
    case 4:
        return QStringLiteral("mm");
    default:
        return QString();
    }
}

} // namespace Tessaly
