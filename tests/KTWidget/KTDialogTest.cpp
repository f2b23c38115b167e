#include "KTWidget/KTDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Tessaly;

namespace {

QLineEdit* editOf(QAbstractSpinBox* box)
{
    return box->findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"));
}

// A press as the dialog's filter sees it; true when the filter swallowed it.
bool press(KTDialog& dialog, QLineEdit* edit)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    return dialog.eventFilter(edit, &event);
}

struct SpinDialog
{
    KTDialog dialog { nullptr };
    QFrame* outer = new QFrame(&dialog);
    QFrame* inner = new QFrame(outer);
    QSpinBox* a = new QSpinBox(inner);
    QDoubleSpinBox* b = new QDoubleSpinBox(outer);
    QGroupBox* group = new QGroupBox(&dialog);
    QSpinBox* inGroup = new QSpinBox(group);
    QSpinBox* direct = new QSpinBox(&dialog);

    SpinDialog()
    {
        a->setValue(12);
        b->setValue(3.5);
        KTDialog::InstallSpinBoxFilters(&dialog);
    }
};

} // namespace

TEST(KTDialogTest, FirstPressSelectsTheNumberAndASecondPressPlacesTheCursor)
{
    SpinDialog d;
    QLineEdit* edit = editOf(d.a);
    EXPECT_TRUE(press(d.dialog, edit));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12"));
    EXPECT_FALSE(press(d.dialog, edit));
}

TEST(KTDialogTest, ReturningToAFieldSelectsAgainUnlessItStillShowsASelection)
{
    SpinDialog d;
    QLineEdit* a = editOf(d.a);
    QLineEdit* b = editOf(d.b);
    EXPECT_TRUE(press(d.dialog, a));
    a->deselect();
    EXPECT_TRUE(press(d.dialog, b));
    EXPECT_TRUE(press(d.dialog, a));
    // B still shows its selection, so the press works as usual but B becomes the last field;
    // back in A, which shows a selection too, the press is not taken either.
    EXPECT_FALSE(press(d.dialog, b));
    EXPECT_FALSE(press(d.dialog, a));
    EXPECT_EQ(d.dialog.lastSpinBoxEdit, a);
}

TEST(KTDialogTest, OnlySpinBoxesInChainsOfFramesGetTheFilter)
{
    SpinDialog d;
    // The filter is installed: a real press event reaches it.
    QLineEdit* a = editOf(d.a);
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(a, &event);
    EXPECT_EQ(a->selectedText(), QStringLiteral("12"));
    for (QSpinBox* outside : { d.inGroup, d.direct }) {
        outside->setValue(7);
        QLineEdit* edit = editOf(outside);
        edit->deselect();
        QMouseEvent again(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(edit, &again);
        EXPECT_TRUE(edit->selectedText().isEmpty());
    }
}

TEST(KTDialogTest, DisabledSpinBoxIsNotTouched)
{
    SpinDialog d;
    d.a->setEnabled(false);
    EXPECT_FALSE(press(d.dialog, editOf(d.a)));
    EXPECT_TRUE(editOf(d.a)->selectedText().isEmpty());
}

TEST(KTDialogTest, AutoAcceptSwallowsActivationAndAcceptsLater)
{
    KTDialog dialog(nullptr);
    QEvent activate(QEvent::WindowActivate);
    EXPECT_FALSE(dialog.eventFilter(&dialog, &activate));

    dialog.autoAccept = true;
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    EXPECT_TRUE(dialog.eventFilter(&dialog, &activate));
    EXPECT_TRUE(accepted.wait(3000));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
