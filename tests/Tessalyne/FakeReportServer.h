#pragma once
// A local stand-in for the report service: accepts plain HTTP on loopback, reads each request in
// full, splits its multipart form and answers 200.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace Tessaly::Test {

struct FormPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray body;
};

struct FormRequest
{
    QByteArray method;
    QByteArray path;
    QByteArray contentType;
    QList<FormPart> parts;

    QList<QByteArray> fieldNames() const
    {
        QList<QByteArray> names;
        for (const FormPart& part : parts)
            if (part.fileName.isEmpty())
                names << part.name;
        return names;
    }
    QByteArray field(const QByteArray& name) const
    {
        for (const FormPart& part : parts)
            if (part.name == name && part.fileName.isEmpty())
                return part.body;
        return {};
    }
    QList<FormPart> files() const
    {
        QList<FormPart> result;
        for (const FormPart& part : parts)
            if (!part.fileName.isEmpty())
                result << part;
        return result;
    }
};

class FakeReportServer : public QObject
{
    Q_OBJECT

public:
    FakeReportServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onData(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/errorlog").arg(server.serverPort()); }

    QList<FormRequest> requests;
    int connections = 0;

signals:
    void requestReceived();

private:
    void onData(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = buffer.left(headerEnd);
        const QRegularExpression lengthPattern(QStringLiteral("(?i)\\r\\ncontent-length:\\s*(\\d+)"));
        const auto lengthMatch = lengthPattern.match(QString::fromLatin1(head));
        const int length = lengthMatch.hasMatch() ? lengthMatch.captured(1).toInt() : 0;
        if (buffer.size() < headerEnd + 4 + length)
            return;
        FormRequest request;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        const QRegularExpression typePattern(QStringLiteral("(?i)\\r\\ncontent-type:\\s*([^\\r]*)"));
        request.contentType = typePattern.match(QString::fromLatin1(head)).captured(1).toLatin1();
        parseForm(request, buffer.mid(headerEnd + 4, length));
        requests << request;
        buffers.remove(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        socket->disconnectFromHost();
        emit requestReceived();
    }

    static void parseForm(FormRequest& request, const QByteArray& body)
    {
        const int at = request.contentType.indexOf("boundary=");
        if (at < 0)
            return;
        QByteArray boundary = request.contentType.mid(at + 9);
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        int position = body.indexOf(delimiter);
        while (position >= 0) {
            position += delimiter.size();
            if (body.mid(position, 2) == "--")
                break;
            position += 2; // CRLF
            const int next = body.indexOf("\r\n" + delimiter, position);
            if (next < 0)
                break;
            const QByteArray raw = body.mid(position, next - position);
            const int split = raw.indexOf("\r\n\r\n");
            FormPart part;
            for (const QByteArray& line : raw.left(split).split('\n')) {
                const QByteArray header = line.trimmed();
                if (header.toLower().startsWith("content-type:"))
                    part.contentType = header.mid(13).trimmed();
                if (header.toLower().startsWith("content-disposition:")) {
                    const QRegularExpression name(QStringLiteral("[; ]name=\"([^\"]*)\""));
                    const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
                    part.name = name.match(QString::fromUtf8(header)).captured(1).toUtf8();
                    part.fileName = file.match(QString::fromUtf8(header)).captured(1).toUtf8();
                }
            }
            part.body = raw.mid(split + 4);
            request.parts << part;
            position = next + 2;
        }
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffers;
};

} // namespace Tessaly::Test
