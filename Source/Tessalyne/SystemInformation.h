#pragma once
// Who and what is running on which machine: the facts that crash and error reports send.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Tessaly {

class SystemInformation
{
public:
    // The facts of this process and machine.
    static SystemInformation Collect();

    static QString GetOSName(std::uint32_t code);
    static QString GetLanguageName(std::uint32_t code);
    static QString GetProcessBitName(std::uint32_t code);

    QString userId;
    std::uint32_t productId = 0;
    std::uint32_t edition = 0;
    std::uint32_t osType = 0;
    std::uint32_t language = 0;
    std::uint32_t processBit = 0;
    QString hardwareId;
    QString serialNumber;
    QString privateIp;
    QString publicIp;
    QByteArray processor;
    QByteArray graphicsCard;
    QByteArray memorySize;
    QByteArray resolution;
};

// A hash of the machine id, never the id itself: "" when the machine has none.
QString HashedMachineId(const QByteArray& machineId);

} // namespace Tessaly
