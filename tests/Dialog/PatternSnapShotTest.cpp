#include "Dialog/PatternSnapShot.h"

#include "Common/AppInfo.h"
#include "Support/FakeCaptureWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

using namespace Tessaly;

namespace {

QSettings SnapshotSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("pattern snapshot"));
}

class PatternSnapShotTest : public ::testing::Test
{
protected:
    void SetUp() override { SnapshotSettings().clear(); }
    void TearDown() override { SnapshotSettings().clear(); }
    Tessaly::Test::FakeCaptureWindow window{ 800, 600 };
};

} // namespace

TEST_F(PatternSnapShotTest, OpensWithA4PortraitAndSavesAtFivePixelsPerMillimetre)
{
    PatternSnapShot dialog(&window);
    EXPECT_EQ(window.paperWidth, 210.0f);
    EXPECT_EQ(window.paperHeight, 297.0f);
    EXPECT_EQ(dialog.ppi_spinbox->value(), 127);
    dialog.okButton->click();
    EXPECT_FLOAT_EQ(window.savedPixelsPerMillimetre, 5.0f);
    EXPECT_EQ(window.leaves, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(SnapshotSettings().value(QStringLiteral("Resolution")).toInt(), 127);
}

TEST_F(PatternSnapShotTest, OrientationAndWideFormats)
{
    PatternSnapShot dialog(&window);
    dialog.SizeComB->setCurrentIndex(1);
    dialog.directionComboBox->setCurrentIndex(1);
    EXPECT_EQ(window.paperWidth, 420.0f);
    EXPECT_EQ(window.paperHeight, 297.0f);
    dialog.SizeComB->setCurrentIndex(8);
    EXPECT_FALSE(dialog.directionComboBox->isEnabled());
    EXPECT_EQ(window.paperHeight, 0.0f);
    EXPECT_TRUE(window.paperNoFrame);
    dialog.directionComboBox->setCurrentIndex(0);
    EXPECT_EQ(window.paperWidth, 914.4f);
    dialog.SizeComB->setCurrentIndex(0);
    EXPECT_TRUE(dialog.directionComboBox->isEnabled());
    EXPECT_EQ(window.paperWidth, 210.0f);
}

TEST_F(PatternSnapShotTest, ACancelledFileDialogKeepsTheDialogAndWritesNothing)
{
    window.snapshotAnswer = false;
    PatternSnapShot dialog(&window);
    dialog.show();
    dialog.okButton->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(SnapshotSettings().contains(QStringLiteral("Preset")));
    dialog.cancelButton->click();
    EXPECT_EQ(window.leaves, 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PatternSnapShotTest, ResetReturnsToTheDefaultsWithoutWriting)
{
    PatternSnapShot dialog(&window);
    dialog.SizeComB->setCurrentIndex(6);
    dialog.directionComboBox->setCurrentIndex(1);
    dialog.ppi_spinbox->setValue(300);
    dialog.FabricImageCheckbox->setChecked(true);
    dialog.resetButton->click();
    EXPECT_EQ(dialog.SizeComB->currentIndex(), 0);
    EXPECT_EQ(dialog.ppi_spinbox->value(), 127);
    EXPECT_FALSE(dialog.FabricImageCheckbox->isChecked());
    EXPECT_EQ(window.paperWidth, 210.0f);
    EXPECT_EQ(window.refits, 1);
    EXPECT_FALSE(SnapshotSettings().contains(QStringLiteral("Preset")));
}
