#include "Tessalyne/SystemInformation.h"

#include "Common/AppInfo.h"
#include "Renderer/GraphicOptions.h"

#include <QFile>
#include <QGuiApplication>
#include <QMessageAuthenticationCode>
#include <QNetworkInterface>
#include <QScreen>

namespace Tessaly {

namespace {

constexpr std::uint32_t kOsLinux = 2100;

// First line of /proc/cpuinfo's "model name".
QByteArray processorName()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (int i = 0; i < 4096 && !file.atEnd(); ++i) {
        const QByteArray line = file.readLine(4096);
        if (line.startsWith("model name")) {
            const int colon = line.indexOf(':');
            return colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

QByteArray memoryText()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (int i = 0; i < 256 && !file.atEnd(); ++i) {
        const QByteArray line = file.readLine(1024);
        if (line.startsWith("MemTotal:")) {
            bool ok = false;
            const qulonglong kb = line.mid(9).trimmed().split(' ').value(0).toULongLong(&ok);
            return ok ? QByteArray::number(kb / 1024) + " MB" : QByteArray();
        }
    }
    return {};
}

QByteArray resolutionText()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    const QSize size = screen->size() * screen->devicePixelRatio();
    return QByteArray::number(size.width()) + " x " + QByteArray::number(size.height());
}

QString privateAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    return {};
}

} // namespace

QString HashedMachineId(const QByteArray& machineId)
{
    const QByteArray id = machineId.trimmed();
    if (id.isEmpty())
        return {};
    // Keyed by the product, as machine-id(5) asks of applications.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(id, QByteArrayLiteral("Tessalyne report id"), QCryptographicHash::Sha256)
            .toHex());
}

SystemInformation SystemInformation::Collect()
{
    SystemInformation info;
    const AppInfo& app = AppInfo::Instance();
    info.productId = std::uint32_t(app.productId);
    info.osType = kOsLinux;
    info.language = std::uint32_t(GetLanguageCode(app.GetProductName()));
    info.processBit = sizeof(void*) == 8 ? 3001 : 3000;
    QFile machineId(QStringLiteral("/etc/machine-id"));
    if (machineId.open(QIODevice::ReadOnly))
        info.hardwareId = HashedMachineId(machineId.read(256));
    info.privateIp = privateAddress();
    info.processor = processorName();
    info.memorySize = memoryText();
    // The renderer string of the OpenGL report; empty before the 3D window set up its context.
    info.graphicsCard = GLRendererName();
    info.resolution = resolutionText();
    return info;
}

QString SystemInformation::GetOSName(std::uint32_t code)
{
    switch (code) {
    case 2000:
        return QStringLiteral("OS_WIN_NT");
    case 2001:
        return QStringLiteral("OS_WIN_XP");
    case 2002:
        return QStringLiteral("OS_WIN_VISTA");
    case 2003:
        return QStringLiteral("OS_WIN_7");
    case 2004:
        return QStringLiteral("OS_WIN_2003");
    case 2005:
        return QStringLiteral("OS_WIN_2008");
    case 2006:
        return QStringLiteral("OS_WIN_8");
    case 2007:
        return QStringLiteral("OS_WIN_9");
    case 2008:
        return QStringLiteral("OS_WIN_10");
    case 2009:
        return QStringLiteral("OS_WIN_8_1");
    case 2100:
        return QStringLiteral("OS_LINUX");
    case 2200:
        return QStringLiteral("OS_MAC_OSX_10_5_PREV");
    case 2201:
        return QStringLiteral("OS_MAC_OSX_10_6");
    case 2202:
        return QStringLiteral("OS_MAC_OSX_10_7");
    case 2203:
        return QStringLiteral("OS_MAC_OSX_10_8");
    case 2204:
        return QStringLiteral("OS_MAC_OSX_10_9");
    case 2205:
        return QStringLiteral("OS_MAC_OSX_10_10");
    case 2206:
        return QStringLiteral("OS_MAC_OSX_10_11");
    default:
        return {};
    }
}

QString SystemInformation::GetLanguageName(std::uint32_t code)
{
    static const char* const names[]
        = { "LANGUAGE_KOREAN",     "LANGUAGE_ARABIC",  "LANGUAGE_CHINESE", "LANGUAGE_JAPANESE",
            "LANGUAGE_FRENCH",     "LANGUAGE_RUSSIAN", "LANGUAGE_TURKISH", "LANGUAGE_ENGLISH",
            "LANGUAGE_PORTUGUESE", "LANGUAGE_SPANISH", "LANGUAGE_ITALIAN" };
    if (code < 5000 || code - 5000 >= std::size(names))
        return {};
    return QString::fromLatin1(names[code - 5000]);
}

QString SystemInformation::GetProcessBitName(std::uint32_t code)
{
    switch (code) {
    case 3000:
        return QStringLiteral("32 Bit");
    case 3001:
        return QStringLiteral("64 Bit");
    case 3002:
        return QStringLiteral("128 Bit");
    default:
        return {};
    }
}

} // namespace Tessaly
