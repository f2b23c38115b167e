#include "Common/ServerAddressFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace Tessaly {

namespace {

// Build settings. The reserved ".invalid" names never resolve, so a build that has not been given
// its service addresses sends nothing anywhere.
const char* const kDefaultApiHost = "api.tessalyne.invalid";
const char* const kDefaultSiteUrl = "https://www.tessalyne.invalid";

QString& errorLogUrlForTesting()
{
    static QString url;
    return url;
}

QString serverAddressFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/KIZ_URL.txt");
}

} // namespace

QString ReadServerAddress(const QString& key)
{
    return ReadServerAddress(key, serverAddressFilePath());
}

QString ReadServerAddress(const QString& key, const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        const QStringList parts = line.split(QLatin1Char(':'));
        // The first line that is not exactly "key: value" ends the scan.
        if (parts.size() != 2)
            break;
        if (parts[0].trimmed() == key)
            return parts[1].trimmed();
    }
    return {};
}

QString GetErrorLogUrl()
{
    if (!errorLogUrlForTesting().isEmpty())
        return errorLogUrlForTesting();
    QString host = ReadServerAddress(QStringLiteral("api"));
    if (host.isEmpty())
        host = QString::fromLatin1(kDefaultApiHost);
    return QStringLiteral("https://") + host + QStringLiteral("/errorlog");
}

QString GetSiteUrl()
{
    const QString site = ReadServerAddress(QStringLiteral("site"));
    return site.isEmpty() ? QString::fromLatin1(kDefaultSiteUrl) : site;
}

void SetErrorLogUrlForTesting(const QString& url)
{
    errorLogUrlForTesting() = url;
}

} // namespace Tessaly
