// The local command socket seen from a peer program: the token first, then framed packets, each
// queued on the 3D view and run one per tick; bad frames close the link; nothing is ever sent back.

#include "Common/AppInfo.h"
#include "Common/ProgramMode.h"
#include "GuiBase/Kizket.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Support/LibraryFixture.h"
#include "Support/PacketBytes.h"
#include "Tessalyne/TessalyneSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Tessaly;

namespace {

const QByteArray kToken = "0123456789abcdef0123456789abcdef";

class SocketFrame : public MainFrameBase
{
public:
    View3DBase view;
    std::vector<int32_t> ran;
    std::vector<QString> paths;

    View3DBase* Get3DView() override { return &view; }
    void ExecuteKizket(Kizket* packet) override
    {
        ran.push_back(packet->commandId);
        if (auto* p = dynamic_cast<FilePathKizket*>(packet))
            paths.push_back(p->path);
    }
};

using Test::Float;
using Test::Int;
using Test::Packet;
using Test::Text;

bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class CommandSocketTest : public Test::LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        View3DBase::firstTick = false;
        g_workingMode = kSimulationMode;
        frame.view.mainFrame = &frame;
        server = std::make_unique<KTServer>(&frame, kToken);
        server->stallTimeoutMs = 300;
        ASSERT_TRUE(server->Start(0));
    }
    void TearDown() override
    {
        peer.abort();
        server.reset();
        QCoreApplication::processEvents();
        LibraryFixture::TearDown();
    }
    void Connect(bool withToken = true)
    {
        peer.connectToHost(QHostAddress::LocalHost, server->serverPort());
        ASSERT_TRUE(peer.waitForConnected(3000));
        if (withToken)
            Send(kToken);
    }
    void Send(const QByteArray& bytes)
    {
        peer.write(bytes);
        peer.flush();
        ASSERT_TRUE(WaitFor([this] { return peer.bytesToWrite() == 0; }));
    }
    bool Closed() { return WaitFor([this] { return peer.state() == QAbstractSocket::UnconnectedState; }); }
    // Lets the socket read what came, then proves the link still stands.
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void Tick()
    {
        frame.view.frameDrawn = true;
        frame.view.Tick();
    }

    SocketFrame frame;
    std::unique_ptr<KTServer> server;
    QTcpSocket peer;
};

} // namespace

TEST_F(CommandSocketTest, APeerWithoutTheTokenIsClosedAndNothingIsQueued)
{
    Connect(false);
    // Four whole quit packets: 32 bytes that are not the token.
    Send(Packet(667) + Packet(667) + Packet(667) + Packet(667));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(frame.view.QueuedPacketCount(), 0u);
}

TEST_F(CommandSocketTest, APeerThatStallsBeforeTheTokenIsEndCutOff)
{
    Connect(false);
    Send(kToken.left(10));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(frame.view.QueuedPacketCount(), 0u);
}

TEST_F(CommandSocketTest, APacketSplitOverTwoWritesRunsOnce)
{
    Connect();
    const QByteArray packet = Packet(0, Text("/tmp/look.ZPrj"));
    Send(packet.left(11));
    Settle();
    EXPECT_EQ(frame.view.QueuedPacketCount(), 0u);
    Send(packet.mid(11));
    ASSERT_TRUE(WaitFor([this] { return frame.view.QueuedPacketCount() == 1; }));
    Tick();
    Tick();
    EXPECT_EQ(frame.ran, std::vector<int32_t> { 0 });
    EXPECT_EQ(frame.paths, std::vector<QString> { QStringLiteral("/tmp/look.ZPrj") });
    EXPECT_EQ(peer.state(), QAbstractSocket::ConnectedState);
}

TEST_F(CommandSocketTest, TwoPacketsInOneWriteRunInOrderOnePerTick)
{
    Connect();
    Send(Packet(668) + Packet(2667));
    ASSERT_TRUE(WaitFor([this] { return frame.view.QueuedPacketCount() == 2; }));
    Tick();
    EXPECT_EQ(frame.ran, std::vector<int32_t> { 668 });
    Tick();
    EXPECT_EQ(frame.ran, (std::vector<int32_t> { 668, 2667 }));
}

TEST_F(CommandSocketTest, AnUnknownIdIsDroppedAndTheNextPacketIsRead)
{
    Connect();
    Send(Packet(4, Int(7)) + Packet(669) + Packet(667));
    ASSERT_TRUE(WaitFor([this] { return frame.view.QueuedPacketCount() == 1; }));
    Tick();
    EXPECT_EQ(frame.ran, std::vector<int32_t> { 667 });
    EXPECT_EQ(peer.state(), QAbstractSocket::ConnectedState);
}

TEST_F(CommandSocketTest, LengthsOutsideEightTo65536AndCountsPastTheEndCloseTheLink)
{
    const QByteArray bad[] = {
        Int(667) + Int(7),
        Int(667) + Int(65537),
        Int(667) + Int(-1),
        Packet(0, Int(100) + "short"),
        Packet(0, Int(-4)),
    };
    for (const QByteArray& frameBytes : bad) {
        Connect();
        Send(frameBytes);
        EXPECT_TRUE(Closed()) << frameBytes.toHex().constData();
        EXPECT_EQ(frame.view.QueuedPacketCount(), 0u);
        peer.abort();
    }
    // The largest packet allowed still passes.
    Connect();
    Send(Packet(0, Text(QByteArray(65536 - 12, 'a'))));
    ASSERT_TRUE(WaitFor([this] { return frame.view.QueuedPacketCount() == 1; }));
}

TEST_F(CommandSocketTest, NothingIsEverSentBack)
{
    Connect();
    Send(Packet(667) + Packet(4) + Packet(333, Int(600) + Int(800) + Int(0) + Int(0) + Float(0) + Int(0) + Text("a.png")
                                                  + QByteArray(1, '\0') + Text("")));
    ASSERT_TRUE(WaitFor([this] { return frame.view.QueuedPacketCount() == 2; }));
    Send(Int(667) + Int(3));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(peer.bytesAvailable(), 0);
    EXPECT_TRUE(peer.readAll().isEmpty());
}

TEST_F(CommandSocketTest, ConnectionsBeyondTheCapAreRefused)
{
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int i = 0; i < KTServer::kMaxConnections + 1; ++i) {
        peers.push_back(std::make_unique<QTcpSocket>());
        peers.back()->connectToHost(QHostAddress::LocalHost, server->serverPort());
        ASSERT_TRUE(peers.back()->waitForConnected(3000));
    }
    ASSERT_TRUE(WaitFor([&] { return peers.back()->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server->ConnectionCount(), KTServer::kMaxConnections);
    EXPECT_EQ(peers.front()->state(), QAbstractSocket::ConnectedState);
}

TEST(CommandSocketConfig, TheSocketIsOffUntilTurnedOnWithAWellFormedTokenAndListensOnLoopbackOnly)
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    for (const char* key : { "CommandSocketEnabled", "CommandSocketPort", "CommandSocketToken" })
        settings.remove(QLatin1String(key));
    settings.sync();
    EXPECT_FALSE(CommandSocketConfig::Load().enabled);
    EXPECT_EQ(StartCommandSocket(nullptr, nullptr), nullptr);

    settings.setValue(QStringLiteral("CommandSocketEnabled"), true);
    settings.setValue(QStringLiteral("CommandSocketToken"), QStringLiteral("not-a-token"));
    settings.sync();
    EXPECT_EQ(StartCommandSocket(nullptr, nullptr), nullptr);

    settings.setValue(QStringLiteral("CommandSocketToken"), QString::fromLatin1(kToken));
    settings.setValue(QStringLiteral("CommandSocketPort"), 0);
    settings.sync();
    std::unique_ptr<KTServer> server(StartCommandSocket(nullptr, nullptr));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    server.reset();
    for (const char* key : { "CommandSocketEnabled", "CommandSocketPort", "CommandSocketToken" })
        settings.remove(QLatin1String(key));
}
