#include "Common/KTMessage.h"

#include <cstdio>

// Interim forms until the message box exists: every message goes to the sink, or to standard error.
namespace Tessaly {

namespace {
MessageSink& sinkStorage()
{
    static MessageSink sink;
    return sink;
}

int deliver(const MessageRecord& record)
{
    if (const auto& sink = sinkStorage())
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

int ShowMessageBox(const QString& text)
{
    deliver({0, text, {}, {}, {}});
    return 0;
}

int ShowTypedMessageBox(const QString& text, int type)
{
    const int result = deliver({type, text, {}, {}, {}});
    return (type == 0 || type == 2) ? 0 : result;
}

int ShowMessageBoxOnce(const QString& text, int type, const QString& key)
{
    if (type != 1 && type != 5)
        return 1;
    const int result = deliver({type, text, key, {}, {}});
    return type == 1 ? 0 : result;
}

int ShowReportMessageBox(const QString& text, int type, const QString& code, const QString& reportPath)
{
    return deliver({type, text, {}, code, reportPath});
}

void ShowErrorBox(const QString& text, const QString& code, const QString& reportPath)
{
    ShowReportMessageBox(text, 9, code, reportPath);
}

void ShowFatalErrorAndQuit(const QString& text, const QString& code, const QString& reportPath)
{
    ShowReportMessageBox(text, 10, code, reportPath);
}

void ktAssertFailed(const char* sourceFile, int line)
{
    ShowFatalErrorAndQuit(QString::asprintf("ktAssert filePath = %s, line = %d", sourceFile, line), "E11000", {});
}

void ReportError(const QString& text, const QString& code, const char* sourceFile, int line)
{
    Q_UNUSED(sourceFile);
    Q_UNUSED(line);
    ShowErrorBox(text, code, {});
}

} // namespace Tessaly
