#pragma once
// A private home for a test or fuzz process, so that nothing touches the user's settings or files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace Tessaly::Test {

// Creates the usual folders below root and points HOME, the XDG folders and TMPDIR at them.
inline void UsePrivateHome(const QString& root)
{
    const QByteArray base = root.toLocal8Bit();
    for (const char* sub : { "/config", "/data", "/cache", "/tmp", "/runtime" })
        QDir().mkpath(QString::fromLocal8Bit(base + sub));
    QFile::setPermissions(QString::fromLocal8Bit(base + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", base);
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    qputenv("TMPDIR", base + "/tmp");
}

} // namespace Tessaly::Test
