#include "Common/KTMessage.h"

#include "Common/BugReport.h"
#include "Common/FrameHandler.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <utility>

namespace Tessaly {

namespace {

MessageSink& sinkStorage()
{
    static MessageSink sink;
    return sink;
}

MessageBoxHandler* g_boxHandler = nullptr;

constexpr unsigned long kFatalPauseMs = 3000;

bool onGuiThread()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// A box can only be shown on the GUI thread of a widget application that registered its box.
// Elsewhere the message goes to the sink or standard error and the caller gets the box's initial answer.
bool canShowBox()
{
    return g_boxHandler && onGuiThread();
}

int deliverWithoutBox(const MessageRecord& record)
{
    if (const MessageSink& sink = sinkStorage(); sink && onGuiThread())
        return sink(record);
    fprintf(stderr, "[%s] %s\n", qPrintable(record.code), qPrintable(record.text));
    return 0;
}

} // namespace

void SetMessageSink(MessageSink sink)
{
    sinkStorage() = std::move(sink);
}

const MessageSink& GetMessageSink()
{
    return sinkStorage();
}

MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler)
{
    return std::exchange(g_boxHandler, handler);
}

int ShowMessageBox(const QString& text)
{
    if (!canShowBox()) {
        deliverWithoutBox({ 0, text, {}, {}, {} });
        return 0;
    }
    const bool savedDrawEnabled = g_drawEnabled;
    g_drawEnabled = false;
    g_boxHandler->ShowBox({ 0, text, {}, {}, {} }, false);
    g_drawEnabled = savedDrawEnabled;
    return 0;
}

int ShowTypedMessageBox(const QString& text, int type)
{
    int result = 0;
    if (!canShowBox()) {
        result = deliverWithoutBox({ type, text, {}, {}, {} });
    } else {
        result = g_boxHandler->ShowBox({ type, text, {}, {}, {} }, false);
    }
    return (type == 0 || type == 2) ? 0 : result;
}

int ShowMessageBoxOnce(const QString& text, int type, const QString& key)
{
    if (type != 1 && type != 5)
        return 1;
    if (!canShowBox()) {
        const int result = deliverWithoutBox({ type, text, key, {}, {} });
        return type == 1 ? 0 : result;
    }
    const int result = g_boxHandler->ShowBox({ type, text, key, {}, {} }, true);
    return type == 1 ? 0 : result;
}

int ShowReportMessageBox(const QString& text, int type, const QString& code, const QString& reportPath)
{
    if (!canShowBox())
        return deliverWithoutBox({ type, text, {}, code, reportPath });
    return g_boxHandler->ShowBox({ type, text, {}, code, reportPath }, false);
}

void ShowErrorBox(const QString& text, const QString& code, const QString& reportPath)
{
    ShowReportMessageBox(text, 9, code, reportPath);
}

void ShowFatalErrorAndQuit(const QString& text, const QString& code, const QString& reportPath)
{
    ShowReportMessageBox(text, 10, code, reportPath);
    QCoreApplication::quit();
    // Gives a report upload time to leave; nobody waits when the box went to a sink.
    if (!sinkStorage())
        QThread::msleep(kFatalPauseMs);
}

void ktAssertFailed(const char* sourceFile, int line)
{
    const QString path = WriteBugReport(sourceFile, line);
    const QString message
        = QObject::tr("The program has experienced an unexpected error and needs to close. We are sorry for the "
                      "inconvenience. Please send the bug report to Support to resolve the problem.")
        + QStringLiteral("\n") + path;
    ShowFatalErrorAndQuit(message, QStringLiteral("E11000"), path);
}

void ReportError(const QString& text, const QString& code, const char* sourceFile, int line)
{
    const QString path = WriteBugReport(sourceFile, line);
    ShowErrorBox(text, code, path);
}

} // namespace Tessaly
