#include "Tessalyne/CommandLineGate.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace Tessaly {

namespace {

const QLatin1String kTokensKey("CommandLineAccessTokens");

bool isWellFormedToken(const QString& token)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(token).hasMatch();
}

// "-View_Shadow" only sets display options: it passes the gate when the rest of the list is
// display switches, each followed by a plain value.
bool isDisplaySwitchList(const QStringList& arguments)
{
    static const QStringList flags
        = { QStringLiteral("-View_Shadow"), QStringLiteral("-Use_Shader"), QStringLiteral("-Anti_Aliasing") };
    static const QRegularExpression value(QStringLiteral("^[A-Za-z0-9_.]{1,32}$"));
    if (arguments.size() < 3 || arguments.at(1) != flags.first())
        return false;
    if ((arguments.size() - 1) % 2 != 0)
        return false;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2)
        if (!flags.contains(arguments.at(i)) || !value.match(arguments.at(i + 1)).hasMatch())
            return false;
    return true;
}

} // namespace

QStringList BuildArgumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv && argv[i] && argv[i][0] != '\0'; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString BuildCommandString(const QStringList& arguments)
{
    if (arguments.size() <= 1)
        return QString();
    QString command;
    for (const QString& argument : arguments)
        command += argument + QLatin1Char('^');
    return command;
}

bool IsAccessToken(const QString& argument, const QStringList& tokens)
{
    const QByteArray given = argument.toUtf8();
    unsigned found = 0;
    for (const QString& token : tokens) {
        const QByteArray expected = token.toLatin1();
        unsigned difference = unsigned(given.size() ^ expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            difference |= unsigned(uchar(expected.at(i)) ^ uchar(i < given.size() ? given.at(i) : 0));
        found |= unsigned(difference == 0);
    }
    return found != 0;
}

CommandLineDecision CheckCommandLine(const QStringList& a, const QStringList& tokens,
                                     const std::function<bool(const QString&)>& isExistingFile)
{
    CommandLineDecision decision;
    const qsizetype n = a.size();
    auto exists = [&](qsizetype k) {
        return isExistingFile && k < n && isExistingFile(a.at(k));
    };

    if (n <= 2) {
        decision.accepted = true;
        return decision;
    }
    const bool token = IsAccessToken(a.at(1), tokens);
    if (n == 3) {
        decision.accepted = token || isDisplaySwitchList(a);
        return decision;
    }
    if (n >= 5 && a.at(1) == QLatin1String("-Test")) {
        const QString& kind = a.at(2);
        bool met = false;
        bool known = true;
        if (kind == QLatin1String("-Open"))
            met = n == 6 && exists(5);
        else if (kind == QLatin1String("-Install"))
            met = n >= 5;
        else if (kind == QLatin1String("-UI"))
            met = n == 7;
        else
            known = false;
        if (known) {
            decision.accepted = met;
            decision.autoAcceptGraphicOptions = met;
            decision.automatedTestMode = met;
            return decision;
        }
    }
    if (n == 4 && a.at(1) == QLatin1String("-Open_test") && a.at(2) == QLatin1String("-crashed") && exists(3)) {
        decision.accepted = true;
        decision.autoAcceptGraphicOptions = true;
        return decision;
    }
    static const QStringList batch = { QStringLiteral("-o"), QStringLiteral("-i"), QStringLiteral("-Load_Avatar"),
                                       QStringLiteral("-Load_Cloth"), QStringLiteral("-Save_Image") };
    decision.accepted = (token && batch.contains(a.at(2))) || isDisplaySwitchList(a);
    return decision;
}

QStringList LoadCommandLineAccessTokens()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    if (!settings.contains(kTokensKey)) {
        const QString shipped = GetAssetFolder() + QStringLiteral("Preferences/commandline.ini");
        if (QFile::exists(shipped)) {
            QSettings defaults(shipped, QSettings::IniFormat);
            settings.setValue(kTokensKey, defaults.value(kTokensKey).toStringList());
        } else {
            settings.setValue(kTokensKey, QStringList());
        }
        settings.sync();
        QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    }
    QStringList tokens;
    for (const QString& token : settings.value(kTokensKey).toStringList())
        if (isWellFormedToken(token.trimmed()))
            tokens.append(token.trimmed());
    return tokens;
}

} // namespace Tessaly
