#include "Tessalyne/CadConverter.h"

#include "Common/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace Tessaly {

CadConverterConfig CadConverterConfig::Load()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    CadConverterConfig config;
    config.program = settings.value(QStringLiteral("CadConverterPath")).toString();
    if (config.program.isEmpty())
        config.program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("FormatBridge"));
    bool ok = false;
    const int timeout = settings.value(QStringLiteral("CadConverterTimeoutMs")).toInt(&ok);
    if (ok && timeout > 0)
        config.timeoutMs = timeout;
    return config;
}

QString CadConverterOutput(const QString& input, const QString& outputFolder)
{
    return QDir(outputFolder).filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".pacx"));
}

CadConversion ConvertCadFile(const CadConverterConfig& config, const QString& input, const QString& outputFolder,
                             QString& result)
{
    result = CadConverterOutput(input, outputFolder);
    const QFileInfo program(config.program);
    if (!program.isFile() || !program.isExecutable())
        return CadConversion::ConverterMissing;
    if (QFileInfo::exists(result) && !QFile::remove(result))
        return CadConversion::ConverterFailed;
    QProcess converter;
    converter.setProgram(config.program);
    // Each path is one argument, whatever it holds; nothing goes through a shell.
    converter.setArguments({ QStringLiteral("-i"), input, QStringLiteral("-o"), outputFolder });
    converter.setProcessChannelMode(QProcess::ForwardedChannels);
    converter.start();
    if (!converter.waitForStarted())
        return CadConversion::ConverterFailed;
    if (!converter.waitForFinished(config.timeoutMs)) {
        converter.kill();
        converter.waitForFinished();
        QFile::remove(result);
        return CadConversion::ConverterFailed;
    }
    if (converter.exitStatus() != QProcess::NormalExit || converter.exitCode() != 0 || !QFileInfo(result).isFile()) {
        QFile::remove(result);
        return CadConversion::ConverterFailed;
    }
    return CadConversion::Converted;
}

} // namespace Tessaly
