#include "Tessalyne/CrashHandleService.h"

#include "Common/AppInfo.h"
#include "Common/KTMessage.h"
#include "Common/PrivateTemporaryFolder.h"
#include "Common/SaveFile.h"
#include "Common/ServerAddressFile.h"
#include "Tessalyne/CrashDumpHandler.h"
#include "Tessalyne/SendDefaultDataToServer.h"
#include "Tessalyne/SystemInformation.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimeZone>
#include <QDebug>

#include <algorithm>

namespace Tessaly {

CrashHandleService* g_crashHandleService = nullptr;
CrashDumpHandler* g_crashDumpHandler = nullptr;
bool g_sendCrashReport = true;

namespace {

QString g_lastDumpPath;

const char* const kCheckpointFile = "crash.checkpoint";

int todayUtc()
{
    const QDate today = QDateTime::currentDateTimeUtc().date();
    return today.year() * 10000 + today.month() * 100 + today.day();
}

// The crash report: the report's fields ordered by name.
QList<ReportField> crashReportFields()
{
    QList<ReportField> fields
        = SendDefaultDataToServer::ReportFields(SystemInformation::Collect(), QStringLiteral("E11000"),
                                                QStringLiteral("Empty Error Message"), QString(), false);
    std::sort(fields.begin(), fields.end(),
              [](const ReportField& a, const ReportField& b) { return a.first < b.first; });
    return fields;
}

} // namespace

void CrashHandleService::SetReportEnabled(bool enabled)
{
    g_sendCrashReport = enabled;
}

bool CrashHandleService::WriteMinidump(QString& dumpPath)
{
    const QString id = g_crashDumpHandler ? g_crashDumpHandler->WriteDumpNow() : QString();
    const bool written = !id.isEmpty();
    if (written) {
        OnMinidumpWritten(g_crashDumpHandler->DumpFolder(), id, true);
        qDebug("crash service: dump written.");
    } else {
        qWarning("crash service: dump could not be written.");
    }
    dumpPath = GetLastDumpPath();
    return written;
}

void StartCrashHandling()
{
    if (!g_crashHandleService)
        g_crashHandleService = new CrashHandleService;
    const QString dumpFolder = PrivateTemporaryFolder();
    if (dumpFolder.isEmpty() || !InstallCrashHandler(dumpFolder))
        return;
    OfferPendingCrashReports(dumpFolder);
}

bool InstallCrashHandler(const QString& dumpFolder)
{
    if (g_crashDumpHandler)
        return false;
    g_crashDumpHandler = new CrashDumpHandler(dumpFolder);
    return true;
}

bool OnMinidumpWritten(const QString& dumpFolder, const QString& dumpId, bool succeeded)
{
    g_lastDumpPath = dumpFolder + QLatin1Char('/') + dumpId + QStringLiteral(".dmp");
    if (g_sendCrashReport)
        SendCrashReport(g_lastDumpPath);
    return succeeded;
}

QString GetLastDumpPath()
{
    return g_lastDumpPath;
}

CrashCheckpoint ReadCrashCheckpoint(const QString& path)
{
    CrashCheckpoint checkpoint;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return checkpoint;
    if (file.readLine(64).trimmed() != "GBP1")
        return checkpoint;
    bool ok = false;
    const int date = file.readLine(64).trimmed().toInt(&ok);
    checkpoint.lastDate = ok ? date : -1;
    const int count = file.readLine(64).trimmed().toInt(&ok);
    checkpoint.count = ok && count >= 0 ? count : 0;
    return checkpoint;
}

bool RecordCrashReportSent(const QString& path, int today)
{
    CrashCheckpoint checkpoint = ReadCrashCheckpoint(path);
    if (checkpoint.lastDate != today) {
        checkpoint.lastDate = today;
        checkpoint.count = 0;
    }
    ++checkpoint.count;
    return SaveFileContents(
        path, "GBP1\n" + QByteArray::number(checkpoint.lastDate) + "\n" + QByteArray::number(checkpoint.count) + "\n");
}

bool SendCrashReport(const QString& dumpPath, std::function<void(bool)> finished)
{
    QFile dump(dumpPath);
    if (!dump.open(QIODevice::ReadOnly))
        return false;
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const ReportField& field : crashReportFields()) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(field.first));
        part.setBody(field.second.toUtf8());
        form->append(part);
    }
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"upload_file_minidump\"; filename=\"%1\"")
                       .arg(SendDefaultDataToServer::AttachmentName(QFileInfo(dumpPath).fileName())));
    file.setBody(dump.readAll());
    form->append(file);

    auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply* reply = manager->post(MakeReportRequest(GetErrorLogUrl()), form);
    form->setParent(reply);
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, finished]() {
        const bool sent = reply->error() == QNetworkReply::NoError;
        if (sent)
            RecordCrashReportSent(QString::fromLatin1(kCheckpointFile), todayUtc());
        reply->deleteLater();
        manager->deleteLater();
        if (finished)
            finished(sent);
    });
    return true;
}

int OfferPendingCrashReports(const QString& dumpFolder, std::function<void(bool)> finished)
{
    int posted = 0;
    for (const QString& dump : CrashDumpHandler::PendingDumps(dumpFolder)) {
        CrashDumpHandler::ClearPending(dump);
        const int answer = ShowTypedMessageBox(
            QObject::tr("The program ended unexpectedly the last time it ran. Do you want to send the crash report?"),
            3);
        if (answer == 0 && SendCrashReport(dump, finished))
            ++posted;
    }
    return posted;
}

} // namespace Tessaly
