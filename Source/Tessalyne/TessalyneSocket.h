#pragma once
// The local command socket: another program on this machine drives the window with framed command
// packets. It is off until the user turns it on, listens on 127.0.0.1 only, and takes packets only
// after the peer has sent the configured token as its first 32 bytes. Nothing is ever sent back.

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>

namespace Tessaly {

class MainFrameBase;

// Settings of section "preference": "CommandSocketEnabled" (false unless set), "CommandSocketPort"
// and "CommandSocketToken" (32 lowercase hexadecimal digits; without one the socket stays shut).
struct CommandSocketConfig
{
    static constexpr quint16 kDefaultPort = 19300;
    static constexpr int kTokenSize = 32;

    bool enabled = false;
    quint16 port = kDefaultPort;
    QByteArray token;

    static CommandSocketConfig Load();
    bool IsUsable() const;
};

class KTServer : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int kMaxConnections = 4;
    // Packets a connection may have waiting in the queue at once.
    static constexpr size_t kMaxQueuedPackets = 256;

    KTServer(MainFrameBase* frame, const QByteArray& token, QObject* parent = nullptr);
    // Listens on 127.0.0.1 at the port (0 picks a free one); false without a usable token.
    bool Start(quint16 port);
    int ConnectionCount() const;

    // How long a peer may leave a token or packet half sent, in milliseconds.
    int stallTimeoutMs = 10000;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    MainFrameBase* frame = nullptr;
    QByteArray token;
};

class KTTcpSocket : public QTcpSocket
{
    Q_OBJECT

public:
    KTTcpSocket(MainFrameBase* frame, const QByteArray& token, int stallTimeoutMs, QObject* parent = nullptr);

public slots:
    // Takes what has arrived: first the token, then every complete packet, each queued on the 3D
    // view; a partial packet waits for the next notification.
    void readClient();

private:
    // False when the connection was closed.
    bool TakeToken();
    bool TakePacket(bool& complete);
    void Refuse();

    MainFrameBase* frame = nullptr;
    QByteArray token;
    bool admitted = false;
    QByteArray buffer;
    int32_t expected = 0;
    QTimer stallTimer;
};

// Starts the command socket of the window when the settings turn it on; null otherwise.
KTServer* StartCommandSocket(MainFrameBase* frame, QObject* parent);

} // namespace Tessaly
