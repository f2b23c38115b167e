#pragma once
// Sends error reports to the report service: one POST of a multipart form with the report's
// twenty-five fields followed by the attached files.

#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHttpMultiPart;
class QNetworkAccessManager;

namespace Tessaly {

class SystemInformation;

using ReportField = QPair<QString, QString>;

class SendDefaultDataToServer : public QWidget
{
    Q_OBJECT

public:
    explicit SendDefaultDataToServer(QWidget* parent = nullptr);
    ~SendDefaultDataToServer() override;

    // Builds and posts the report from the fields below. False when nothing was sent; then no
    // end signal follows.
    bool SendReport();

    // The report's fields in form order.
    static QList<ReportField> ReportFields(const SystemInformation& info, const QString& errorCode,
                                           const QString& errorMessage, const QString& contents, bool isOk);
    // The name an attached file is sent under.
    static QString AttachmentName(const QString& path);
    // The description prefixed with the source place named by the bug-report file's first line.
    static QString ContentsWithSourceLocation(const QByteArray& firstLine, const QString& contents);

    QHttpMultiPart* multiPart = nullptr;
    QNetworkAccessManager* networkManager = nullptr;
    QStringList formKeys;
    QStringList formValues;
    QStringList attachedFiles;
    QString errorMessage;
    QString errorCode;
    QString reportUrl;
    QString replyText;
    QString contents;
    bool isOk = false;

signals:
    // Once per posted report, when it has ended, whether it reached the service or not.
    void SendDataFinished();

public slots:
    void OnReplyFinished(QNetworkReply* reply);
    void OnError(QNetworkReply::NetworkError code);
};

// The one uploader of the process, made by its first user.
extern SendDefaultDataToServer* g_reportUploader;

// A network request to the report service: secure protocols only, the peer's certificate checked,
// and a stalled service gives up instead of keeping the caller waiting.
QNetworkRequest MakeReportRequest(const QString& url);

} // namespace Tessaly
