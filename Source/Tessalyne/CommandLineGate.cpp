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

bool IsAccessTokenArgument(const QString& argument, const QStringList& tokens)
{
    return IsAccessToken(argument, tokens);
}

QStringList SplitCommandString(const QString& command)
{
    return command.split(QLatin1Char('^'));
}

std::vector<float> BatchSettings::SizeValues() const
{
    std::vector<float> values;
    for (const QString& group : sizeGroups) {
        // "1705" reads 170.5; a shorter group keeps what it has.
        const QString text = group.size() >= 2 ? group.left(std::min<qsizetype>(3, group.size() - 1)) + QLatin1Char('.')
                + group.right(1)
                                               : group;
        bool ok = false;
        const float value = text.toFloat(&ok);
        if (ok)
            values.push_back(value);
    }
    return values;
}

BatchSettings ParseBatchSwitches(const QStringList& list)
{
    BatchSettings batch;
    auto numbers = [](const QString& value, int& first, int& second) {
        const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok1 = false;
        bool ok2 = false;
        const int a = parts.value(0).toInt(&ok1);
        const int b = parts.value(1).toInt(&ok2);
        // Two numbers or nothing: a value that is cut short changes neither.
        if (ok1 && ok2) {
            first = a;
            second = b;
        }
    };
    auto groups = [&batch](const QString& value) {
        for (qsizetype i = 0; i < value.size(); i += 4)
            batch.sizeGroups << value.mid(i, 4);
    };
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QString& name = list.at(i);
        const QString value = i + 1 < list.size() ? list.at(i + 1) : QString();
        if (name == QLatin1String("-o") || name == QLatin1String("-r") || name == QLatin1String("-p")
            || name == QLatin1String("-s"))
            batch.immediate.append({ name, value });
        else if (name == QLatin1String("-clear") || name == QLatin1String("-e"))
            batch.immediate.append({ name, QString() });
        else if (name == QLatin1String("-Load_Avatar"))
            batch.avatarPath = value;
        else if (name == QLatin1String("-Load_Cloth"))
            batch.garmentPath = value;
        else if (name == QLatin1String("-Load_Textile_Coordination"))
            batch.textileCoordinationPath = value;
        else if (name == QLatin1String("-Save_Image"))
            batch.imagePath = value;
        else if (name == QLatin1String("-Save_Image_Size"))
            numbers(value, batch.imageWidth, batch.imageHeight);
        else if (name == QLatin1String("-Set_Camera"))
            numbers(value, batch.cameraDistance, batch.cameraHeight);
        else if (name == QLatin1String("-Save_Image_Angle"))
            batch.angle = value.toFloat();
        else if (name == QLatin1String("-Save_Images_In_8Directions"))
            batch.eightDirections = true;
        else if (name == QLatin1String("-Morph_Avatar"))
            batch.morphTargetPath = value;
        else if (name == QLatin1String("-Morph_Frame_Count"))
            batch.morphFrameCount = value.toFloat();
        else if (name == QLatin1String("-Load_Avatar_Size"))
            groups(value);
        else if (name == QLatin1String("-Load_Avatar_Size_Height_To_Neck")) {
            groups(value);
            batch.heightToNeck = true;
        } else if (name == QLatin1String("-Load_Pose"))
            batch.posePath = value;
        else if (name == QLatin1String("-Hide_Avatar"))
            batch.hideAvatar = true;
    }
    return batch;
}

} // namespace Tessaly
