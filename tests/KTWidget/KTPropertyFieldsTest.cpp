#include "KTWidget/KTCustomDoubleSpinBox.h"
#include "KTWidget/KTEditColor.h"
#include "KTWidget/KTEditor.h"
#include "KTWidget/KTPropertyItem.h"
#include "KTWidget/KTSubInnerFrame.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Tessaly;

namespace {

// Stands for the check-box property widget: same object name, same two signals.
class FakeCheckbox : public QCheckBox
{
    Q_OBJECT

public:
    FakeCheckbox()
    {
        setObjectName(QStringLiteral("KTCheckbox"));
        connect(this, &QCheckBox::toggled, this, [this](bool on) { emit CheckTriggered(on); });
    }

signals:
    void CheckTriggered(bool checked);
    void SubItemTriggered(bool show);
};

struct Row
{
    QWidget page;
    KTPropertyItem* row = nullptr;
    Row(QWidget* main)
    {
        auto* layout = new QVBoxLayout(&page);
        row = new KTPropertyItem(main);
        row->AddWidget(main);
        layout->addWidget(row);
    }
    bool Shows(QWidget* w) { return w->isVisibleTo(&page); }
};

} // namespace

TEST(KTPropertyItem, NewRowShowsTheBlankMarkerAndIgnoresOpening)
{
    Row r(new QLabel(QStringLiteral("plain")));
    r.page.show();
    EXPECT_TRUE(r.Shows(r.row->lbNone));
    EXPECT_FALSE(r.Shows(r.row->lbClose));
    EXPECT_FALSE(r.Shows(r.row->lbOpen));
    QMetaObject::invokeMethod(r.row, "ShowSubItem", Q_ARG(bool, true));
    EXPECT_FALSE(r.Shows(r.row->childFrame));
    r.row->OpenSubItems();
    EXPECT_FALSE(r.Shows(r.row->lbNone));
    EXPECT_FALSE(r.Shows(r.row->lbOpen));
}

TEST(KTPropertyItem, MarkersOpenAndCloseTheSubItemsUnlessDisabled)
{
    Row r(new QLabel(QStringLiteral("group")));
    auto* sub = new QLabel(QStringLiteral("sub"));
    r.row->AddSubItem(sub);
    r.page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.page));
    EXPECT_TRUE(r.Shows(r.row->lbClose));
    EXPECT_FALSE(r.Shows(r.row->childFrame));

    QTest::mouseClick(r.row->lbClose, Qt::LeftButton);
    EXPECT_TRUE(r.Shows(r.row->childFrame));
    EXPECT_TRUE(r.Shows(r.row->lbOpen));
    EXPECT_TRUE(r.row->bUserOpened);
    QTest::mouseClick(r.row->lbOpen, Qt::LeftButton);
    EXPECT_FALSE(r.Shows(r.row->childFrame));
    EXPECT_FALSE(r.row->bUserOpened);

    r.row->setEnabled(false);
    QTest::mouseClick(r.row->lbClose, Qt::LeftButton);
    EXPECT_FALSE(r.Shows(r.row->childFrame));
}

TEST(KTPropertyItem, CheckBoxRowOpensWithItsBoxAndClosesByTheMarker)
{
    auto* box = new FakeCheckbox;
    Row r(box);
    r.row->AddSubItem(new QLabel(QStringLiteral("sub")));
    r.page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.page));
    EXPECT_TRUE(r.Shows(r.row->lbNone));
    EXPECT_FALSE(r.Shows(r.row->childFrame));

    box->click();
    EXPECT_TRUE(r.Shows(r.row->childFrame));
    EXPECT_TRUE(r.Shows(r.row->lbOpen));
    QTest::mouseClick(r.row->lbOpen, Qt::LeftButton);
    EXPECT_FALSE(r.Shows(r.row->childFrame));
    EXPECT_TRUE(r.Shows(r.row->lbClose));
    box->click();
    EXPECT_FALSE(r.Shows(r.row->childFrame));
    EXPECT_TRUE(r.Shows(r.row->lbNone));
    EXPECT_FALSE(r.Shows(r.row->lbClose));
}

TEST(KTPropertyItem, ColourFieldMarkersDriveTheSubItems)
{
    auto* color = new KTEditColor(QStringLiteral("Colour"), 3, nullptr);
    Row r(color);
    r.row->AddSubItem(new QLabel(QStringLiteral("sub")));
    color->lbNormal->setEnabled(true);
    r.row->lbOpen->installEventFilter(color);
    QSignalSpy palette(color, &KTEditColor::ShowPalette);
    r.page.show();
    QMetaObject::invokeMethod(r.row, "ShowSubItem", Q_ARG(bool, false));
    QTest::mouseClick(r.row->lbClose, Qt::LeftButton);
    QTest::mouseClick(r.row->lbOpen, Qt::LeftButton);
    ASSERT_EQ(palette.count(), 1);
    EXPECT_EQ(palette.first().first().toInt(), 3);
}

TEST(KTEditor, EscapePutsBackTheTextFromFocusAndSetTextEmitsNothing)
{
    KTEditor editor(QStringLiteral("Name"), nullptr);
    QSignalSpy finished(&editor, &KTEditor::editingFinished);
    editor.SetText(QStringLiteral("Front"));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(editor.lineEdit->cursorPosition(), 0);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The field as it sees the focus arrive, whichever window the display made active.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(editor.lineEdit, &focusIn);
    EXPECT_TRUE(editor.labelEdit->isVisible());
    editor.lineEdit->setText(QStringLiteral("Back"));
    QTest::keyClick(editor.lineEdit, Qt::Key_Escape);
    EXPECT_EQ(editor.lineEdit->text(), QStringLiteral("Front"));
}

TEST(KTEditor, FirstClickSelectsAllAndReadOnlyIsFinal)
{
    KTEditor editor(QStringLiteral("Name"), nullptr);
    editor.SetText(QStringLiteral("Sleeve"));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QTest::mouseClick(editor.lineEdit, Qt::LeftButton);
    EXPECT_EQ(editor.lineEdit->selectedText(), QStringLiteral("Sleeve"));
    editor.SetReadOnly();
    EXPECT_TRUE(editor.lineEdit->isReadOnly());
    EXPECT_FALSE(editor.labelEdit->isVisible());
}

TEST(KTCustomDoubleSpinBox, CommaAddsTheDecimalPointOnce)
{
    struct Case
    {
        double value;
        int decimals;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        { 12, 0, QString(), QStringLiteral("12.") },
        { 12.5, 1, QString(), QStringLiteral("12.5") },
    };
    for (const Case& c : cases) {
        KTCustomDoubleSpinBox box(nullptr);
        box.setLocale(QLocale::c());
        box.setDecimals(c.decimals);
        box.setValue(c.value);
        box.show();
        QLineEdit* edit = box.findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"));
        ASSERT_NE(edit, nullptr);
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
        box.eventFilter(edit, &comma);
        EXPECT_EQ(edit->text(), c.expected) << c.value;
        EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
    }
}

TEST(KTCustomDoubleSpinBox, ClickSelectsTheValueAndIsConsumedEvenWhenDisabled)
{
    KTCustomDoubleSpinBox box(nullptr);
    box.setValue(3.25);
    QLineEdit* edit = box.findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_TRUE(box.eventFilter(edit, &press));
    EXPECT_EQ(edit->selectedText(), edit->text());
    edit->deselect();
    box.setEnabled(false);
    EXPECT_TRUE(box.eventFilter(edit, &press));
    EXPECT_TRUE(edit->selectedText().isEmpty());
}

TEST(ClickLabel, EachPressEmitsOneClick)
{
    ClickLabel label(nullptr);
    QSignalSpy clicks(&label, &ClickLabel::clicked);
    QTest::mousePress(&label, Qt::LeftButton);
    QTest::mouseRelease(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(CursorMsgLabel, OneFollowTimerAtMostAndAnEmptyTextHides)
{
    CursorMsgLabel hint(nullptr);
    hint.SetMessage(QString());
    EXPECT_EQ(hint.followTimerId, 0);
    EXPECT_FALSE(hint.isVisible());
    hint.SetMessage(QStringLiteral("one"));
    hint.SetMessage(QStringLiteral("two"));
    EXPECT_NE(hint.followTimerId, 0);
    EXPECT_TRUE(hint.isVisible());
    hint.SetMessage(QString());
    EXPECT_EQ(hint.followTimerId, 0);
    EXPECT_FALSE(hint.isVisible());
}

TEST(KTGroupBox, ThePictureOpensTheSectionAndReportsItButTheCheckBoxDoesNot)
{
    KTGroupBox box(nullptr);
    auto* layout = new QVBoxLayout(&box);
    auto* content = new QFrame(&box);
    layout->addWidget(content);
    auto* plain = new QLabel(&box);
    layout->addWidget(plain);
    box.SetTitle(QStringLiteral("Scale"));
    box.setObjectName(QStringLiteral("ignored"));
    EXPECT_EQ(box.objectName(), QStringLiteral("Scale"));
    box.show();
    EXPECT_FALSE(content->isVisible());
    QSignalSpy visible(&box, &KTGroupBox::ChangeVisibleStatus);
    QSignalSpy checked(&box, &KTGroupBox::ChangeCheckStatus);
    QLabel* picture = box.findChild<QLabel*>(QStringLiteral("subLabel"));
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(picture, Qt::LeftButton);
    ASSERT_EQ(visible.count(), 1);
    EXPECT_TRUE(visible.first().first().toBool());
    EXPECT_TRUE(content->isVisible());
    EXPECT_FALSE(plain->pixmap().isNull());
    box.titleCheckBox->click();
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked.first().first().toInt(), 2);
    EXPECT_TRUE(content->isVisible());
    box.SetSectionOpen(false);
    EXPECT_EQ(visible.count(), 1);
}

TEST(KTGroupBox, TitleNeedsABoxLayout)
{
    KTGroupBox box(nullptr);
    new QGridLayout(&box);
    box.SetTitle(QStringLiteral("Scale"));
    EXPECT_EQ(box.objectName(), QStringLiteral("KTGroupBox"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("subLabel")), nullptr);
}

TEST(KTSubInnerFrame, KeepsItsLookWhateverAFormNamesIt)
{
    KTSubInnerFrame frame(nullptr);
    frame.setObjectName(QStringLiteral("frame_2"));
    EXPECT_EQ(frame.objectName(), QStringLiteral("frame_SubInner"));
    EXPECT_TRUE(frame.styleSheet().startsWith(QStringLiteral("QFrame#frame_SubInner")));
}

#include "KTPropertyFieldsTest.moc"
