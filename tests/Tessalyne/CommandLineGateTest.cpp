#include "Tessalyne/CommandLineGate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "Common/AppInfo.h"

using namespace Tessaly;

namespace {

const QString kToken = QStringLiteral("0e1f2d3c4b5a69788796a5b4c3d2e1f0");
const QStringList kTokens = { kToken, QStringLiteral("1c2b3a49586776859a4b3c2d1e0f0e1d") };

bool existing(const QString& path)
{
    return path == QLatin1String("present.zprj");
}

QStringList args(std::initializer_list<const char*> list)
{
    QStringList result { QStringLiteral("/opt/tessalyne") };
    for (const char* a : list)
        result.append(QString::fromLatin1(a));
    return result;
}

} // namespace

TEST(CommandLineGateTest, FormsAreAcceptedAndRefusedAsTheTableSays)
{
    struct Case
    {
        QStringList arguments;
        bool accepted;
        bool autoAccept;
        bool testMode;
    };
    const QByteArray token = kToken.toLatin1();
    const Case cases[] = {
        { args({}), true, false, false },
        { args({ "garment.zprj" }), true, false, false },
        // Two arguments need a token first.
        { args({ "a.zprj", "b.zprj" }), false, false, false },
        { args({ token.constData(), "b.zprj" }), true, false, false },
        // Longer lists need a token and a batch switch second.
        { args({ token.constData(), "-Load_Avatar", "x.avt" }), true, false, false },
        { args({ token.constData(), "-Save_Image", "x.png", "y" }), true, false, false },
        { args({ token.constData(), "-Morph_Avatar", "x" }), false, false, false },
        { args({ "-o", "x", "y" }), false, false, false },
        // The display switch passes only with display switches and plain values after it.
        { args({ "-View_Shadow", "true" }), true, false, false },
        { args({ "-View_Shadow", "true", "-Use_Shader", "false" }), true, false, false },
        { args({ "-View_Shadow", "-Load_Avatar", "x.avt" }), false, false, false },
        { args({ "-View_Shadow", "true", "-Load_Cloth", "x" }), false, false, false },
        { args({ "-View_Shadow", "/etc/passwd" }), false, false, false },
        // Test forms need no token but their exact shape.
        { args({ "-Test", "-Install", "a", "b" }), true, true, true },
        { args({ "-Test", "-Install", "a" }), false, false, false },
        { args({ "-Test", "-Open", "a", "b", "present.zprj" }), true, true, true },
        { args({ "-Test", "-Open", "a", "b", "absent.zprj" }), false, false, false },
        { args({ "-Test", "-UI", "a", "b", "c", "d" }), true, true, true },
        { args({ "-Test", "-UI", "a", "b", "c" }), false, false, false },
        { args({ "-Test", "-Other", "a", "b" }), false, false, false },
        { args({ "-Open_test", "-crashed", "present.zprj" }), true, true, false },
        { args({ "-Open_test", "-crashed", "absent.zprj" }), false, false, false },
        // Case matters.
        { args({ "-test", "-install", "a", "b" }), false, false, false },
        { args({ kToken.toUpper().toLatin1().constData(), "b" }), false, false, false },
    };
    for (const Case& c : cases) {
        const CommandLineDecision d = CheckCommandLine(c.arguments, kTokens, existing);
        const std::string shown = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(d.accepted, c.accepted) << shown;
        EXPECT_EQ(d.autoAcceptGraphicOptions, c.autoAccept) << shown;
        EXPECT_EQ(d.automatedTestMode, c.testMode) << shown;
    }
}

TEST(CommandLineGateTest, NoTokensMeansNoBatchForms)
{
    const QByteArray token = kToken.toLatin1();
    EXPECT_FALSE(CheckCommandLine(args({ token.constData(), "b" }), {}, existing).accepted);
    EXPECT_FALSE(IsAccessToken(QString(), { QString() + QStringLiteral("x") }));
    EXPECT_FALSE(IsAccessToken(kToken.left(31), kTokens));
    EXPECT_FALSE(IsAccessToken(kToken + QStringLiteral("0"), kTokens));
    EXPECT_TRUE(IsAccessToken(kTokens.last(), kTokens));
}

TEST(CommandLineGateTest, ArgumentListStopsAtTheFirstEmptyArgumentAndBuildsTheCommandString)
{
    char program[] = "/opt/tessalyne";
    char file[] = "garment.zprj";
    char empty[] = "";
    char after[] = "ignored";
    char* argv[] = { program, file, empty, after, nullptr };
    const QStringList list = BuildArgumentList(4, argv);
    EXPECT_EQ(list, (QStringList { QStringLiteral("/opt/tessalyne"), QStringLiteral("garment.zprj") }));
    EXPECT_EQ(BuildCommandString(list), QStringLiteral("/opt/tessalyne^garment.zprj^"));
    EXPECT_TRUE(BuildCommandString(BuildArgumentList(1, argv)).isEmpty());
}

TEST(CommandLineGateTest, ShippedTokensAreCopiedOnceIntoPrivateUserSettings)
{
    AppInfo::Instance().InitializeForCurrentProcess();
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    settings.remove(QStringLiteral("CommandLineAccessTokens"));
    settings.sync();
    const QStringList tokens = LoadCommandLineAccessTokens();
    // The shipped asset folder lies beside the test executables too.
    EXPECT_EQ(tokens.size(), 6);
    EXPECT_TRUE(tokens.contains(kToken));
    QSettings reread(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    EXPECT_TRUE(reread.contains(QStringLiteral("CommandLineAccessTokens")));
    EXPECT_EQ(QFile::permissions(reread.fileName())
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // A malformed entry in the user's settings is not a token.
    reread.setValue(QStringLiteral("CommandLineAccessTokens"), QStringList { kToken, QStringLiteral("-View_Shadow") });
    reread.sync();
    EXPECT_EQ(LoadCommandLineAccessTokens(), QStringList { kToken });
    reread.remove(QStringLiteral("CommandLineAccessTokens"));
}
