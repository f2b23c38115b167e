#pragma once
// A main window inside its title frame, as the start-up builds them, on fresh "Status" and "Path"
// sections; no message box or file dialog ever waits.

#include "Common/AppInfo.h"
#include "Common/ProgramMode.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/KTSingleApplication.h"
#include "Tessalyne/Tessalyne.h"
#include "Tessalyne/TitleFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QVBoxLayout>

namespace Tessaly::Test {

class QuitCounter : public InitializeInterface
{
public:
    void Quit() override { ++quits; }
    int quits = 0;
};

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        ClearSections();
        Build();
    }
    void TearDown() override
    {
        ReleaseMainWindowAndLibrary();
        delete frame;
        frame = nullptr;
        g_workingMode = kSimulationMode;
        ClearSections();
    }
    void Build()
    {
        frame = new TitleFrame;
        g_mainWindow = new Tessalyne(qApp, frame, &quit, QString());
        auto* layout = new QVBoxLayout(frame->contentFrame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(g_mainWindow);
    }
    void Rebuild()
    {
        ReleaseMainWindowAndLibrary();
        delete frame;
        Build();
    }
    static void ClearSections()
    {
        for (const char* section : { "Status", "Path" })
            QSettings(AppInfo::Instance().GetProductName(), QLatin1String(section)).clear();
    }
    Tessalyne* w() const { return g_mainWindow; }

    QuitCounter quit;
    TitleFrame* frame = nullptr;
};

} // namespace Tessaly::Test
