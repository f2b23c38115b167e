#pragma once
// The crash service: a crash leaves a dump that the next start offers to send with the crash
// report; the report box asks it for a dump of the running program to attach to its own report.

#include <QString>

#include <functional>

namespace Tessaly {

class CrashDumpHandler;

class ICrashHandleService
{
public:
    virtual ~ICrashHandleService() = default;
    virtual void SetReportEnabled(bool enabled) = 0;
    // Writes a dump of the running process now; the path of the last dump comes back.
    virtual bool WriteMinidump(QString& dumpPath) = 0;
};

class CrashHandleService : public ICrashHandleService
{
public:
    void SetReportEnabled(bool enabled) override;
    bool WriteMinidump(QString& dumpPath) override;
};

extern CrashHandleService* g_crashHandleService;
extern CrashDumpHandler* g_crashDumpHandler;
extern bool g_sendCrashReport;

// What main does right after the application object exists: creates the crash service, installs
// the handler with the private temporary folder as dump folder and offers what an earlier crash left.
void StartCrashHandling();

// Installs the single crash-dump handler of the process; false when one is installed already.
bool InstallCrashHandler(const QString& dumpFolder);

// Runs after a dump has been written on request: remembers its path and, while reporting is on,
// sends it.
bool OnMinidumpWritten(const QString& dumpFolder, const QString& dumpId, bool succeeded);
QString GetLastDumpPath();

// Posts one dump with the crash report's fields; false when nothing was posted. `finished` runs
// once with the outcome; a report that reached the service is counted in "crash.checkpoint".
bool SendCrashReport(const QString& dumpPath, std::function<void(bool)> finished = {});

// Offers every dump that an earlier crashed run left in the folder and sends those the user agrees
// to. Gives the number of reports posted.
int OfferPendingCrashReports(const QString& dumpFolder, std::function<void(bool)> finished = {});

// The checkpoint file's bookkeeping: date of the last report sent (yyyymmdd, UTC; -1 none) and
// the number sent that day.
struct CrashCheckpoint
{
    int lastDate = -1;
    int count = 0;
};
CrashCheckpoint ReadCrashCheckpoint(const QString& path);
bool RecordCrashReportSent(const QString& path, int today);

} // namespace Tessaly
