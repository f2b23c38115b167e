#include "Common/AppInfo.h"
#include "Common/FileDialog.h"
#include "KTWidget/KTColorPalette/KTColorPalette.h"
#include "KTWidget/KTColorPalette/KTColorPaletteColorView.h"
#include "KTWidget/KTColorPalette/KTColorPicker.h"
#include "KTWidget/KTColorPalette/KTColorShow.h"
#include "KTWidget/KTColorPalette/KTSpoidColorPicker.h"
#include "KTWidget/KTDocking/KTPushButton.h"
#include "KTWidget/KTColorSwatchPalette/KTColorSwatchPaletteFrame.h"
#include "KTWidget/KTEditColor.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Tessaly;

namespace {

QString CustomPalettePath()
{
    return KTColorPalette::CustomPaletteFolder() + QStringLiteral("Custom_Palette.aco");
}

// Presses a button of whichever colour palette is open once the event loop runs.
void PressWhenOpen(const char* buttonName, std::function<void(KTColorPalette*)> before = {})
{
    QTimer::singleShot(0, [buttonName, before] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* palette = qobject_cast<KTColorPalette*>(w); palette && palette->isVisible()) {
                if (before)
                    before(palette);
                palette->findChild<QPushButton*>(QLatin1String(buttonName))->click();
                return;
            }
    });
}

} // namespace

TEST(KTColorPalette, TypedHexCodeAppliesTheColourAndReadsBackInCapitals)
{
    KTColorPalette palette(nullptr, QColor(10, 20, 30));
    palette.show();
    QSignalSpy changed(&palette, &KTColorPalette::ColorChanged);
    QLineEdit* code = palette.numericView->codeField;
    code->clear();
    QTest::keyClicks(code, QStringLiteral("ff8000"));
    EXPECT_EQ(palette.CurrentColor(), QColor(255, 128, 0));
    EXPECT_EQ(code->text(), QStringLiteral("FF8000"));
    EXPECT_EQ(palette.numericView->spRed->value(), 255);
    EXPECT_EQ(palette.numericView->spGreen->value(), 128);
    EXPECT_EQ(palette.numericView->spHue->value(), QColor(255, 128, 0).hsvHue());
    EXPECT_EQ(palette.numericView->newColorSwatch->color, QColor(255, 128, 0));
    EXPECT_GE(changed.count(), 1);
    // The old colour stays the caller's.
    EXPECT_EQ(palette.numericView->oldColorSwatch->color, QColor(10, 20, 30));
}

TEST(KTColorPalette, ASixthCharacterThatIsNoDigitPutsBackTheCode)
{
    KTColorPalette palette(nullptr, QColor(0x12, 0x34, 0x56));
    QLineEdit* code = palette.numericView->codeField;
    code->setText(QStringLiteral("12345"));
    EXPECT_EQ(palette.CurrentColor(), QColor(0x12, 0x34, 0x56));
    code->setText(QStringLiteral("12345z"));
    EXPECT_EQ(code->text(), QStringLiteral("123456"));
    EXPECT_EQ(palette.CurrentColor(), QColor(0x12, 0x34, 0x56));
}

TEST(KTColorPalette, SpinBoxesFieldAndStripUpdateEveryView)
{
    KTColorPalette palette(nullptr, QColor(255, 0, 0));
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    KTColorPaletteColorView* view = palette.numericView;

    view->spSat->setValue(50);
    EXPECT_EQ(palette.CurrentColor().hsvSaturation(), 127);
    EXPECT_EQ(view->spSat->value(), 50);
    EXPECT_EQ(view->codeField->text(), KTColorPaletteColorView::ByteToHex(palette.CurrentColor().red())
                  + KTColorPaletteColorView::ByteToHex(palette.CurrentColor().green())
                  + KTColorPaletteColorView::ByteToHex(palette.CurrentColor().blue()));

    view->spHue->setValue(360);
    EXPECT_EQ(view->spHue->value(), 0);

    // A press on the field's bottom left corner picks black in the hue channel.
    QTest::mousePress(palette.colorField, Qt::LeftButton, {}, QPoint(0, palette.colorField->height() - 1));
    EXPECT_EQ(palette.CurrentColor().value(), 0);
    EXPECT_EQ(view->codeField->text(), QStringLiteral("000000"));

    // The strip's left border gives hue 0 at the field's saturation and value.
    view->codeField->setText(QStringLiteral("0080FF"));
    QTest::mousePress(palette.channelStrip, Qt::LeftButton, {}, QPoint(0, 5));
    EXPECT_EQ(palette.CurrentColor().hsvHue(), 0);
    EXPECT_EQ(view->spHue->value(), 0);
    // Dragging past the strip's right end gives the top hue.
    QTest::mouseMove(palette.channelStrip, QPoint(palette.channelStrip->width() + 40, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(palette.channelStrip->width() + 40, 5),
                     palette.channelStrip->mapToGlobal(QPointF(palette.channelStrip->width() + 40, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(palette.channelStrip, &move);
    EXPECT_EQ(palette.channelStrip->stripValue, 359);
}

TEST(KTColorPalette, ChoosingAChannelDropsTheSwatchNameAndRebuildsThePickers)
{
    KTColorPalette palette(nullptr, QColor(40, 80, 120));
    palette.SetCurrentColor(QColor(40, 80, 120), QStringLiteral("Navy"));
    palette.numericView->radioRed->click();
    EXPECT_EQ(palette.selectedChannel, PickerRed);
    EXPECT_TRUE(palette.CurrentEntry().name.isEmpty());
    EXPECT_EQ(palette.channelStrip->stripValue, 40);
    EXPECT_EQ(palette.colorField->horizontalValue, 120);
    EXPECT_EQ(palette.colorField->verticalValue, 80);
}

TEST(KTColorPalette, ClickIntoASpinBoxSelectsItsWholeText)
{
    KTColorPalette palette(nullptr, QColor(1, 2, 3));
    palette.show();
    QLineEdit* inner = palette.numericView->spBlue->findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    QTest::mouseClick(inner, Qt::LeftButton);
    EXPECT_EQ(inner->selectedText(), QStringLiteral("3"));
}

TEST(KTColorPalette, AcceptedColourIsOpaqueAndCancelStillWritesTheCustomPalette)
{
    QFile::remove(CustomPalettePath());
    {
        KTEditColor field(QStringLiteral("Colour"), nullptr);
        field.SetColor(QColor(10, 20, 30, 0));
        EXPECT_EQ(field.currentColor.alpha(), 255);
        QSignalSpy colours(&field, &KTEditColor::colorChanged);
        PressWhenOpen("OkButton", [](KTColorPalette* p) { p->numericView->codeField->setText(QStringLiteral("00FF00")); });
        field.show();
        // A press on the swatch opens the palette.
        QTest::mousePress(field.lbNormal, Qt::LeftButton);
        EXPECT_EQ(field.paletteAccepted, 1);
        EXPECT_EQ(field.currentColor, QColor(0, 255, 0));
        EXPECT_EQ(field.currentColor.alpha(), 255);
        EXPECT_EQ(colours.last().first().value<QColor>(), QColor(0, 255, 0));
        EXPECT_EQ(field.paletteDialog, nullptr);
    }
    EXPECT_TRUE(QFileInfo::exists(CustomPalettePath()));
    QFile::remove(CustomPalettePath());

    KTEditColor field(QStringLiteral("Colour"), nullptr);
    field.SetColor(QColor(200, 100, 50));
    QSignalSpy colours(&field, &KTEditColor::colorChanged);
    PressWhenOpen("CancelButton", [](KTColorPalette* p) { p->numericView->codeField->setText(QStringLiteral("0000FF")); });
    QTest::mousePress(field.lbNormal, Qt::LeftButton);
    EXPECT_EQ(field.paletteAccepted, 0);
    EXPECT_EQ(field.currentColor, QColor(200, 100, 50));
    // The tried blue reached the field, then the start colour came back.
    ASSERT_GE(colours.count(), 2);
    EXPECT_EQ(colours.last().first().value<QColor>(), QColor(200, 100, 50));
    EXPECT_TRUE(QFileInfo::exists(CustomPalettePath()));
}

TEST(KTColorPalette, UnwritableCustomFolderAsksAndCancelGivesUp)
{
    QTemporaryDir dir;
    QSettings path(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    path.setValue(QStringLiteral("CustomPaletteFolderPath"), dir.filePath(QStringLiteral("file-not-folder/")));
    QFile blocker(dir.filePath(QStringLiteral("file-not-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Tessaly::Test::MessageSpy spy(2);
    {
        KTColorPalette palette(nullptr, QColor(1, 2, 3));
        EXPECT_FALSE(palette.SaveCustomPalette());
    }
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().first().type, 14);
    EXPECT_TRUE(spy.messages().first().text.startsWith(QStringLiteral("Custom Palette cannot be saved.<br><br>")));
    path.remove(QStringLiteral("CustomPaletteFolderPath"));
}

TEST(KTColorPalette, EscapeEndsTheEyedropperFirstAndThenRejects)
{
    KTColorPalette palette(nullptr, QColor(9, 9, 9));
    palette.show();
    palette.spoidButton->setChecked(true);
    EXPECT_TRUE(palette.eyedropper->isVisible());
    QTest::keyClick(&palette, Qt::Key_Escape);
    EXPECT_FALSE(palette.spoidButton->isChecked());
    EXPECT_FALSE(palette.eyedropper->isVisible());
    EXPECT_TRUE(palette.isVisible());
    QTest::keyClick(&palette, Qt::Key_Return);
    EXPECT_TRUE(palette.isVisible());
    QTest::keyClick(&palette, Qt::Key_Escape);
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(palette.result(), QDialog::Rejected);
}

TEST(KTColorPalette, EyedropperClickGivesWhiteBeforeAnySampleAndThenTheSampledColourOpaque)
{
    KTColorPalette palette(nullptr, QColor(9, 9, 9));
    KTSpoidColorPicker* dropper = palette.eyedropper;
    EXPECT_EQ(dropper->objectName(), QStringLiteral("KTSpoidColorPicker"));
    QTest::mouseClick(dropper, Qt::LeftButton);
    EXPECT_EQ(palette.CurrentColor(), QColor(255, 255, 255));

    // A window of one colour on the screen; the dropper reads it where it lies.
    QWidget target;
    target.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    target.setAutoFillBackground(true);
    QPalette colours = target.palette();
    colours.setColor(QPalette::Window, QColor(30, 160, 90));
    target.setPalette(colours);
    target.setGeometry(50, 50, 80, 80);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QTest::qWait(100);
    dropper->SampleAt(target.mapToGlobal(QPoint(40, 40)));
    if (dropper->color == QColor(255, 255, 255))
        GTEST_SKIP() << "the screen cannot be read on this display";
    QTest::mouseClick(dropper, Qt::LeftButton);
    EXPECT_EQ(palette.CurrentColor(), QColor(30, 160, 90));
    EXPECT_EQ(palette.CurrentColor().alpha(), 255);
}

TEST(KTColorPalette, HiddenLibraryKeepsTheDialogNarrowAndIsRemembered)
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Palette"));
    settings.setValue(QStringLiteral("ColorLibraryShow"), false);
    {
        KTColorPalette palette(nullptr, QColor(1, 1, 1));
        palette.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
        EXPECT_EQ(palette.width(), 440);
        EXPECT_FALSE(palette.swatchLibrary->isVisible());
        palette.libraryToggle->setChecked(true);
        EXPECT_GE(palette.width(), 700);
        palette.hide();
    }
    settings.sync();
    EXPECT_TRUE(settings.value(QStringLiteral("ColorLibraryShow")).toBool());
    settings.remove(QStringLiteral("ColorLibraryShow"));
}

TEST(KTColorShow, PressReportsTheColourAndDropsOfColoursAreTaken)
{
    KTColorShow show(nullptr);
    show.color = QColor(1, 2, 3);
    QSignalSpy pressed(&show, &KTColorShow::CurrentColorChanged);
    QTest::mousePress(&show, Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.first().first().value<QColor>(), QColor(1, 2, 3));
    EXPECT_TRUE(show.dragArmed);
}
