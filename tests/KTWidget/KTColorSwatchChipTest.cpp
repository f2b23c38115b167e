#include "Common/ProgramMode.h"
#include "KTWidget/KTColorPalette/KTColorPalette.h"
#include "KTWidget/KTColorPalette/KTColorSwatchChip.h"
#include "KTWidget/KTEditImage.h"
#include "Common/AppInfo.h"
#include "Common/FileDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Tessaly;

namespace {

struct ChipPalette
{
    KTColorPalette palette { nullptr, QColor(1, 2, 3) };
    ChipPalette()
    {
        DeleteSwatchEntries(palette.customColors);
        palette.customColors.append(new ColorSwatchEntry(0, 200, 10, 10, 0, QStringLiteral("Brick")));
        palette.customColors.append(new ColorSwatchEntry(0, 10, 10, 200, 0, QStringLiteral("Ink")));
    }
};

} // namespace

TEST(KTColorSwatchChip, SizesFollowTheZoom)
{
    ChipPalette p;
    const int listMode = 1;
    struct Case
    {
        float zoom;
        int square, guide, name, hovered;
    };
    for (const Case& c : { Case { 1.0f, 22, 21, 60, 19 }, Case { 0.5f, 11, 10, 30, 8 } }) {
        KTColorSwatchChip chip(&p.palette, 0, c.zoom, 200, KTColorSwatchChip::CustomChip, listMode);
        EXPECT_EQ(chip.colorLabel->width(), c.square);
        EXPECT_EQ(chip.guideLine->height(), c.guide);
        EXPECT_EQ(chip.nameLabel->minimumWidth(), c.name);
        chip.colorLabel->setFixedWidth(int(c.zoom * 22 - 3));
        EXPECT_EQ(chip.colorLabel->width(), c.hovered);
    }
}

TEST(KTColorSwatchChip, PressMakesTheColourCurrentWithItsNameAndMarksIt)
{
    ChipPalette p;
    KTColorSwatchChip chip(&p.palette, 1, 1.0f, 200, KTColorSwatchChip::CustomChip, 1);
    EXPECT_EQ(chip.nameLabel->text(), QStringLiteral("Ink"));
    EXPECT_EQ(chip.toolTip(), QStringLiteral("Ink"));
    p.palette.customColors.first()->mark = true;
    QTest::mousePress(&chip, Qt::LeftButton);
    EXPECT_EQ(p.palette.CurrentColor(), QColor(10, 10, 200));
    EXPECT_EQ(p.palette.CurrentEntry().name, QStringLiteral("Ink"));
    EXPECT_TRUE(p.palette.customColors.at(1)->mark);
    EXPECT_FALSE(p.palette.customColors.at(0)->mark);
    // A small move starts no drag, and none at all while drag and drop is off.
    const QPoint pressedAt = chip.pressPosition;
    QMouseEvent near(QEvent::MouseMove, QPointF(pressedAt + QPoint(1, 1)), chip.mapToGlobal(QPointF(pressedAt)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chip, &near);
    EXPECT_FALSE(p.palette.chipDragging);
    DragDropEnabled = false;
    QMouseEvent far(QEvent::MouseMove, QPointF(60, 10), chip.mapToGlobal(QPointF(60, 10)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&chip, &far);
    EXPECT_FALSE(p.palette.chipDragging);
    DragDropEnabled = true;
    QTest::mouseRelease(&chip, Qt::LeftButton);
}

TEST(KTColorSwatchChip, RenamingKeepsTheOldNameOnEscapeAndTheNewOneOnReturn)
{
    ChipPalette p;
    KTColorSwatchChip chip(&p.palette, 0, 1.0f, 200, KTColorSwatchChip::CustomChip, 1);
    chip.show();
    QTest::mouseDClick(chip.nameLabel, Qt::LeftButton);
    EXPECT_TRUE(chip.nameEditor->isVisible());
    chip.nameEditor->selectAll();
    QTest::keyClicks(chip.nameEditor, QStringLiteral("Rust"));
    QKeyEvent escape(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chip.nameEditor, &escape);
    EXPECT_FALSE(chip.nameEditor->isVisible());
    EXPECT_EQ(p.palette.customColors.first()->name, QStringLiteral("Brick"));

    QTest::mouseDClick(chip.nameLabel, Qt::LeftButton);
    chip.nameEditor->selectAll();
    QTest::keyClicks(chip.nameEditor, QStringLiteral("Rust"));
    QTest::keyClick(chip.nameEditor, Qt::Key_Return);
    EXPECT_EQ(p.palette.customColors.first()->name, QStringLiteral("Rust"));
    EXPECT_EQ(chip.nameLabel->text(), QStringLiteral("Rust"));
    EXPECT_EQ(chip.toolTip(), QStringLiteral("Rust"));
}

TEST(KTColorSwatchChip, ThumbnailModeShowsNoName)
{
    ChipPalette p;
    KTColorSwatchChip chip(&p.palette, 0, 1.0f, 200, KTColorSwatchChip::LibraryChip, 0);
    chip.show();
    EXPECT_FALSE(chip.nameLabel->isVisible());
    EXPECT_FALSE(chip.acceptDrops());
    EXPECT_EQ(chip.GetEntry(), nullptr);
}

TEST(KTEditImage, OpeningStartsInTheRememberedFolderWhenTheTextureIsGone)
{
    QTemporaryDir dir;
    QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"))
        .setValue(QStringLiteral("LastLoadedTextureImageFilePath"), dir.path());
    QString asked;
    QString filter;
    const FileDialogSink previous = GetFileDialogSink();
    SetFileDialogSink([&](const FileDialogRequest& request) {
        asked = request.folder;
        filter = request.filter;
        FileDialogAnswer answer;
        answer.paths << dir.filePath(QStringLiteral("fabric.png"));
        return answer;
    });
    KTEditImage field(QStringLiteral("Texture"), nullptr);
    field.filePath = QStringLiteral("/no/such/texture.png");
    QSignalSpy chosen(&field, &KTEditImage::ImageChanged);
    field.btModif->setChecked(true);
    field.OnPushToolButton();
    SetFileDialogSink(previous);
    EXPECT_EQ(asked, dir.path());
    EXPECT_TRUE(filter.contains(QStringLiteral(" *j2k ")));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toString(), dir.filePath(QStringLiteral("fabric.png")));
    EXPECT_FALSE(field.btModif->isChecked());
    QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path")).remove(QStringLiteral("LastLoadedTextureImageFilePath"));
}
