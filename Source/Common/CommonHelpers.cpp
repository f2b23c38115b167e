#include "Common/CommonHelpers.h"

#include "Common/AppInfo.h"

#include <QSettings>

#include <cmath>

namespace Tessaly {

bool IsGizmoDivided()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    settings.beginGroup(QStringLiteral("Etc"));
    return settings.value(QStringLiteral("GizmoType")).toString() == QLatin1String("Divided");
}

namespace {

struct LengthUnit
{
    float millimetresPerUnit;
    const char* label;
};

LengthUnit unitOf(unsigned unit)
{
    switch (unit) {
    case 0:
        return { 1000.0f, "" };
    case 1:
        return { 304.8f, "" };
    case 2:
        return { 25.4f, "in" };
    case 3:
        return { 10.0f, "cm" };
    case 4:
        return { 1.0f, "mm" };
    default:
        return { 1.0f, "" };
    }
}

} // namespace

float MillimetresToUnit(float millimetres, unsigned unit)
{
    return millimetres / unitOf(unit).millimetresPerUnit;
}

float UnitToMillimetres(float length, unsigned unit)
{
    return length * unitOf(unit).millimetresPerUnit;
}

QString GetUnitName(unsigned unit)
{
    return QString::fromLatin1(unitOf(unit).label);
}

namespace {
// Into [0, 360); fmod keeps huge inputs from looping.
float wrapDegrees(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f)
        angle += 360.0f;
    return angle >= 360.0f ? 0.0f : angle;
}
} // namespace

float AngleDifferenceDegrees(float a, float b)
{
    a = wrapDegrees(a);
    b = wrapDegrees(b);
    const float d = a - b;
    if (d > 180.0f)
        return 360.0f - d;
    if (d >= 0.0f)
        return d;
    if (d >= -180.0f)
        return b - a;
    return d + 360.0f;
}

} // namespace Tessaly
