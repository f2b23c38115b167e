#include "Dialog/DialogGraphicOption.h"

#include "Common/AppInfo.h"
#include "GuiBase/TitleBar.h"
#include "KTWidget/KTOutterFrame.h"
#include "KTWidget/KTSubFrame.h"
#include "Renderer/GraphicOptions.h"
#include "Tessalyne/InitializeApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>

using namespace Tessaly;

namespace {

using Values = std::map<QString, QVariant>;
// The section as text, readable in failure messages.
using Stored = std::map<std::string, std::string>;

// Every test starts on an empty "Graphic Option" section and a zeroed options record.
class DialogGraphicOptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        section()->clear();
        GraphicOptions::Instance() = GraphicOptions {};
    }
    void TearDown() override
    {
        section()->clear();
        GraphicOptions::Instance() = GraphicOptions {};
    }

    static std::unique_ptr<QSettings> section()
    {
        return std::make_unique<QSettings>(AppInfo::Instance().GetProductName(), QStringLiteral("Graphic Option"));
    }
    static void store(const Values& values)
    {
        auto settings = section();
        for (const auto& [key, value] : values)
            settings->setValue(key, value);
    }
    static Stored stored()
    {
        auto settings = section();
        Stored values;
        for (const QString& key : settings->allKeys())
            values[key.toStdString()] = settings->value(key).toString().toStdString();
        return values;
    }
    static QVariant storedValue(const char* key) { return section()->value(QLatin1String(key)); }

    // Runs the dialog modally; `act` is called once it is up and must close it.
    static int runModal(QDialog& dialog, const std::function<void(QDialog&)>& act)
    {
        QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] {
            ADD_FAILURE() << "the dialog stayed open";
            dialog.done(-1);
        });
        guard.start(10000);
        return dialog.exec();
    }

    // Runs the start-up step; `act` gets the dialog when the step shows one.
    static bool runStartUpStep(bool autoAccept, const std::function<void(DialogGraphicOption&)>& act)
    {
        bool shown = false;
        QTimer probe;
        probe.setSingleShot(true);
        QObject::connect(&probe, &QTimer::timeout, [&shown, act] {
            if (auto* dialog = qobject_cast<DialogGraphicOption*>(QApplication::activeModalWidget())) {
                shown = true;
                act(*dialog);
            }
        });
        probe.start(0);
        InitializeApplication::OfferGraphicOptions(autoAccept);
        QCoreApplication::processEvents();
        return shown;
    }
};

TEST_F(DialogGraphicOptionTest, FirstStartWritesTheDefaultsAndPublishesThem)
{
    DialogGraphicOption dialog(nullptr);
    const Values expected = {
        { QStringLiteral("registryVersion"), 1 },   { QStringLiteral("viewShadow"), true },
        { QStringLiteral("useShader"), true },      { QStringLiteral("useVBOs"), true },
        { QStringLiteral("turnOffOption"), false }, { QStringLiteral("samples"), 2 },
        { QStringLiteral("useNormalBump"), false },
    };
    const Stored written = stored();
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(written.count(key.toStdString())) << key.toStdString();
        EXPECT_EQ(written.at(key.toStdString()), value.toString().toStdString()) << key.toStdString();
    }

    dialog.ReadSettings();
    EXPECT_TRUE(dialog.ViewShadow->isChecked());
    EXPECT_TRUE(dialog.ViewShadow->isEnabled());
    EXPECT_TRUE(dialog.UseShader->isChecked());
    EXPECT_TRUE(dialog.UseVBOs->isChecked());
    EXPECT_TRUE(dialog.XFourButton->isChecked());
    EXPECT_FALSE(dialog.TurnOffOption->isChecked());

    const GraphicOptions& options = GraphicOptions::Instance();
    EXPECT_TRUE(options.viewShadow);
    EXPECT_TRUE(options.useShader);
    EXPECT_TRUE(options.useVBOs);
    EXPECT_FALSE(options.useNormalBump);
    EXPECT_EQ(options.samples, 4);
    EXPECT_FALSE(options.turnOffOption);
}

TEST_F(DialogGraphicOptionTest, ExistingKeysAreNotReplacedByTheDefaults)
{
    store({ { QStringLiteral("useVBOs"), false }, { QStringLiteral("samples"), 5 } });
    DialogGraphicOption dialog(nullptr);
    EXPECT_FALSE(storedValue("useVBOs").toBool());
    EXPECT_EQ(storedValue("samples").toInt(), 5);
    EXPECT_TRUE(storedValue("viewShadow").toBool());
}

TEST_F(DialogGraphicOptionTest, StoredSamplesChooseTheButtonAndThePublishedCount)
{
    struct Case
    {
        int stored;
        const char* button;
        int published;
    };
    const Case cases[] = {
        { 0, "OffButton", 0 },    { 1, "XTwoButton", 2 },      { 2, "XFourButton", 4 },
        { 3, "XEightButton", 8 }, { 4, "XSixTeenButton", 16 }, { 5, "XThirtyTwoButton", 32 },
        { 6, "OffButton", 0 },    { 7, "OffButton", 0 },       { -1, "OffButton", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store({ { QStringLiteral("samples"), c.stored } });
        DialogGraphicOption dialog(nullptr);
        dialog.ReadSettings();
        auto* checked = qobject_cast<QRadioButton*>(dialog.antiAliasingGroup->checkedButton());
        ASSERT_NE(checked, nullptr);
        EXPECT_EQ(checked->objectName(), QLatin1String(c.button));
        EXPECT_EQ(GraphicOptions::Instance().samples, c.published);
        // Reading never repairs the store.
        EXPECT_EQ(storedValue("samples").toInt(), c.stored);
    }
}

TEST_F(DialogGraphicOptionTest, OutOfRangeSamplesStayStoredUntilOkWritesOff)
{
    for (int bad : { 7, -1 }) {
        SCOPED_TRACE(bad);
        store({ { QStringLiteral("samples"), bad } });
        DialogGraphicOption dialog(nullptr);
        dialog.ReadSettings();
        EXPECT_EQ(runModal(dialog, [](QDialog& d) { static_cast<DialogGraphicOption&>(d).cancelButton->click(); }),
                  QDialog::Rejected);
        EXPECT_EQ(storedValue("samples").toInt(), bad);

        DialogGraphicOption again(nullptr);
        again.ReadSettings();
        EXPECT_EQ(runModal(again, [](QDialog& d) { static_cast<DialogGraphicOption&>(d).okButton->click(); }),
                  QDialog::Accepted);
        EXPECT_EQ(storedValue("samples").toInt(), 0);
        EXPECT_EQ(GraphicOptions::Instance().samples, 0);
    }
}

TEST_F(DialogGraphicOptionTest, WithoutShaderShowShadowIsDisabledButKeepsAndStoresItsState)
{
    store({ { QStringLiteral("useShader"), false }, { QStringLiteral("viewShadow"), true } });
    DialogGraphicOption dialog(nullptr);
    dialog.ReadSettings();
    EXPECT_FALSE(dialog.ViewShadow->isEnabled());
    EXPECT_TRUE(dialog.ViewShadow->isChecked());
    EXPECT_TRUE(GraphicOptions::Instance().viewShadow);
    EXPECT_FALSE(GraphicOptions::Instance().useShader);

    // Clicking the shader box follows it; the shadow box keeps its tick either way.
    dialog.UseShader->click();
    EXPECT_TRUE(dialog.ViewShadow->isEnabled());
    dialog.ViewShadow->setChecked(false);
    dialog.UseShader->click();
    EXPECT_FALSE(dialog.ViewShadow->isEnabled());
    EXPECT_FALSE(dialog.ViewShadow->isChecked());
    dialog.UseShader->click();
    dialog.ViewShadow->setChecked(true);
    dialog.UseShader->click();

    EXPECT_EQ(runModal(dialog, [](QDialog& d) { static_cast<DialogGraphicOption&>(d).okButton->click(); }),
              QDialog::Accepted);
    EXPECT_TRUE(storedValue("viewShadow").toBool());
    EXPECT_FALSE(storedValue("useShader").toBool());
    EXPECT_TRUE(GraphicOptions::Instance().viewShadow);
}

TEST_F(DialogGraphicOptionTest, OkStoresTheFormAndPublishesIt)
{
    DialogGraphicOption dialog(nullptr);
    dialog.ReadSettings();
    dialog.UseVBOs->setChecked(false);
    dialog.ViewShadow->setChecked(false);
    dialog.XSixTeenButton->setChecked(true);
    EXPECT_EQ(runModal(dialog, [](QDialog& d) { static_cast<DialogGraphicOption&>(d).okButton->click(); }),
              QDialog::Accepted);
    EXPECT_EQ(storedValue("samples").toInt(), 4);
    EXPECT_FALSE(storedValue("useVBOs").toBool());
    EXPECT_FALSE(storedValue("viewShadow").toBool());
    EXPECT_TRUE(storedValue("useShader").toBool());
    EXPECT_EQ(storedValue("registryVersion").toInt(), 1);
    EXPECT_EQ(GraphicOptions::Instance().samples, 16);
    EXPECT_FALSE(GraphicOptions::Instance().useVBOs);
    EXPECT_FALSE(GraphicOptions::Instance().viewShadow);
}

TEST_F(DialogGraphicOptionTest, CancelEscapeAndTheCloseButtonWriteNothing)
{
    struct Way
    {
        const char* name;
        std::function<void(DialogGraphicOption&)> close;
    };
    const Way ways[] = {
        { "CANCEL",
          [](DialogGraphicOption& d) {
              d.cancelButton->click();
          } },
        { "Escape",
          [](DialogGraphicOption& d) {
              QTest::keyClick(&d, Qt::Key_Escape);
          } },
        { "title bar",
          [](DialogGraphicOption& d) {
              auto* close = d.titleBar->findChild<QToolButton*>(QStringLiteral("TitleBarCloseButton"));
              ASSERT_NE(close, nullptr);
              close->click();
          } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        section()->clear();
        store({ { QStringLiteral("samples"), 1 }, { QStringLiteral("useVBOs"), false } });
        DialogGraphicOption dialog(nullptr);
        dialog.ReadSettings();
        const Stored before = stored();
        const auto close = way.close;
        const int result = runModal(dialog, [close](QDialog& d) {
            auto& g = static_cast<DialogGraphicOption&>(d);
            g.UseVBOs->setChecked(true);
            g.XThirtyTwoButton->setChecked(true);
            g.TurnOffOption->setChecked(true);
            close(g);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(GraphicOptions::Instance().samples, 2);
        EXPECT_FALSE(GraphicOptions::Instance().useVBOs);
        EXPECT_FALSE(GraphicOptions::Instance().turnOffOption);
    }
}

TEST_F(DialogGraphicOptionTest, NormalBumpIsPassedOnButNeverWritten)
{
    store({ { QStringLiteral("useNormalBump"), true } });
    DialogGraphicOption dialog(nullptr);
    dialog.ReadSettings();
    EXPECT_TRUE(GraphicOptions::Instance().useNormalBump);

    // Publishing the form leaves the flag as it is, and OK does not store it.
    GraphicOptions::Instance().useNormalBump = false;
    section()->setValue(QStringLiteral("useNormalBump"), QStringLiteral("yes, by hand"));
    EXPECT_EQ(runModal(dialog, [](QDialog& d) { static_cast<DialogGraphicOption&>(d).okButton->click(); }),
              QDialog::Accepted);
    EXPECT_FALSE(GraphicOptions::Instance().useNormalBump);
    EXPECT_EQ(storedValue("useNormalBump").toString(), QStringLiteral("yes, by hand"));
}

TEST_F(DialogGraphicOptionTest, FormIsFramelessWithItsTitleBarAndKeepsTheFrameLooks)
{
    DialogGraphicOption dialog(nullptr);
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Graphic Options"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.gridLayout->menuBar(), dialog.titleBar);
    EXPECT_EQ(dialog.titleBar->titleLabel->text(), QStringLiteral("Graphic Options"));
    EXPECT_EQ(dialog.frame_Outter->objectName(), QStringLiteral("frame_Outter"));
    EXPECT_EQ(dialog.frame_Sub->objectName(), QStringLiteral("frame_Sub"));
    EXPECT_EQ(dialog.okButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.cancelButton->text(), QStringLiteral("CANCEL"));
    EXPECT_FALSE(dialog.label->pixmap().isNull());
    // Before the settings are read "Off" is chosen, not the form's "X32".
    EXPECT_TRUE(dialog.OffButton->isChecked());
}

TEST_F(DialogGraphicOptionTest, StartUpShowsTheDialogAndPublishesWhatOkStored)
{
    const bool shown = runStartUpStep(false, [](DialogGraphicOption& d) {
        d.XEightButton->setChecked(true);
        d.TurnOffOption->setChecked(true);
        d.okButton->click();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(storedValue("turnOffOption").toBool());
    EXPECT_EQ(storedValue("samples").toInt(), 3);
    EXPECT_EQ(GraphicOptions::Instance().samples, 8);

    // Later start-ups skip the dialog but still publish the stored values.
    GraphicOptions::Instance() = GraphicOptions {};
    store({ { QStringLiteral("samples"), 4 }, { QStringLiteral("useNormalBump"), true } });
    const bool shownAgain = runStartUpStep(false, [](DialogGraphicOption& d) { d.reject(); });
    EXPECT_FALSE(shownAgain);
    const GraphicOptions& options = GraphicOptions::Instance();
    EXPECT_EQ(options.samples, 16);
    EXPECT_TRUE(options.turnOffOption);
    EXPECT_TRUE(options.useShader);
    EXPECT_TRUE(options.useNormalBump);
}

TEST_F(DialogGraphicOptionTest, DontShowAgainWithCancelIsNotStored)
{
    const bool shown = runStartUpStep(false, [](DialogGraphicOption& d) {
        d.TurnOffOption->setChecked(true);
        d.cancelButton->click();
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(storedValue("turnOffOption").toBool());
    EXPECT_FALSE(GraphicOptions::Instance().turnOffOption);
    EXPECT_EQ(GraphicOptions::Instance().samples, 4);
}

TEST_F(DialogGraphicOptionTest, AutomatedRunAcceptsByItselfAndWritesNothing)
{
    store({ { QStringLiteral("samples"), 1 } });
    const Stored before = [] {
        DialogGraphicOption defaults(nullptr);
        return stored();
    }();
    bool closedByItself = false;
    const bool shown = runStartUpStep(true, [&closedByItself](DialogGraphicOption& d) {
        d.XThirtyTwoButton->setChecked(true);
        QObject::connect(&d, &QDialog::accepted, [&closedByItself] { closedByItself = true; });
        // Stand-in for a window manager that never activates the window: the guard then fails.
        QTimer::singleShot(10000, &d, [&d] {
            ADD_FAILURE() << "the automated dialog stayed open";
            d.reject();
        });
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedByItself);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(GraphicOptions::Instance().samples, 2);
}

} // namespace
