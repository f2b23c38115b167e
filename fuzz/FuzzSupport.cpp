#include "FuzzSupport.h"

#include "Common/AppInfo.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"
#include "Support/PrivateHome.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace Tessaly::Fuzz {

namespace {

std::unique_ptr<QTemporaryDir> home;
// Never destroyed: tearing Qt down at exit, after the Library's statics, crashes. Without widgets,
// a message box of a damaged file goes to stderr instead of opening.
QGuiApplication* application = nullptr;

} // namespace

static void initialize()
{
    home = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tessalyne-fuzz-XXXXXX");
    const QByteArray seeds = qgetenv("TESSALYNE_FUZZ_SEEDS");
    Test::UsePrivateHome(home->path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");

    static int argc = 1;
    static char name[] = "tessalyne_fuzz";
    static char* argv[] = { name, nullptr };
    application = new QGuiApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    AppInfo::Instance().InitializeForCurrentProcess();

    if (!seeds.isEmpty()) {
        const QString folder = QString::fromLocal8Bit(seeds) + "/";
        QDir().mkpath(folder);
        WriteSeeds(folder);
        std::exit(0);
    }
}

Input Split(const uint8_t* data, size_t size)
{
    Input input;
    if (size < 2)
        return input;
    input.version = int(data[0]) | int(data[1]) << 8;
    input.record.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    return input;
}

QString ScratchFolder()
{
    const QString folder = home->path() + "/scratch/";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

QString WriteScratchFile(const QString& name, const std::string& bytes)
{
    const QString path = ScratchFolder() + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes.data(), qint64(bytes.size()));
    return path;
}

std::string Versioned(int version, const std::string& record)
{
    const char head[2] = { char(version & 0xFF), char((version >> 8) & 0xFF) };
    return std::string(head, 2) + record;
}

void WriteSeed(const QString& folder, const QString& name, const std::string& bytes)
{
    QFile file(folder + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes.data(), qint64(bytes.size()));
}

void ResetLibrary()
{
    Library& library = TheLibrary();
    library.ReleaseAll();
    library.InitializeMembers();
    auto* fabric = new Fabric();
    library.fabricList.push_back(fabric);
    library.currentFabric = fabric;
    library.colorwayList.assign(1, ColorWay());
    library.currentColorwayIndex = 0;
}

} // namespace Tessaly::Fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tessaly::Fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tessaly::Fuzz::FuzzInput(data, size);
    return 0;
}
