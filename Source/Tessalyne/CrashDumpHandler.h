#pragma once
// The process's crash-dump writer: fatal-signal handlers on an alternate stack and a terminate
// handler write a small dump (signal, fault address, backtrace, build id) into the dump folder and
// leave a marker, so that the next start can offer the report. Everything the handlers touch is
// prepared when the handler is installed; the handlers themselves only call async-signal-safe
// functions.

#include <QString>

namespace Tessaly {

class CrashDumpHandler
{
public:
    // Installs the handlers; dumps go to the given folder.
    explicit CrashDumpHandler(const QString& dumpFolder);
    ~CrashDumpHandler();
    CrashDumpHandler(const CrashDumpHandler&) = delete;
    CrashDumpHandler& operator=(const CrashDumpHandler&) = delete;

    // Writes a dump of the running process now; gives the dump id ("" when nothing was written).
    QString WriteDumpNow();

    QString DumpFolder() const { return dumpFolder; }

    // The dump files a crashed run left, each still waiting for its report.
    static QStringList PendingDumps(const QString& dumpFolder);
    // Forgets that a dump waits for its report (the dump file stays).
    static void ClearPending(const QString& dumpPath);

private:
    QString dumpFolder;
};

} // namespace Tessaly
