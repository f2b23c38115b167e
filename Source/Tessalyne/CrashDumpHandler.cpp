#include "Tessalyne/CrashDumpHandler.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace Tessaly {

namespace {

constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS };
constexpr int kMaxFrames = 128;
constexpr size_t kPathCapacity = 4096;

// Prepared at install; read by the handlers.
char g_dumpPath[kPathCapacity];
char g_pendingPath[kPathCapacity];
char g_buildId[128];
std::atomic<bool> g_dumping { false };
bool g_installed = false;
struct sigaction g_previousActions[std::size(kFatalSignals)];
std::terminate_handler g_previousTerminate = nullptr;
void* g_alternateStack = nullptr;

void writeText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0) {
            if (written < 0 && errno == EINTR)
                continue;
            return;
        }
        text += written;
        left -= size_t(written);
    }
}

void writeNumber(int fd, unsigned long long value, unsigned base)
{
    char digits[32];
    int count = 0;
    do {
        const unsigned digit = unsigned(value % base);
        digits[count++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && count < int(sizeof(digits)));
    char text[36];
    int length = 0;
    if (base == 16) {
        text[length++] = '0';
        text[length++] = 'x';
    }
    while (count > 0)
        text[length++] = digits[--count];
    text[length] = '\0';
    writeText(fd, text);
}

// The dump body; async-signal-safe once backtrace() has been called once.
void writeDump(int fd, const char* reason, int signal, const void* address)
{
    writeText(fd, "Tessalyne crash dump\nreason: ");
    writeText(fd, reason);
    writeText(fd, "\nsignal: ");
    writeNumber(fd, (unsigned long long)(unsigned)signal, 10);
    writeText(fd, "\naddress: ");
    writeNumber(fd, (unsigned long long)(uintptr_t)address, 16);
    writeText(fd, "\nprocess: ");
    writeNumber(fd, (unsigned long long)getpid(), 10);
    writeText(fd, "\nbuild id: ");
    writeText(fd, g_buildId);
    writeText(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
}

void writeCrashFiles(const char* reason, int signal, const void* address)
{
    if (g_dumping.exchange(true))
        return;
    const int fd = ::open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeDump(fd, reason, signal, address);
    ::close(fd);
    // The marker names the dump that waits for its report at the next start.
    const int marker = ::open(g_pendingPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (marker >= 0) {
        writeText(marker, g_dumpPath);
        ::close(marker);
    }
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    writeCrashFiles("signal", signal, info ? info->si_addr : nullptr);
    // Default action: the process ends as it would have without us.
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

void onTerminate()
{
    writeCrashFiles("terminate", SIGABRT, nullptr);
    std::abort();
}

// The GNU build id of the program, as hexadecimal text.
int findBuildId(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && info->dlpi_name[0] != '\0')
        return 0; // the main program comes first with an empty name
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const char* cursor = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        const char* end = cursor + header.p_memsz;
        while (cursor + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(cursor);
            const size_t nameSize = (note->n_namesz + 3) & ~size_t(3);
            const size_t descSize = (note->n_descsz + 3) & ~size_t(3);
            const char* desc = cursor + sizeof(ElfW(Nhdr)) + nameSize;
            if (desc + descSize > end)
                break;
            if (note->n_type == NT_GNU_BUILD_ID) {
                static const char hex[] = "0123456789abcdef";
                size_t length = 0;
                for (size_t b = 0; b < note->n_descsz && length + 2 < sizeof(g_buildId); ++b) {
                    const auto byte = static_cast<unsigned char>(desc[b]);
                    g_buildId[length++] = hex[byte >> 4];
                    g_buildId[length++] = hex[byte & 15];
                }
                g_buildId[length] = '\0';
                return 1;
            }
            cursor = desc + descSize;
        }
    }
    return 1;
}

QString newDumpId()
{
    return QStringLiteral("%1-%2")
        .arg(QString::number(QRandomGenerator::system()->generate64(), 16))
        .arg(QString::number(QRandomGenerator::system()->generate64(), 16));
}

bool copyPath(char* target, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (size_t(native.size()) + 1 > kPathCapacity)
        return false;
    std::memcpy(target, native.constData(), size_t(native.size()) + 1);
    return true;
}

const char* const kPendingSuffix = ".pending";

} // namespace

CrashDumpHandler::CrashDumpHandler(const QString& dumpFolder)
    : dumpFolder(dumpFolder)
{
    const QString id = newDumpId();
    const QString dumpPath = dumpFolder + QLatin1Char('/') + id + QStringLiteral(".dmp");
    if (!copyPath(g_dumpPath, dumpPath) || !copyPath(g_pendingPath, dumpPath + QLatin1String(kPendingSuffix)))
        g_dumpPath[0] = g_pendingPath[0] = '\0';
    std::strcpy(g_buildId, "unknown");
    dl_iterate_phdr(findBuildId, nullptr);

    // backtrace() loads its unwinder on first use; never let that happen inside a handler.
    void* frames[4];
    backtrace(frames, 4);

    const size_t stackSize = std::max<size_t>(SIGSTKSZ, 64 * 1024);
    g_alternateStack = std::malloc(stackSize);
    if (g_alternateStack) {
        stack_t stack {};
        stack.ss_sp = g_alternateStack;
        stack.ss_size = stackSize;
        sigaltstack(&stack, nullptr);
    }
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
        struct sigaction action
        {
        };
        action.sa_sigaction = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction(kFatalSignals[i], &action, &g_previousActions[i]);
    }
    g_previousTerminate = std::set_terminate(onTerminate);
    g_dumping = false;
    g_installed = true;
}

CrashDumpHandler::~CrashDumpHandler()
{
    if (!g_installed)
        return;
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &g_previousActions[i], nullptr);
    std::set_terminate(g_previousTerminate);
    g_installed = false;
}

QString CrashDumpHandler::WriteDumpNow()
{
    const QString id = newDumpId();
    const QString path = dumpFolder + QLatin1Char('/') + id + QStringLiteral(".dmp");
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    writeDump(fd, "on request", 0, nullptr);
    ::close(fd);
    return id;
}

QStringList CrashDumpHandler::PendingDumps(const QString& dumpFolder)
{
    QStringList dumps;
    const QDir folder(dumpFolder);
    for (const QString& marker : folder.entryList({ QStringLiteral("*.dmp") + QLatin1String(kPendingSuffix) },
                                                  QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString dump = folder.filePath(marker.chopped(int(std::strlen(kPendingSuffix))));
        if (QFileInfo(dump).isFile() && !QFileInfo(dump).isSymLink())
            dumps << dump;
        else
            QFile::remove(folder.filePath(marker));
    }
    return dumps;
}

void CrashDumpHandler::ClearPending(const QString& dumpPath)
{
    QFile::remove(dumpPath + QLatin1String(kPendingSuffix));
}

} // namespace Tessaly
