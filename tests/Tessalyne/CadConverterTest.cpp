// The outside CAD converter: run by path with its arguments as they are, within a time limit,
// and trusted only for an output it wrote itself and an exit code of 0.

#include "Tessalyne/CadConverter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class CadConverterTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    // A converter script with the given body; $2 is the input, $4 the output folder.
    CadConverterConfig Converter(const QByteArray& body, int timeoutMs = 10000)
    {
        const QString program = Path(QStringLiteral("FormatBridge"));
        QFile file(program);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nname=$(basename \"$2\")\nout=\"$4/${name%.*}.pacx\"\n" + body + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CadConverterConfig config;
        config.program = program;
        config.timeoutMs = timeoutMs;
        return config;
    }
    QString Input(const QString& name)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cad");
        return file.fileName();
    }
    QString Output()
    {
        QDir(dir.path()).mkpath(QStringLiteral("out"));
        return Path(QStringLiteral("out"));
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(CadConverterTest, AnInputWithBlanksReachesTheConverterAsOneArgument)
{
    const QString input = Input(QStringLiteral("my pattern; rm -rf x.zip"));
    QString result;
    EXPECT_EQ(ConvertCadFile(Converter("printf '%s' \"$2\" > \"$out\""), input, Output(), result),
              CadConversion::Converted);
    EXPECT_EQ(result, Output() + QStringLiteral("/my pattern; rm -rf x.pacx"));
    EXPECT_EQ(Read(result), input.toUtf8());
}

TEST_F(CadConverterTest, FailuresLeaveNoOutputBehind)
{
    const QString input = Input(QStringLiteral("shirt.dsn"));
    const struct
    {
        const char* body;
        int timeoutMs;
    } cases[] = {
        { "printf half > \"$out\"; exit 3", 10000 }, // wrote something, then failed
        { "exit 0", 10000 },                          // claims success, writes nothing
        { "sleep 5; printf late > \"$out\"", 300 },   // too slow
    };
    for (const auto& c : cases) {
        // An output of an earlier run never counts as this run's.
        QFile stale(CadConverterOutput(input, Output()));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        QString result;
        EXPECT_EQ(ConvertCadFile(Converter(c.body, c.timeoutMs), input, Output(), result),
                  CadConversion::ConverterFailed)
            << c.body;
        EXPECT_FALSE(QFile::exists(result)) << c.body;
    }
}

TEST_F(CadConverterTest, AMissingConverterIsSaidAndNothingRuns)
{
    CadConverterConfig config;
    config.program = Path(QStringLiteral("absent/FormatBridge"));
    QString result;
    EXPECT_EQ(ConvertCadFile(config, Input(QStringLiteral("a.mdl")), Output(), result), CadConversion::ConverterMissing);
}
