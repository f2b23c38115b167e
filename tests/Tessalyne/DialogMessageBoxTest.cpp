#include "Tessalyne/DialogMessageBox.h"

#include "Common/AppInfo.h"
#include "GuiBase/TitleBar.h"
#include "Support/MessageSpy.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/SendDefaultDataToServer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QCoreApplication>

using namespace Tessaly;
using SB = QDialogButtonBox;

namespace {

class DialogMessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { AppInfo::Instance().InitializeForCurrentProcess(); }

    static QStringList buttonTexts(const DialogMessageBox& box)
    {
        QStringList texts;
        for (QAbstractButton* button : box.buttonBox->buttons())
            texts << button->text();
        texts.sort();
        return texts;
    }
};

struct Press
{
    int type;
    SB::StandardButton button;
    const char* text;
    int expected;
};

TEST_F(DialogMessageBoxTest, EveryButtonGivesItsResultCode)
{
    const Press presses[] = {
        { 0, SB::Ok, "OK", 0 },
        { 1, SB::Ok, "OK", 0 },
        { 2, SB::Ok, "OK", 0 },
        { 3, SB::Yes, "YES", 0 },
        { 3, SB::No, "NO", 1 },
        { 4, SB::Yes, "YES", 0 },
        { 4, SB::No, "NO", 1 },
        { 4, SB::Cancel, "CANCEL", 2 },
        { 5, SB::Yes, "YES", 0 },
        { 5, SB::No, "NO", 1 },
        { 7, SB::SaveAll, "OVERWRITE", 3 },
        { 7, SB::Yes, "SAVE AS", 4 },
        { 7, SB::No, "NO", 1 },
        { 7, SB::Cancel, "CANCEL", 2 },
        { 8, SB::Yes, "SAVE AS", 4 },
        { 8, SB::No, "NO", 1 },
        { 8, SB::Cancel, "CANCEL", 2 },
        { 9, SB::Cancel, "CANCEL", 2 },
        { 10, SB::Cancel, "CANCEL", 2 },
        { 11, SB::Yes, "NEW", 0 },
        { 11, SB::No, "ADD", 1 },
        { 11, SB::Cancel, "CANCEL", 2 },
        { 12, SB::Yes, "NEW", 0 },
        { 12, SB::No, "ADD", 1 },
        { 12, SB::Cancel, "CANCEL", 2 },
        { 13, SB::Ok, "RESET", 0 },
        { 13, SB::Cancel, "CANCEL", 2 },
        { 14, SB::Yes, "OK", 0 },
        { 14, SB::Cancel, "CANCEL", 2 },
        { 15, SB::Yes, "PROCEED", 0 },
        { 15, SB::Cancel, "CANCEL", 2 },
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(testing::Message() << "type " << press.type << " button " << press.text);
        DialogMessageBox box(QStringLiteral("message"), press.type, nullptr, QString());
        QSignalSpy finished(&box, &QDialog::finished);
        QPushButton* button = box.buttonBox->button(press.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QLatin1String(press.text));
        button->click();
        EXPECT_EQ(box.resultCode, press.expected);
        EXPECT_EQ(finished.count(), 1);
    }
}

// A yes/no question (type 5) closed without a button answers no (1), never its initial yes.
TEST_F(DialogMessageBoxTest, ClosingWithoutAButtonGivesTheInitialCodeAndNoToAQuestion)
{
    const std::pair<int, int> initial[]
        = { { 0, 0 }, { 2, 0 },  { 3, 1 },  { 4, 2 },  { 5, 1 },  { 7, 2 },  { 8, 2 },
            { 9, 0 }, { 10, 0 }, { 11, 2 }, { 12, 2 }, { 13, 2 }, { 14, 2 }, { 15, 2 } };
    for (const auto& [type, code] : initial) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        DialogMessageBox box(QStringLiteral("message"), type, nullptr, QString());
        box.show();
        auto* close = box.titleBar->findChild<QToolButton*>();
        ASSERT_NE(close, nullptr);
        close->click();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.resultCode, code);
    }
}

TEST_F(DialogMessageBoxTest, CaptionsAndButtonsFollowTheType)
{
    DialogMessageBox saveQuestion(QStringLiteral("m"), 8, nullptr, QString());
    EXPECT_EQ(buttonTexts(saveQuestion), QStringList({ "CANCEL", "NO", "SAVE AS" }));
    EXPECT_EQ(saveQuestion.titleBar->titleLabel->text(),
              QStringLiteral("KIZ Ormwell Webkeep - Version 2.3.153     (r16257)"));

    DialogMessageBox fatal(QStringLiteral("m"), 10, nullptr, QString(), QStringLiteral("E11000"), QString());
    EXPECT_EQ(fatal.titleBar->titleLabel->text(), QStringLiteral("Error - Version 2.3.153     (r16257)"));
    EXPECT_EQ(fatal.buttonBox->button(SB::Ok)->text(), QStringLiteral("Report and Quit"));
    EXPECT_TRUE(fatal.reportMode);
    ASSERT_NE(fatal.descriptionFrame, nullptr);
    EXPECT_FALSE(fatal.descriptionFrame->isHidden());

    DialogMessageBox error(QStringLiteral("m"), 9, nullptr, QString(), QStringLiteral("E12013"), QString());
    EXPECT_EQ(error.titleBar->titleLabel->text(),
              QStringLiteral("Information - KIZ Ormwell Webkeep - Version 2.3.153     (r16257)"));
    EXPECT_TRUE(error.reportMode);
    EXPECT_TRUE(error.descriptionFrame->isHidden());
    EXPECT_EQ(error.doNotShowAgainCheckBox, nullptr);
}

TEST_F(DialogMessageBoxTest, DoNotShowAgainIsStoredAtOnceUnderMessagebox)
{
    {
        QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("messagebox"));
        settings.setValue(QStringLiteral("PrintLayoutModeInfo"), 2);
    }
    DialogMessageBox box(QStringLiteral("m"), 1, nullptr, QStringLiteral("PrintLayoutModeInfo"));
    ASSERT_NE(box.doNotShowAgainCheckBox, nullptr);
    EXPECT_TRUE(box.doNotShowAgainCheckBox->isChecked());
    box.doNotShowAgainCheckBox->setChecked(false);
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("messagebox"));
    EXPECT_EQ(settings.value(QStringLiteral("PrintLayoutModeInfo")).toInt(), 0);

    DialogMessageBox question(QStringLiteral("m"), 5, nullptr, QStringLiteral("SimulationQuality"));
    ASSERT_NE(question.doNotShowAgainCheckBox, nullptr);
    EXPECT_FALSE(question.doNotShowAgainCheckBox->isChecked());
    question.doNotShowAgainCheckBox->setChecked(true);
    settings.sync();
    EXPECT_EQ(settings.value(QStringLiteral("SimulationQuality")).toInt(), 2);
}

TEST_F(DialogMessageBoxTest, MessageIsShownAsPlainText)
{
    const QString text = QStringLiteral("<b>bold</b> <img src=\"file:///etc/passwd\">");
    DialogMessageBox box(text, 0, nullptr, QString());
    EXPECT_EQ(box.messageLabel->toPlainText(), text);
}

TEST_F(DialogMessageBoxTest, FirstFocusOfTheDescriptionRemovesThePromptOnce)
{
    DialogMessageBox box(QStringLiteral("m"), 10, nullptr, QString(), QStringLiteral("E11000"), QString());
    EXPECT_TRUE(box.descriptionEdit->toPlainText().startsWith(QStringLiteral("Please describe")));
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(box.descriptionEdit, &focusIn);
    EXPECT_TRUE(box.descriptionEdit->toPlainText().isEmpty());
    EXPECT_TRUE(box.descriptionCleared);
    box.descriptionEdit->setPlainText(QStringLiteral("I was sewing"));
    QCoreApplication::sendEvent(box.descriptionEdit, &focusIn);
    EXPECT_EQ(box.descriptionEdit->toPlainText(), QStringLiteral("I was sewing"));
}

TEST_F(DialogMessageBoxTest, BoxRunDirectlyGoesThroughTheSink)
{
    Tessaly::Test::MessageSpy spy(1);
    DialogMessageBox box(QStringLiteral("Overwrite?"), 7, nullptr, QStringLiteral("key"), QStringLiteral("W14009"),
                         QStringLiteral("/tmp/x"));
    EXPECT_EQ(box.exec(), 1);
    EXPECT_EQ(box.resultCode, 1);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].type, 7);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Overwrite?"));
    EXPECT_EQ(spy.messages()[0].code, QStringLiteral("W14009"));
    EXPECT_FALSE(box.isVisible());
}

// Without a sink, in the automated-test mode, a real box closes by itself with 0.
TEST_F(DialogMessageBoxTest, AutomatedModeClosesEveryBoxWithZeroAndSendsNothing)
{
    const MessageSink previous = GetMessageSink();
    SetMessageSink({});
    g_automatedTestMode = true;
    DialogMessageBox::SetAutomatedCloseDelay(0);

    for (int type : { 3, 10 }) {
        DialogMessageBox box(QStringLiteral("m"), type, nullptr, QString(), QStringLiteral("E11000"), QString());
        bool stuck = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &box, [&]() {
            stuck = true;
            box.reject();
        });
        guard.start(20000);
        box.exec();
        EXPECT_FALSE(stuck) << "type " << type;
        EXPECT_EQ(box.resultCode, 0);
    }
    EXPECT_EQ(g_reportUploader, nullptr);

    g_automatedTestMode = false;
    DialogMessageBox::SetAutomatedCloseDelay(1000);
    SetMessageSink(previous);
}

} // namespace
