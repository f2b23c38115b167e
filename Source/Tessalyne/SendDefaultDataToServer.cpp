#include "Tessalyne/SendDefaultDataToServer.h"

#include "Common/AppInfo.h"
#include "Common/ServerAddressFile.h"
#include "Tessalyne/SystemInformation.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QDebug>

namespace Tessaly {

SendDefaultDataToServer* g_reportUploader = nullptr;

namespace {

constexpr int kTransferTimeoutMs = 60000;
constexpr qint64 kFirstLineLimit = 4096;
constexpr qint64 kReplyLimit = 64 * 1024;

QHttpPart textPart(const QString& key, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(key));
    part.setBody(value.toUtf8());
    return part;
}

} // namespace

QNetworkRequest MakeReportRequest(const QString& url)
{
    QNetworkRequest request { QUrl(url) };
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::SecureProtocols);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
    request.setTransferTimeout(kTransferTimeoutMs);
    return request;
}

SendDefaultDataToServer::SendDefaultDataToServer(QWidget* parent)
    : QWidget(parent)
{ }

SendDefaultDataToServer::~SendDefaultDataToServer() = default;

QList<ReportField> SendDefaultDataToServer::ReportFields(const SystemInformation& info, const QString& errorCode,
                                                         const QString& errorMessage, const QString& contents,
                                                         bool isOk)
{
    const AppInfo& app = AppInfo::Instance();
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(app.majorVersion)
                                .arg(app.minorVersion)
                                .arg(app.patchVersion)
                                .arg(app.buildNumber);
    const QString processor = QString::fromLocal8Bit(info.processor.constData());
    const bool crash = errorCode.startsWith(QLatin1Char('E'));
    return {
        { QStringLiteral("UserID"), info.userId },
        { QStringLiteral("ProductID"), QString::number(info.productId) },
        { QStringLiteral("ProductFullName"), app.GetProductName() },
        { QStringLiteral("Edition"), QString::number(info.edition) },
        { QStringLiteral("OSType"), QString::number(info.osType) },
        { QStringLiteral("OSName"), SystemInformation::GetOSName(info.osType) },
        { QStringLiteral("Language"), QString::number(info.language) },
        { QStringLiteral("LanguageName"), SystemInformation::GetLanguageName(info.language) },
        { QStringLiteral("ProcessBitType"), QString::number(info.processBit) },
        { QStringLiteral("ProcessBitName"), SystemInformation::GetProcessBitName(info.processBit) },
        { QStringLiteral("HardwareID"), info.hardwareId },
        { QStringLiteral("Version"), version },
        { QStringLiteral("GraphicCardModelName"), QString::fromLocal8Bit(info.graphicsCard.constData()) },
        { QStringLiteral("MemorySize"), QString::fromLocal8Bit(info.memorySize.constData()) },
        { QStringLiteral("Resolution"), QString::fromLocal8Bit(info.resolution.constData()) },
        { QStringLiteral("MacModelName"), processor },
        { QStringLiteral("CPU"), processor },
        { QStringLiteral("MacSerialNumber"), info.serialNumber },
        { QStringLiteral("ErrorCode"), errorCode },
        { QStringLiteral("ErrorMessage"), errorMessage },
        { QStringLiteral("PrivateIP"), info.privateIp },
        { QStringLiteral("PublicIP"), info.publicIp },
        { QStringLiteral("Section"), crash ? QStringLiteral("KIZ3D-CRASH") : QStringLiteral("KIZ3D-WARNING") },
        { QStringLiteral("Contents"), contents },
        { QStringLiteral("IsOk"), isOk ? QStringLiteral("1") : QStringLiteral("0") },
    };
}

QString SendDefaultDataToServer::AttachmentName(const QString& path)
{
    QString name = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    static const QRegularExpression unwanted(QStringLiteral("[^a-zA-z\\.\\_\\d]*"));
    name.remove(unwanted);
    if (name.isEmpty())
        return QStringLiteral("Crash_Report.txt");
    const QStringList pieces = name.split(QLatin1Char('.'));
    if (pieces.size() >= 2 && !pieces.first().isEmpty())
        return name;
    return QStringLiteral("Crash_Report.") + pieces.last();
}

QString SendDefaultDataToServer::ContentsWithSourceLocation(const QByteArray& firstLine, const QString& contents)
{
    const QString line = QString::fromLocal8Bit(firstLine);
    if (line.isEmpty() || !line.contains(QStringLiteral("filePath")) || !line.contains(QStringLiteral("line")))
        return contents;
    const QStringList pieces = line.split(QLatin1Char(','));
    const QString last = pieces.last();
    const int equals = last.indexOf(QLatin1Char('='));
    const QString lineNumber = equals < 0 ? QString() : last.mid(equals + 2);
    const QString first = pieces.first();
    // Source paths are written with either separator.
    const int slash = std::max(first.lastIndexOf(QLatin1Char('\\')), first.lastIndexOf(QLatin1Char('/')));
    const QString fileName = first.mid(slash + 1);
    return fileName + QStringLiteral(" ") + lineNumber + QStringLiteral(", \n") + contents;
}

bool SendDefaultDataToServer::SendReport()
{
    QString bugReport;
    for (const QString& path : attachedFiles)
        if (path.contains(QStringLiteral("BugReport_"), Qt::CaseInsensitive))
            bugReport = path;
    if (!bugReport.isEmpty()) {
        QFile file(bugReport);
        if (file.open(QIODevice::ReadOnly))
            contents = ContentsWithSourceLocation(file.readLine(kFirstLineLimit), contents);
    }

    const QList<ReportField> fields
        = ReportFields(SystemInformation::Collect(), errorCode, errorMessage, contents, isOk);
    formKeys.clear();
    formValues.clear();
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const ReportField& field : fields) {
        formKeys << field.first;
        formValues << field.second;
        form->append(textPart(field.first, field.second));
    }
    for (const QString& path : attachedFiles) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            delete form;
            return false;
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(AttachmentName(path)));
        part.setBody(file.readAll());
        form->append(part);
    }

    reportUrl = GetErrorLogUrl();
    if (!networkManager) {
        networkManager = new QNetworkAccessManager(this);
        connect(networkManager, &QNetworkAccessManager::finished, this, &SendDefaultDataToServer::OnReplyFinished);
    }
    multiPart = form;
    QNetworkReply* reply = networkManager->post(MakeReportRequest(reportUrl), form);
    form->setParent(reply);
    connect(reply, &QNetworkReply::errorOccurred, this, &SendDefaultDataToServer::OnError);
    return true;
}

void SendDefaultDataToServer::OnReplyFinished(QNetworkReply* reply)
{
    replyText = QString::fromUtf8(reply->read(kReplyLimit));
    if (multiPart && multiPart->parent() == reply)
        multiPart = nullptr;
    reply->deleteLater();
    formKeys.clear();
    formValues.clear();
    attachedFiles.clear();
    emit SendDataFinished();
}

void SendDefaultDataToServer::OnError(QNetworkReply::NetworkError code)
{
    // The reply finishes right after its error; the end is signalled there, once.
    qWarning("error report upload failed: %d", int(code));
}

} // namespace Tessaly
