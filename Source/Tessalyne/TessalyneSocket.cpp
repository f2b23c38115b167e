#include "Tessalyne/TessalyneSocket.h"

#include "Common/AppInfo.h"
#include "GuiBase/Kizket.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>

namespace Tessaly {

namespace {

int32_t LittleEndianInt(const char* bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Every byte is looked at whatever the first difference, so the time taken tells nothing.
bool SameToken(const QByteArray& given, const QByteArray& expected)
{
    unsigned difference = unsigned(given.size() ^ expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= unsigned(uchar(expected.at(i)) ^ uchar(i < given.size() ? given.at(i) : 0));
    return difference == 0;
}

} // namespace

CommandSocketConfig CommandSocketConfig::Load()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    CommandSocketConfig config;
    config.enabled = settings.value(QStringLiteral("CommandSocketEnabled"), false).toBool();
    bool ok = false;
    const uint port = settings.value(QStringLiteral("CommandSocketPort"), kDefaultPort).toUInt(&ok);
    config.port = ok && port > 0 && port < 65536 ? quint16(port) : kDefaultPort;
    config.token = settings.value(QStringLiteral("CommandSocketToken")).toString().trimmed().toLatin1();
    return config;
}

bool CommandSocketConfig::IsUsable() const
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return enabled && form.match(QString::fromLatin1(token)).hasMatch();
}

KTServer::KTServer(MainFrameBase* frame, const QByteArray& token, QObject* parent)
    : QTcpServer(parent)
    , frame(frame)
    , token(token)
{
    setMaxPendingConnections(kMaxConnections);
}

bool KTServer::Start(quint16 port)
{
    if (token.size() != CommandSocketConfig::kTokenSize)
        return false;
    return listen(QHostAddress::LocalHost, port);
}

int KTServer::ConnectionCount() const
{
    return int(findChildren<KTTcpSocket*>(Qt::FindDirectChildrenOnly).size());
}

void KTServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new KTTcpSocket(frame, token, stallTimeoutMs, this);
    if (!socket->setSocketDescriptor(descriptor) || ConnectionCount() > kMaxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

KTTcpSocket::KTTcpSocket(MainFrameBase* frame, const QByteArray& token, int stallTimeoutMs, QObject* parent)
    : QTcpSocket(parent)
    , frame(frame)
    , token(token)
{
    // Qt's own buffer never holds more than two packets' worth; the rest waits in the kernel.
    setReadBufferSize(2 * Kizket::kMaxPacketSize);
    stallTimer.setSingleShot(true);
    stallTimer.setInterval(stallTimeoutMs);
    connect(&stallTimer, &QTimer::timeout, this, &KTTcpSocket::Refuse);
    connect(this, &QTcpSocket::readyRead, this, &KTTcpSocket::readClient);
    // A peer that connects and sends nothing is a stalled peer too.
    stallTimer.start();
}

void KTTcpSocket::Refuse()
{
    stallTimer.stop();
    buffer.clear();
    expected = 0;
    abort();
    deleteLater();
}

bool KTTcpSocket::TakeToken()
{
    const qsizetype missing = CommandSocketConfig::kTokenSize - buffer.size();
    buffer += read(missing);
    if (buffer.size() < CommandSocketConfig::kTokenSize)
        return true;
    const bool same = SameToken(buffer, token);
    buffer.clear();
    if (!same) {
        Refuse();
        return false;
    }
    admitted = true;
    return true;
}

bool KTTcpSocket::TakePacket(bool& complete)
{
    complete = false;
    if (expected == 0) {
        buffer += read(Kizket::kHeaderSize - buffer.size());
        if (buffer.size() < Kizket::kHeaderSize)
            return true;
        expected = LittleEndianInt(buffer.constData() + 4);
        // The length is bounded before anything is set aside for the payload.
        if (expected < Kizket::kHeaderSize || expected > Kizket::kMaxPacketSize) {
            Refuse();
            return false;
        }
        buffer.reserve(expected);
    }
    buffer += read(expected - buffer.size());
    if (buffer.size() < expected)
        return true;

    const int32_t id = LittleEndianInt(buffer.constData());
    const QByteArray packet = buffer;
    buffer.clear();
    expected = 0;
    complete = true;
    std::unique_ptr<Kizket> kizket = CreateKizket(id, int32_t(packet.size()));
    if (!kizket)
        return true; // an id no command takes: dropped, the link stays
    if (!kizket->ReadPayload(packet)) {
        Refuse();
        return false;
    }
    View3DBase* view = frame ? frame->Get3DView() : nullptr;
    if (!view || view->QueuedPacketCount() >= KTServer::kMaxQueuedPackets) {
        Refuse();
        return false;
    }
    view->QueuePacket(std::move(kizket));
    return true;
}

void KTTcpSocket::readClient()
{
    while (bytesAvailable() > 0) {
        if (!admitted) {
            if (!TakeToken())
                return;
            continue;
        }
        bool complete = false;
        if (!TakePacket(complete))
            return;
        if (!complete)
            break;
    }
    // Half a token or half a packet must be finished in time; a quiet, admitted peer may wait.
    if (!admitted || !buffer.isEmpty())
        stallTimer.start();
    else
        stallTimer.stop();
}

KTServer* StartCommandSocket(MainFrameBase* frame, QObject* parent)
{
    const CommandSocketConfig config = CommandSocketConfig::Load();
    if (!config.IsUsable())
        return nullptr;
    auto* server = new KTServer(frame, config.token, parent);
    if (!server->Start(config.port)) {
        delete server;
        return nullptr;
    }
    return server;
}

} // namespace Tessaly
