#pragma once
// The free functions through which the whole program tells the user something or reports a fault.
// All run on the GUI thread and show the program's own modal message box.

#include <QString>

#include <functional>

namespace Tessaly {

int ShowMessageBox(const QString& text);
int ShowTypedMessageBox(const QString& text, int type);
int ShowMessageBoxOnce(const QString& text, int type, const QString& key);
int ShowReportMessageBox(const QString& text, int type, const QString& code, const QString& reportPath);
void ShowErrorBox(const QString& text, const QString& code, const QString& reportPath);
void ShowFatalErrorAndQuit(const QString& text, const QString& code, const QString& reportPath);

// The failure path of ktAssert: bug-report line, then the fatal report box. Returns to the caller.
void ktAssertFailed(const char* sourceFile, int line);

// Does nothing when the condition holds; the caller goes on after a failed check.
inline void ktAssert(bool condition, const char* sourceFile, int line)
{
    if (!condition)
        ktAssertFailed(sourceFile, line);
}

// The non-fatal error report with an error code ("E12013" and the like).
void ReportError(const QString& text, const QString& code, const char* sourceFile, int line);

// What a message box would show. With a sink installed every box is handed to it instead of
// being shown, and the sink's answer is the box's result code: tests and batch runs never wait
// on a modal window.
struct MessageRecord
{
    int type = 0;
    QString text;
    QString key;
    QString code;
    QString reportPath;
};
using MessageSink = std::function<int(const MessageRecord&)>;
void SetMessageSink(MessageSink sink);
const MessageSink& GetMessageSink();

// The program's message box, registered by the application at start-up. Without one, messages
// go to the sink or to standard error.
class MessageBoxHandler
{
public:
    virtual ~MessageBoxHandler() = default;
    // Shows the box modally and gives its result code. With once set, a box whose "Do not show
    // again" the user ticked (or that has none) gives its first answer without showing.
    virtual int ShowBox(const MessageRecord& record, bool once) = 0;
};
// The handler stays the caller's; null unregisters it. Gives the handler registered before.
MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler);

} // namespace Tessaly

#define KT_ASSERT(condition) ::Tessaly::ktAssert(static_cast<bool>(condition), __FILE__, __LINE__)
#define KT_REPORT_ERROR(text, code) ::Tessaly::ReportError((text), (code), __FILE__, __LINE__)
