// The program's own container files and their text members: the environment XML line by line, the
// project manifest and avatar meta records, and the container writer's all-or-nothing save.

#include "Tessalyne/ProjectFiles.h"

#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "Support/GermanNumbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

const char* const kEnvironmentLines
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Environment Version=\"2.0\">\n"
      "  <IsWindActivated Value=\"true\" />\n"
      "  <IsWindPlanar Value=\"false\" />\n"
      "  <WindPosition X=\"1.500000\" Y=\"-2.000000\" Z=\"0.000000\" />\n"
      "  <WindDirection X=\"0.000000\" Y=\"0.000000\" Z=\"1.000000\" />\n"
      "  <WindStrength Value=\"3.250000\" />\n"
      "  <WindDecay Value=\"0.100000\" />\n"
      "  <WindFrequency Value=\"2.000000\" />\n"
      "  <WindTurbulence Value=\"0.500000\" />\n"
      "\n"
      "  <Light>\n"
      "    <IsLightDirectional Value=\"true\" />\n"
      "    <IsLightOn Value=\"false\" />\n"
      "    <IsLightAttachedOnCamera Value=\"true\" />\n"
      "    <IsLightShadow Value=\"false\" />\n"
      "    <LightMatrix M11=\"0.000000\" M12=\"4.000000\" M13=\"8.000000\" M14=\"12.000000\"\n"
      "                 M21=\"1.000000\" M22=\"5.000000\" M23=\"9.000000\" M24=\"13.000000\"\n"
      "                 M31=\"2.000000\" M32=\"6.000000\" M33=\"10.000000\" M34=\"14.000000\"\n"
      "                 M41=\"3.000000\" M42=\"7.000000\" M43=\"11.000000\" M44=\"15.000000\" />\n"
      "    <LightAmbient R=\"254\" G=\"255\" B=\"0\" A=\"127\" />\n"
      "    <LightDiffuse R=\"255\" G=\"255\" B=\"255\" A=\"255\" />\n"
      "    <LightSpecular R=\"0\" G=\"0\" B=\"0\" A=\"0\" />\n"
      "  </Light>\n"
      "\n"
      "  <DoesHandleGroundCollision Value=\"true\" />\n"
      "  <GroundHeight Value=\"0.000000\" />\n"
      "\n"
      "  <IsBackgroundTextureShown Value=\"false\" />\n"
      "  <BackgroundColor R=\"25\" G=\"51\" B=\"76\" A=\"255\" />\n"
      "</Environment>";

EnvironmentDescription SampleEnvironment()
{
    EnvironmentDescription e;
    EnvironmentWind wind;
    wind.activated = true;
    wind.position[0] = 1.5f;
    wind.position[1] = -2.0f;
    wind.direction[2] = 1.0f;
    wind.strength = 3.25f;
    wind.decay = 0.1f;
    wind.frequency = 2.0f;
    wind.turbulence = 0.5f;
    e.wind = wind;
    EnvironmentLight light;
    light.on = false;
    light.attachedOnCamera = true;
    for (int i = 0; i < 16; ++i)
        light.matrix[size_t(i)] = float(i);
    const float ambient[4] = { 0.999f, 1.0f, 0.0f, 0.5f };
    std::copy(ambient, ambient + 4, light.ambient);
    std::fill(light.diffuse, light.diffuse + 4, 1.0f);
    e.lights.push_back(light);
    e.groundCollision = true;
    const float background[4] = { 0.1f, 0.2f, 0.3f, 1.0f };
    std::copy(background, background + 4, e.backgroundColor);
    return e;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The members of a container file, by name, unpacked into the folder.
std::map<QString, QByteArray> Members(const QString& path, const QString& folder)
{
    std::map<QString, QByteArray> members;
    TypedFile typed(path, TypedFile::QFileBackEnd, 1, QStringLiteral("r"));
    QByteArray body;
    if (!typed.headerValid || !typed.ReadBody(body))
        return members;
    const QString archive = QDir(folder).filePath(QStringLiteral("body.zip"));
    WriteAll(archive, body);
    QDir(folder).mkdir(QStringLiteral("out"));
    QStringList extracted;
    QString out = QDir(folder).filePath(QStringLiteral("out"));
    QString log;
    QFile::copy(archive, out + QStringLiteral("/body.zip"));
    if (!UnzipFiles(out + QStringLiteral("/body.zip"), extracted, out, log, false))
        return members;
    for (const QString& file : extracted)
        members[QFileInfo(file).fileName()] = ReadAll(file);
    return members;
}

// The records of a manifest or meta text, in order.
QStringList Records(const QByteArray& text)
{
    QStringList records = QString::fromLocal8Bit(text).split(QStringLiteral("|^^|"));
    if (!records.isEmpty() && records.last().isEmpty())
        records.removeLast();
    return records;
}

} // namespace

TEST(EnvironmentFile, LinesAreWrittenByteForByteAlsoUnderADecimalCommaLocale)
{
    EXPECT_EQ(EnvironmentXmlText(SampleEnvironment()), QByteArray(kEnvironmentLines));
    GERMAN_NUMBERS_OR_SKIP(german);
    EXPECT_EQ(EnvironmentXmlText(SampleEnvironment()), QByteArray(kEnvironmentLines));
}

TEST(EnvironmentFile, NoWindAndNoLightsGoStraightToTheGround)
{
    EnvironmentDescription bare;
    EXPECT_EQ(EnvironmentXmlText(bare), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                   "<Environment Version=\"2.0\">\n"
                                                   "  <DoesHandleGroundCollision Value=\"false\" />\n"
                                                   "  <GroundHeight Value=\"0.000000\" />\n"
                                                   "\n"
                                                   "  <IsBackgroundTextureShown Value=\"false\" />\n"
                                                   "  <BackgroundColor R=\"0\" G=\"0\" B=\"0\" A=\"0\" />\n"
                                                   "</Environment>"));
}

TEST(ProjectManifest, RecordsFollowInOrderWithPlaceholdersForWhatIsAbsent)
{
    ProjectManifestContent bare;
    bare.avatarNames << QStringLiteral("NULL");
    bare.simulationPath = QStringLiteral("look.smp");
    EXPECT_EQ(ProjectManifestText(bare),
              QByteArray("OSW File Version: 9|^^|Avatar link: 1|^^|Avatar Count: 1|^^|AvatarModel: NULL|^^|"
                         "Cloth link: 1|^^|ClothModel: NULL|^^|SceneProp link: 1|^^|SceneProp Count: 0|^^|"
                         "ScenePropModel: NULL|^^|Animation link: 1|^^|Animation: NULL|^^|"
                         "AnimationParameter: 1.000000 0 1 2 0 0 0 0 30.000000 1.000000|^^|"
                         "PointCacheShapeName: NULL|^^|SimulationProperties: look.smp|^^|"));

    ProjectManifestContent full;
    full.avatarNames = { QStringLiteral("/t/a_0.avt"), QStringLiteral("a_1.avt") };
    full.garmentPath = QStringLiteral("/t/a.b.zpac");
    ManifestProp prop;
    prop.fileName = QStringLiteral("chair.obj");
    prop.matrix[12] = 5.0f; // a translation in x: the fourth value of the first row
    prop.parameter.scale = 10.0f;
    prop.parameter.axisSource[0] = 2;
    prop.parameter.invert[1] = true;
    full.props.push_back(prop);
    full.pointCacheImported = true;
    const QStringList records = Records(ProjectManifestText(full));
    EXPECT_EQ(records.at(2), QStringLiteral("Avatar Count: 2"));
    EXPECT_EQ(records.at(3), QStringLiteral("AvatarModel: a_0.avt"));
    EXPECT_EQ(records.at(4), QStringLiteral(" a_1.avt"));
    EXPECT_EQ(records.at(6), QStringLiteral("ClothModel: a.b.zpac"));
    EXPECT_EQ(records.at(8), QStringLiteral("SceneProp Count: 1"));
    EXPECT_EQ(records.at(9), QStringLiteral("ScenePropModel: chair.obj"));
    EXPECT_EQ(records.at(10), QStringLiteral(" 1.000000 0.000000 0.000000 5.000000 0.000000 1.000000 0.000000 "
                                             "0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 "
                                             "0.000000 1.000000"));
    EXPECT_EQ(records.at(11), QStringLiteral("ScenePropModelParameter: 10.000000 0 2 1 2 0 1 0"));
    EXPECT_EQ(records.at(15), QStringLiteral("PointCacheShapeName: PLZ"));
}

TEST(AvatarFile, MetaTextHoldsSixteenRecordsWithNullForMissingCompanions)
{
    AvatarMeta meta;
    meta.avatarId = QStringLiteral("female_v2");
    meta.useOldPose = true;
    meta.model = QStringLiteral("/assets/body.obj");
    meta.skinOffset = 3.0f;
    meta.staticFriction = 0.8f;
    meta.kineticFriction = 0.05f;
    meta.pose = QStringLiteral("/tmp/x/look_0.pos");
    meta.accessories[1] = QStringLiteral("shoe.zacs");
    EXPECT_EQ(AvatarMetaText(meta),
              QByteArray("Version: 6|^^|AvatarID: female_v2|^^|UseOldPose: 1|^^|ExportOBJ: 1|^^|Model: body.obj|^^|"
                         "ModelParameter: 1.000000 0 0 1 2 0 0 0|^^|Property: 3.000000 0.800000 0.050000|^^|"
                         "Size: NULL|^^|Pose: look_0.pos|^^|ArrangementBV: NULL|^^|ArrangementPoint: NULL|^^|"
                         "Accessory: 0 NULL|^^|Accessory: 1 shoe.zacs|^^|Accessory: 2 NULL|^^|Measure: NULL|^^|"
                         "AvatarTape: NULL|^^|"));
}

TEST(ProjectNames, MembersTakeTheWholeStemAndAvatarsTheFirstName)
{
    EXPECT_EQ(ProjectMemberName(QStringLiteral("/w/a.b.ZPrj"), QStringLiteral("osw")), QStringLiteral("a.b.osw"));
    EXPECT_EQ(ProjectMemberName(QStringLiteral("/w/look.ZPrj"), QStringLiteral("xml")), QStringLiteral("look.xml"));
    EXPECT_EQ(ProjectAvatarStem(QStringLiteral("/w/a.b.ZPrj")), QStringLiteral("a"));
    EXPECT_EQ(ProjectAvatarStem(QStringLiteral("/w/my.look.ZPrj")), QStringLiteral("my"));
}

class ContainerTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString MakeFile(const QString& relative, const QByteArray& bytes)
    {
        QDir(dir.path()).mkpath(QFileInfo(Path(relative)).path());
        WriteAll(Path(relative), bytes);
        return Path(relative);
    }
    // A project with every kind of member: manifest, environment, camera, avatar, garment,
    // animation, settings, two props of the same file name and a background picture.
    bool WriteProject(const QString& target, ContainerWriter& writer, ProjectManifestContent& manifest)
    {
        const QString background = MakeFile(QStringLiteral("pictures/sky.png"), "PNG-bytes");
        const QString chairA = MakeFile(QStringLiteral("propsA/chair.obj"), "v 0 0 0\n");
        const QString chairB = MakeFile(QStringLiteral("propsB/chair.obj"), "v 1 1 1\n");
        const QString material = MakeFile(QStringLiteral("propsA/chair.mtl"), "newmtl a\n");
        writer.AddLate(ProjectMemberName(target, QStringLiteral("osw")),
                       [&manifest] { return ProjectManifestText(manifest); });
        writer.Add({ ProjectMemberName(target, QStringLiteral("xml")), {}, EnvironmentXmlText(SampleEnvironment()),
                     {}, false });
        writer.Add({ {}, background, {}, {}, false });
        writer.Add({ ProjectMemberName(target, QStringLiteral("cmt")), {}, "camera transformation", {}, false });
        writer.Add({ ProjectMemberName(target, QStringLiteral("cmp")), {}, "camera projection", {}, false });
        manifest.avatarNames << writer.Add({ ProjectAvatarStem(target) + QStringLiteral("_0.avt"), {}, {},
                                             [](const QString& p) {
                                                 QFile f(p);
                                                 return f.open(QIODevice::WriteOnly) && f.write("avatar") == 6;
                                             },
                                             false });
        manifest.garmentPath = writer.Add({ ProjectMemberName(target, QStringLiteral("zpac")), {}, "garment", {}, false });
        manifest.animationPath = writer.Add({ ProjectMemberName(target, QStringLiteral("anm")), {}, "animation", {}, false });
        manifest.simulationPath
            = writer.Add({ ProjectMemberName(target, QStringLiteral("smp")), {},
                           SimulationSettingsText(0.033f, 2, "0.033 1 2\n"), {}, false });
        for (const QString& prop : { chairA, chairB }) {
            ManifestProp entry;
            entry.fileName = writer.Add({ {}, prop, {}, {}, false });
            manifest.props.push_back(entry);
        }
        writer.Add({ {}, material, {}, {}, true });
        QString error;
        return writer.Write(target, QPixmap(), error);
    }
};

TEST_F(ContainerTest, AProjectWithEveryMemberReadsBackEqual)
{
    const QString target = Path(QStringLiteral("a.b.ZPrj"));
    ContainerWriter writer(1);
    ProjectManifestContent manifest;
    ASSERT_TRUE(WriteProject(target, writer, manifest));
    EXPECT_EQ(ReadAll(target).left(16), QByteArray(" ZPRJ       KIZ "));

    QTemporaryDir unpack;
    const auto members = Members(target, unpack.path());
    QStringList names;
    for (const auto& [name, bytes] : members)
        names << name;
    EXPECT_EQ(names, (QStringList { "a.b.anm", "a.b.cmp", "a.b.cmt", "a.b.osw", "a.b.smp", "a.b.xml", "a.b.zpac",
                                    "a_0.avt", "chair.mtl", "chair.obj", "chair_1.obj", "sky.png" }));
    EXPECT_EQ(members.at("chair.obj"), QByteArray("v 0 0 0\n"));
    EXPECT_EQ(members.at("chair_1.obj"), QByteArray("v 1 1 1\n"));
    EXPECT_EQ(members.at("a.b.xml"), QByteArray(kEnvironmentLines));
    EXPECT_EQ(members.at("a_0.avt"), QByteArray("avatar"));
    EXPECT_EQ(members.at("a.b.smp"), QByteArray("Version: 5|^^|0.033000 2|^^|0.033 1 2\n"));

    const QStringList records = Records(members.at("a.b.osw"));
    EXPECT_EQ(records.at(3), QStringLiteral("AvatarModel: a_0.avt"));
    EXPECT_EQ(records.at(5), QStringLiteral("ClothModel: a.b.zpac"));
    EXPECT_TRUE(records.contains(QStringLiteral("ScenePropModel: chair.obj")));
    EXPECT_TRUE(records.contains(QStringLiteral(" chair_1.obj")));
    EXPECT_TRUE(records.contains(QStringLiteral("Animation: a.b.anm")));
    EXPECT_EQ(records.last(), QStringLiteral("SimulationProperties: a.b.smp"));
}

TEST_F(ContainerTest, ARewriteKeepsCreationTimeAndCreator)
{
    const QString target = Path(QStringLiteral("look.ZPrj"));
    ContainerWriter first(1);
    first.Add({ QStringLiteral("look.osw"), {}, "one", {}, false });
    QString error;
    ASSERT_TRUE(first.Write(target, QPixmap(), error));
    TypedFile before(target, TypedFile::QFileBackEnd, 1, QStringLiteral("r"));
    ASSERT_TRUE(before.headerValid);

    ContainerWriter second(1);
    second.Add({ QStringLiteral("look.osw"), {}, "two", {}, false });
    ASSERT_TRUE(second.Write(target, QPixmap(), error));
    TypedFile after(target, TypedFile::QFileBackEnd, 1, QStringLiteral("r"));
    ASSERT_TRUE(after.headerValid);
    EXPECT_EQ(after.createdTime, before.createdTime);
    EXPECT_EQ(after.creatorId, before.creatorId);
    EXPECT_EQ(after.authorName, before.authorName);
    QTemporaryDir unpack;
    EXPECT_EQ(Members(target, unpack.path()).at("look.osw"), QByteArray("two"));
}

TEST_F(ContainerTest, AFailureAtAnyStepLeavesThePreviousFileAndNothingBesideIt)
{
    const QString target = Path(QStringLiteral("keep.ZPrj"));
    {
        ContainerWriter writer(1);
        writer.Add({ QStringLiteral("keep.osw"), {}, "old", {}, false });
        QString error;
        ASSERT_TRUE(writer.Write(target, QPixmap(), error));
    }
    const QByteArray old = ReadAll(target);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    for (ContainerWriter::Step failing : { ContainerWriter::MakeMember, ContainerWriter::MakeArchive,
                                           ContainerWriter::WriteTarget }) {
        ContainerWriter writer(1);
        ProjectManifestContent manifest;
        writer.stepAllowed = [failing](ContainerWriter::Step step) { return step != failing; };
        EXPECT_FALSE(WriteProject(target, writer, manifest)) << failing;
        EXPECT_EQ(writer.failedStep, failing);
        EXPECT_EQ(ReadAll(target), old) << failing;
    }
    // A member whose file vanished, and one whose writer fails, fail the save as well.
    for (int kind = 0; kind < 2; ++kind) {
        ContainerWriter writer(1);
        if (kind == 0)
            writer.Add({ {}, Path(QStringLiteral("gone.obj")), {}, {}, false });
        else
            writer.Add({ QStringLiteral("a_0.avt"), {}, {}, [](const QString&) { return false; }, false });
        QString error;
        EXPECT_FALSE(writer.Write(target, QPixmap(), error));
        EXPECT_EQ(ReadAll(target), old);
    }
    QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The project's sources were made by the first attempt; nothing else appeared.
    for (const char* made : { "pictures", "propsA", "propsB" })
        after.removeAll(QLatin1String(made));
    EXPECT_EQ(after, before);
}

TEST_F(ContainerTest, MemberNamesNeverLeadOutOfTheArchive)
{
    ContainerWriter writer(2);
    EXPECT_EQ(writer.Add({ QStringLiteral("../../evil.acs"), {}, "x", {}, false }), QStringLiteral("evil.acs"));
    EXPECT_EQ(writer.Add({ QStringLiteral("/abs/evil.acs"), {}, "y", {}, false }), QStringLiteral("evil_1.acs"));
    EXPECT_EQ(writer.Add({ QStringLiteral(".."), {}, "z", {}, false }), QStringLiteral("member"));
    EXPECT_EQ(writer.Add({ QStringLiteral("EVIL.acs"), {}, "w", {}, false }), QStringLiteral("EVIL_2.acs"));
    QString error;
    const QString target = Path(QStringLiteral("body.avt"));
    ASSERT_TRUE(writer.Write(target, QPixmap(), error));
    EXPECT_EQ(ReadAll(target).left(16), QByteArray(" AVT        KIZ "));
}
