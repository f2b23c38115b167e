#include "Common/BugReport.h"

#include "Common/PrivateTemporaryFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Tessaly {

namespace {

std::function<QDateTime()>& clockStorage()
{
    static std::function<QDateTime()> clock;
    return clock;
}

std::function<void(FILE*)>& appendixStorage()
{
    static std::function<void(FILE*)> appendix;
    return appendix;
}

bool writeAll(int fd, const QByteArray& data)
{
    const char* cursor = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, cursor, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        left -= written;
    }
    return true;
}

} // namespace

void SetBugReportAppendix(std::function<void(FILE*)> appendix)
{
    appendixStorage() = std::move(appendix);
}

void SetBugReportClock(std::function<QDateTime()> clock)
{
    clockStorage() = std::move(clock);
}

QString WriteBugReport(const char* sourceFile, int line)
{
    const QDateTime now = clockStorage() ? clockStorage()() : QDateTime::currentDateTime();
    const QString name
        = QStringLiteral("BugReport_") + now.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) + QStringLiteral(".txt");
    const QString folder = PrivateTemporaryFolder();
    if (folder.isEmpty())
        return QDir::tempPath() + QLatin1Char('/') + name; // nowhere safe to write: the path only
    const QString path = folder + QLatin1Char('/') + name;

    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return path;
    writeAll(fd,
             QByteArray("ktAssert filePath = ") + (sourceFile ? sourceFile : "")
                 + ", line = " + QByteArray::number(line) + "\n");
    if (appendixStorage()) {
        // The stream takes over the descriptor and closes it.
        if (FILE* stream = ::fdopen(fd, "a")) {
            appendixStorage()(stream);
            std::fclose(stream);
            return path;
        }
    }
    ::close(fd);
    return path;
}

} // namespace Tessaly
