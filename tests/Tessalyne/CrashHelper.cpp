// Installs the crash layer with the dump folder given first, then crashes the way the second
// argument says: "segv" (a write through a null pointer) or "terminate" (an exception nobody catches).
#include "Tessalyne/CrashHandleService.h"

#include <QString>

#include <cstring>
#include <stdexcept>

namespace {
[[noreturn]] void throwUncaught()
{
    throw std::runtime_error("nobody catches this");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Tessaly::InstallCrashHandler(QString::fromLocal8Bit(argv[1]));
    if (std::strcmp(argv[2], "segv") == 0) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (std::strcmp(argv[2], "terminate") == 0) {
        throwUncaught();
    }
    return 0;
}
