#include "Common/CommonHelpers.h"

#include "Common/AppInfo.h"
#include "Common/DXFLoadOptions.h"

#include <gtest/gtest.h>

#include <QSettings>

using namespace Tessaly;

namespace {

TEST(CommonHelpersTest, AngleDifferenceIsTheSmallerWayRound)
{
    const float cases[][3] = { { 350, 10, 20 }, { 10, 350, 20 }, { 720, 0, 0 },  { -90, 90, 180 },
                               { 0, 180, 180 }, { 45, 30, 15 },  { 30, 45, 15 }, { -720.5f, 0, 0.5f } };
    for (const auto& c : cases)
        EXPECT_NEAR(AngleDifferenceDegrees(c[0], c[1]), c[2], 1e-3f) << c[0] << " " << c[1];
}

TEST(CommonHelpersTest, LengthsConvertIntoTheGivenUnit)
{
    struct UnitCase
    {
        unsigned unit;
        float millimetres;
        float expected;
        const char* label;
    };
    const UnitCase cases[] = { { 4, 25.4f, 25.4f, "mm" }, { 3, 25.4f, 2.54f, "cm" }, { 2, 25.4f, 1.0f, "in" },
                               { 1, 304.8f, 1.0f, "" },   { 0, 1000.0f, 1.0f, "" },  { 9, 7.0f, 7.0f, "" } };
    for (const UnitCase& c : cases) {
        EXPECT_FLOAT_EQ(MillimetresToUnit(c.millimetres, c.unit), c.expected) << c.unit;
        EXPECT_FLOAT_EQ(UnitToMillimetres(c.expected, c.unit), c.millimetres) << c.unit;
        EXPECT_EQ(GetUnitName(c.unit), QLatin1String(c.label)) << c.unit;
    }
}

TEST(CommonHelpersTest, GizmoIsDividedOnlyWhenThePreferenceSaysSo)
{
    AppInfo::Instance().InitializeForCurrentProcess();
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    settings.remove(QStringLiteral("Etc/GizmoType"));
    EXPECT_FALSE(IsGizmoDivided());
    settings.setValue(QStringLiteral("Etc/GizmoType"), QStringLiteral("Divided"));
    settings.sync();
    EXPECT_TRUE(IsGizmoDivided());
    settings.setValue(QStringLiteral("Etc/GizmoType"), QStringLiteral("divided"));
    settings.sync();
    EXPECT_FALSE(IsGizmoDivided());
}

TEST(CommonHelpersTest, UnfilledLoadOptionsAskForAGarmentFileAtFullScale)
{
    const DXFLoadOptions options;
    EXPECT_EQ(options.kind, 0);
    EXPECT_EQ(options.scale, 1.0f);
    EXPECT_TRUE(options.path.isEmpty());
    EXPECT_FALSE(options.addToGarment);
}

} // namespace
