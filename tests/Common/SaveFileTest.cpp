#include "Common/SaveFile.h"

#include "Common/AppInfo.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <sys/resource.h>

using namespace Tessaly;
using Tessaly::Test::readAll;
using Tessaly::Test::writeAll;

namespace {

// Lowers this process's file-size limit; a write past it fails with EFBIG instead of a signal.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_previous {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

QByteArray randomBytes(int size)
{
    QRandomGenerator random(7);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Each writes at least the given bytes to target; sources sit in their own folder.
using Writer = std::function<bool(const QString& target, const QString& sources, const QByteArray& data)>;

bool writeTypedThroughQFile(const QString& target, const QString& sources, const QByteArray&)
{
    TypedFile typed(target, TypedFile::QFileBackEnd, 0, "w");
    return typed.TakeBodyFromFile(sources + "body") && typed.WriteWithQFile();
}

bool writeTypedThroughFile(const QString& target, const QString&, const QByteArray& data)
{
    TypedFile typed(target, TypedFile::FileBackEnd, 11, "w");
    FILE* out = nullptr;
    if (!typed.GetBodyFile(out))
        return false;
    std::fwrite(data.constData(), 1, size_t(data.size()), out);
    return typed.FinishBody(out);
}

} // namespace

// A failing write (disk full, a file-size limit) must neither replace the old file nor leave a
// truncated or temporary file beside it, whether the failure shows in a write or in the last flush.
TEST(SaveFile, FailedWritesKeepTheOldFileWhole)
{
    AppInfo::Instance().InitializeForCurrentProcess();
    const QByteArray data = randomBytes(10000);
    const struct
    {
        const char* name;
        Writer write;
    } writers[] = {
        { "whole file",
          [](const QString& target, const QString&, const QByteArray& bytes) {
              return SaveFileContents(target, bytes);
          } },
        { "typed file through QFile", writeTypedThroughQFile },
        { "typed file through FILE", writeTypedThroughFile },
        { "zip archive",
          [](const QString& target, const QString& sources, const QByteArray&) {
              return MakeZipFile(target, { sources + "body" });
          } },
    };
    const QByteArray old = randomBytes(1000).replace(0, 4, "OLD!");
    for (const auto& w : writers) {
        // The limits fall into every part of the new file, its last bytes included.
        QTemporaryDir full;
        writeAll(full.path() + "/src/body", data);
        ASSERT_TRUE(w.write(full.path() + "/coat.pac", full.path() + "/src/", data)) << w.name;
        const rlim_t size = rlim_t(QFileInfo(full.path() + "/coat.pac").size());
        ASSERT_GE(size, rlim_t(data.size())) << w.name;
        for (const rlim_t limit : { rlim_t(1), rlim_t(1000), size / 2, size - 100, size - 1 }) {
            QTemporaryDir dir;
            const QString target = dir.path() + "/out/coat.pac";
            const QString sources = dir.path() + "/src/";
            writeAll(target, old);
            writeAll(sources + "body", data);
            bool written = true;
            {
                FileSizeLimit lowered(limit);
                ASSERT_TRUE(lowered.isSet());
                written = w.write(target, sources, data);
            }
            EXPECT_FALSE(written) << w.name << " under " << limit;
            EXPECT_EQ(readAll(target), old) << w.name << " under " << limit;
            EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden), QStringList({ "coat.pac" }))
                << w.name << " under " << limit;
        }
    }
}
