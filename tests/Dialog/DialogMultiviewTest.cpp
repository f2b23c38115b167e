#include "Dialog/DialogMultiview.h"

#include "Support/FakeCaptureWindow.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "KTWidget/KTCustomDoubleSpinBox.h"

using namespace Tessaly;

namespace {

class DialogMultiviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MultiviewSettings().clear();
        dialog = std::make_unique<DialogMultiview>(&window);
        window.compose = [this](QImage& target, const QString& file, bool colourway) {
            dialog->ComposeViews(target, file, colourway);
        };
    }
    void TearDown() override
    {
        dialog.reset();
        MultiviewSettings().clear();
    }
    void SetResolution(int ppi)
    {
        dialog->ppi_spinbox->setValue(ppi);
        emit dialog->ppi_spinbox->editingFinished();
    }
    // Opens the dialog as the multiview command does.
    void OpenMultiview(const QString& output, bool landscape = false)
    {
        dialog->SetMode(DialogMultiview::kMultiview);
        if (landscape)
            MultiviewSettings().setValue(QStringLiteral("garment_window_size/size_direction"), 1);
        dialog->windowWidth = window.view.GetWidth();
        dialog->windowHeight = window.view.GetHeight();
        dialog->LoadSettings();
        dialog->RebuildPreviews(false, true);
        dialog->ApplyStoredPreset();
        dialog->SetOutputFileName(output);
    }

    Tessaly::Test::MessageSpy spy;
    Tessaly::Test::FakeCaptureWindow window{ 800, 600 };
    std::unique_ptr<DialogMultiview> dialog;
};

} // namespace

TEST_F(DialogMultiviewTest, OpensAtTheWindowSizeWithFourHorizontalViews)
{
    OpenMultiview(QStringLiteral("/tmp/unused.png"));
    EXPECT_EQ(dialog->SizeComB->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(dialog->unit_combo->currentText(), QStringLiteral("Pixels"));
    EXPECT_EQ(dialog->ppi_spinbox->value(), 72);
    EXPECT_EQ(dialog->viewCount, 4);
    EXPECT_EQ(dialog->layoutComboBox->currentText(), QStringLiteral("Horizontal"));
    // Portrait stands the window's 800 x 600 upright.
    EXPECT_EQ(dialog->pixelWidth, 600.0);
    EXPECT_EQ(dialog->pixelHeight, 800.0);
    EXPECT_EQ(dialog->previewList->columns, 4);
    EXPECT_EQ(dialog->previewList->rows, 1);
    const auto items = dialog->previewList->GetItems();
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[size_t(i)]->cameraPosition, i);
    // Every thumbnail is 100 pixels wide with the output's shape.
    EXPECT_EQ(items[0]->previewHeight, 133.0);
}

TEST_F(DialogMultiviewTest, PaperPresetsFrameTheOutputAtTheResolution)
{
    dialog->SizeComB->setCurrentIndex(0);
    EXPECT_EQ(dialog->WidthDoubleSpinBox->value(), 210.0);
    EXPECT_EQ(dialog->HeightDoubleSpinBox->value(), 297.0);
    EXPECT_EQ(dialog->pixelLabel_width->text(), QStringLiteral("Millimeters"));
    EXPECT_NEAR(dialog->pixelWidth, 595.2756, 1e-3);
    EXPECT_NEAR(dialog->pixelHeight, 841.8898, 1e-3);
    EXPECT_TRUE(window.frameOn);
    EXPECT_EQ(window.frameWidth, 595);
    EXPECT_EQ(window.frameHeight, 841);

    dialog->SizeComB->setCurrentIndex(4);
    SetResolution(300);
    EXPECT_DOUBLE_EQ(dialog->pixelWidth, 2550.0);
    EXPECT_DOUBLE_EQ(dialog->pixelHeight, 3300.0);
    EXPECT_EQ(window.frameWidth, 2550);
    EXPECT_EQ(window.frameHeight, 3300);
    dialog->directionComboBox->setCurrentIndex(1);
    EXPECT_EQ(dialog->WidthDoubleSpinBox->value(), 11.0);
    EXPECT_EQ(dialog->HeightDoubleSpinBox->value(), 8.5);

    // Millimetres to inches keeps the pixel size up to the rounding of the fields.
    dialog->directionComboBox->setCurrentIndex(0);
    dialog->SizeComB->setCurrentIndex(0);
    SetResolution(72);
    dialog->unit_combo->setCurrentIndex(1);
    EXPECT_EQ(dialog->WidthDoubleSpinBox->value(), 8.27);
    EXPECT_EQ(dialog->HeightDoubleSpinBox->value(), 11.69);
}

TEST_F(DialogMultiviewTest, AnOversizedImageIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    OpenMultiview(dir.filePath(QStringLiteral("look.png")));
    dialog->SizeComB->setCurrentIndex(1);
    SetResolution(1000);
    EXPECT_NEAR(dialog->pixelWidth, 11692.9, 0.1);
    EXPECT_NEAR(dialog->pixelHeight, 16535.4, 0.1);
    spy.clear();
    dialog->okButton->click();
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text,
              QStringLiteral("Please adjust the width value below381millimeters, or modify the resolution below 914 ppi"));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(MultiviewSettings().contains(QStringLiteral("garment_window_size/size_preset")));
}

TEST_F(DialogMultiviewTest, AWidthBelowTenPixelsIsRefused)
{
    dialog->SizeComB->setCurrentIndex(0);
    SetResolution(20);
    spy.clear();
    dialog->WidthDoubleSpinBox->setValue(10.0);
    emit dialog->WidthDoubleSpinBox->editingFinished();
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Insert a value higher than 10."));
    EXPECT_EQ(dialog->WidthDoubleSpinBox->value(), 210.0);
}

TEST_F(DialogMultiviewTest, ZeroPpiWithAPhysicalUnitIsRefused)
{
    QTemporaryDir dir;
    OpenMultiview(dir.filePath(QStringLiteral("look.png")));
    dialog->SizeComB->setCurrentIndex(0);
    SetResolution(0);
    spy.clear();
    dialog->okButton->click();
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_TRUE(spy.messages()[0].text.contains(QStringLiteral("resolution")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DialogMultiviewTest, FourViewsSideBySideWithSeparateImages)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("look.png"));
    // A view file already there is kept and the view takes the next free name.
    QImage existing(4, 4, QImage::Format_RGB32);
    existing.fill(Qt::green);
    ASSERT_TRUE(existing.save(dir.filePath(QStringLiteral("look_01.png"))));
    OpenMultiview(output, true);
    dialog->FileCheckBox->setChecked(true);
    dialog->okButton->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const QImage composed(output);
    ASSERT_FALSE(composed.isNull());
    EXPECT_EQ(composed.size(), QSize(3200, 600));
    EXPECT_EQ(composed.dotsPerMeterX(), 2834);
    EXPECT_EQ(composed.dotsPerMeterY(), 2834);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("look_01.png"))).size(), QSize(4, 4));
    const QStringList files{ "look_01_(1).png", "look_02.png", "look_03.png", "look_04.png" };
    QList<QRgb> colours;
    for (int i = 0; i < 4; ++i) {
        const QImage view(dir.filePath(files[i]));
        ASSERT_EQ(view.size(), QSize(800, 600)) << files[i].toStdString();
        EXPECT_EQ(composed.pixel(i * 800 + 400, 300), view.pixel(400, 300)) << i;
        colours << view.pixel(400, 300);
    }
    // Front, right, left and back are four different cameras.
    EXPECT_EQ(QSet<QRgb>(colours.begin(), colours.end()).size(), 4);
    // The view positions and matrices are remembered for the next opening.
    EXPECT_EQ(MultiviewSettings().value(QStringLiteral("items/item_1/camera_position")).toInt(), 1);
    EXPECT_EQ(MultiviewSettings().value(QStringLiteral("items/item_0/matrix")).toStringList().size(), 16);
    EXPECT_FALSE(window.frameOn);
}

TEST_F(DialogMultiviewTest, WithoutSeparateImagesOnlyTheComposedImageRemains)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("my.look.png"));
    OpenMultiview(output);
    dialog->okButton->click();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("my.look.png") });
}

TEST_F(DialogMultiviewTest, LayoutChoicesFollowTheViewCount)
{
    OpenMultiview(QStringLiteral("/tmp/unused.png"));
    dialog->layoutComboBox->setCurrentIndex(2);
    EXPECT_EQ(dialog->layoutKind, 2);
    dialog->viewCountComboBox->setCurrentIndex(3);
    EXPECT_EQ(dialog->layoutKind, 0);
    EXPECT_EQ(dialog->layoutComboBox->count(), 4);
    dialog->layoutComboBox->setCurrentIndex(2);
    EXPECT_EQ(dialog->previewList->columns, 3);
    EXPECT_EQ(dialog->previewList->rows, 2);
    dialog->RebuildPreviews(false, true);
    const auto items = dialog->previewList->GetItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_FALSE(items[5]->shown);
    EXPECT_EQ(items[4]->row, 1);
    EXPECT_EQ(items[4]->column, 1);
}

TEST_F(DialogMultiviewTest, AnIdentityCameraIsStoredAsSixteenNumbers)
{
    PreviewListWidget list(dialog.get());
    PreviewItemWidget item(&list, 0, 0, 0, 100, 100);
    QSettings settings = MultiviewSettings();
    item.SaveMatrix(settings);
    EXPECT_EQ(settings.value(QStringLiteral("matrix")).toStringList(),
              (QStringList{ "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1" }));
}
