#include "Common/ServerAddressFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Tessaly;

namespace {

struct AddressCase
{
    const char* name;
    QByteArray file;
    const char* api;
    const char* site;
};

TEST(ServerAddressFileTest, KeysAreReadUntilTheFirstLineThatIsNotKeyColonValue)
{
    const AddressCase cases[] = {
        { "both keys, trimmed", " site :  www.example.org \r\napi: api.example.org\n", "api.example.org",
          "www.example.org" },
        { "blank first line hides the rest", "\napi: api.example.org\n", "", "" },
        { "a second colon ends the scan", "site: https://www.example.org\napi: api.example.org\n", "", "" },
        { "keys are case-sensitive", "API: api.example.org\n", "", "" },
        { "the first of two lines wins", "api: one.example.org\napi: two.example.org\n", "one.example.org", "" },
        { "an empty value counts as absent", "api:\n", "", "" },
        { "other keys are skipped", "other: x\napi: api.example.org", "api.example.org", "" },
    };
    QTemporaryDir dir;
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("KIZ_URL.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        EXPECT_EQ(ReadServerAddress(QStringLiteral("api"), path), QLatin1String(c.api));
        EXPECT_EQ(ReadServerAddress(QStringLiteral("site"), path), QLatin1String(c.site));
    }
    EXPECT_EQ(ReadServerAddress(QStringLiteral("api"), dir.filePath(QStringLiteral("absent.txt"))), QString());
}

TEST(ServerAddressFileTest, AddressesFallBackToTheBuiltInDefaults)
{
    // The test program has no address file beside it.
    const QString url = GetErrorLogUrl();
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(url.endsWith(QStringLiteral("/errorlog")));
    EXPECT_FALSE(GetSiteUrl().isEmpty());

    SetErrorLogUrlForTesting(QStringLiteral("http://127.0.0.1:1/errorlog"));
    EXPECT_EQ(GetErrorLogUrl(), QStringLiteral("http://127.0.0.1:1/errorlog"));
    SetErrorLogUrlForTesting(QString());
    EXPECT_EQ(GetErrorLogUrl(), url);
}

} // namespace
