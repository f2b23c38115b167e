#include "Ingredient/Arrangement.h"
#include "Ingredient/Library.h"
#include "Ingredient/Pan.h"

#include "Support/GarmentRecordTestFile.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <memory>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

Vector3 Origin(const Matrix4& m)
{
    return { m.m[12], m.m[13], m.m[14] };
}

Vector3 ZAxis(const Matrix4& m)
{
    return { m.m[8], m.m[9], m.m[10] };
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(PanTest, AFreshVolumeIsA50GonOfRadius50)
{
    Pan pan;
    EXPECT_EQ(pan.type, 40);
    EXPECT_EQ(pan.name, QStringLiteral("Pan"));
    ASSERT_EQ(pan.profile.size(), 51u);
    ASSERT_EQ(pan.arcLengths.size(), 51u);
    EXPECT_NEAR(pan.GetPerimeter(), 313.95f, 0.005f);
    EXPECT_FLOAT_EQ(pan.GetRadius(), 500.0f);
}

TEST(PanTest, SurfaceFramesRunFromPlusZTowardsMinusX)
{
    Pan pan;
    pan.radiusX = 80.0f;
    pan.radiusY = 40.0f;
    pan.RebuildProfile();
    const float quarter = pan.GetPerimeter() / 4.0f;
    const Matrix4 front = pan.GetSurfaceFrame({ 0.0f, 100.0f });
    ExpectNear(Origin(front), { 0.0f, 100.0f, 40.0f }, 1e-3f);
    ExpectNear(ZAxis(front), { 0.0f, 0.0f, 1.0f }, 1e-5f);
    ExpectNear(Origin(pan.GetSurfaceFrame({ quarter, 0.0f })), { 80.0f, 0.0f, 0.0f }, 1.0f);
    ExpectNear(Origin(pan.GetSurfaceFrame({ -quarter, 0.0f })), { -80.0f, 0.0f, 0.0f }, 1.0f);
    // A whole perimeter is the same point as 0.
    ExpectNear(Origin(pan.GetSurfaceFrame({ 2.0f * pan.GetPerimeter(), 100.0f })), Origin(front), 1e-3f);
}

TEST(PanTest, PerimeterFractions)
{
    Pan pan;
    const float p = pan.GetPerimeter();
    const struct
    {
        float u;
        float expected;
    } cases[] = { { 1.25f * p, 0.25f }, { -0.25f * p, -0.25f }, { p, 0.0f }, { 0.5f * p, 0.5f } };
    for (const auto& c : cases)
        EXPECT_NEAR(pan.ToPerimeterFraction(c.u), c.expected, 1e-5f) << c.u;
}

TEST(PanTest, WrappedPointsWindInwardsOnePerimeterAtATime)
{
    Pan pan;
    const float p = pan.GetPerimeter();
    const float u = 0.3f * p;
    const Vector3 onSurface = pan.GetSurfacePoint({ u, 10.0f }, u);
    const Vector3 surface = Origin(pan.GetSurfaceFrame({ u, 10.0f }));
    ExpectNear(onSurface, surface, 1e-3f);
    const float radius = std::hypot(surface.x, surface.z);
    const Vector3 oneTurn = pan.GetSurfacePoint({ u, 10.0f }, u + p);
    const Vector3 twoTurns = pan.GetSurfacePoint({ u, 10.0f }, u - 2.0f * p);
    EXPECT_NEAR(std::hypot(oneTurn.x, oneTurn.z), radius - 10.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(twoTurns.x, twoTurns.z), radius - 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(oneTurn.y, 10.0f);
}

TEST(PanTest, AVolumeHangsBetweenTwoJointsAndKeepsItsOffset)
{
    Joint hip(QStringLiteral("hip"));
    Joint knee(QStringLiteral("knee"));
    Matrix4 at = Matrix4::Identity();
    at.m[13] = 900.0f;
    hip.worldMatrix = at;
    at.m[13] = 500.0f;
    knee.worldMatrix = at;
    Pan::JointMap joints { { QStringLiteral("hip"), &hip }, { QStringLiteral("knee"), &knee } };

    Pan pan;
    pan.jointName0 = QStringLiteral("hip");
    pan.jointName1 = QStringLiteral("knee");
    pan.AttachToJoints(true, joints);
    EXPECT_FLOAT_EQ(pan.height, 400.0f);
    ExpectNear(Origin(pan.localMatrix), { 0.0f, 700.0f, 0.0f }, 1e-4f);
    // The axis runs from the first joint to the second.
    ExpectNear({ pan.localMatrix.m[4], pan.localMatrix.m[5], pan.localMatrix.m[6] }, { 0.0f, -1.0f, 0.0f }, 1e-5f);

    // A move is kept as an offset from the joints, and the pose change carries it along.
    pan.Translate({ 30.0f, 0.0f, 0.0f });
    at.m[13] = 600.0f;
    knee.worldMatrix = at;
    pan.AttachToJoints(false, joints);
    EXPECT_FLOAT_EQ(pan.height, 400.0f) << "without a reset the height stays";
    ExpectNear(Origin(pan.localMatrix), { 30.0f, 750.0f, 0.0f }, 1e-3f);

    // A missing joint leaves the volume where it is.
    const Matrix4 before = pan.localMatrix;
    pan.jointName1 = QStringLiteral("ankle");
    pan.AttachToJoints(true, joints);
    EXPECT_EQ(Origin(pan.localMatrix).y, Origin(before).y);
    EXPECT_FLOAT_EQ(pan.height, 400.0f);
}

TEST(PanTest, RecordsRoundTripAndDamagedOnesChangeNothing)
{
    Pan written;
    written.name = QStringLiteral("Left Leg");
    written.jointName0 = QStringLiteral("a");
    written.jointName1 = QStringLiteral("a");
    written.radiusX = 70.0f;
    written.radiusY = 60.0f;
    written.height = 800.0f;
    Matrix4 local = Matrix4::Identity();
    local.m[12] = 120.0f;
    written.SetLocalMatrix(local);
    RecordFile out("");
    ASSERT_TRUE(written.Write(out.file));
    const std::string bytes = out.Written();
    EXPECT_EQ(bytes.size(), size_t(4 + 8 + 4 + 1 + 4 + 1 + 64 + 64 + 4 + 16));

    {
        RecordFile in(bytes);
        Pan read;
        ASSERT_TRUE(read.Read(in.file, 3, {}));
        EXPECT_EQ(read.name, QStringLiteral("Left Leg"));
        EXPECT_FLOAT_EQ(read.radiusX, 70.0f);
        EXPECT_FLOAT_EQ(read.height, 800.0f);
        EXPECT_FLOAT_EQ(read.localMatrix.m[12], 120.0f) << "unattached, the stored placement stays";
        EXPECT_NEAR(read.profile[0].y, 60.0f, 1e-4f) << "the profile follows the read radii";
    }
    for (size_t cut : { size_t(0), size_t(3), size_t(20), bytes.size() - 1 }) {
        RecordFile in(bytes.substr(0, cut));
        Pan read;
        EXPECT_FALSE(read.Read(in.file, 3, {})) << cut;
        EXPECT_EQ(read.name, QStringLiteral("Pan")) << cut;
    }
}

TEST(PanTest, OldTextRecordsRead)
{
    const std::string matrices = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 ";
    const struct
    {
        int version;
        std::string text;
    } cases[] = {
        { 1, "\"Arm\" \"\" \"\" " + matrices + "0 500.000000 40.000000 30.000000 1.000000 0\n" },
        { 2, "\"Arm\" \"\" \"\" " + matrices + "0 500.000000 40.000000 30.000000 1.000000|^^|" },
    };
    for (const auto& c : cases) {
        RecordFile in(c.text);
        Pan read;
        ASSERT_TRUE(read.Read(in.file, c.version, {})) << c.version;
        EXPECT_EQ(read.name, QStringLiteral("Arm"));
        EXPECT_FLOAT_EQ(read.height, 500.0f);
        EXPECT_FLOAT_EQ(read.radiusY, 30.0f);
        EXPECT_FLOAT_EQ(read.localMatrix.m[13], 6.0f);
    }
    RecordFile notANumber("\"Arm\" \"\" \"\" " + matrices + "0 nan 40 30 1|^^|");
    Pan read;
    EXPECT_FALSE(read.Read(notANumber.file, 2, {}));
}

TEST(ArrangementPageTest, SlidersMapFractionsAndOffsets)
{
    Arrangement point(Arrangement::Curved);
    point.positionX = 0.255f;
    EXPECT_EQ(point.GetPositionXSlider(), 75);
    point.SetPositionXSlider(75);
    EXPECT_FLOAT_EQ(point.positionX, 0.25f);
    point.offset = 10.0f;
    EXPECT_EQ(point.GetOffsetSlider(), 55);
    point.SetOffsetSlider(40);
    EXPECT_FLOAT_EQ(point.offset, -20.0f);
    point.SetWrapDirectionIndex(1);
    EXPECT_EQ(point.wrapDirection, 2);
    EXPECT_EQ(point.GetWrapDirectionIndex(), 1);
}

class LibraryPanTest : public LibraryFixture
{
protected:
    Pan* AddPan(const QString& panName)
    {
        auto* pan = new Pan;
        pan->name = panName;
        library.panList.push_back(pan);
        owned.emplace_back(pan);
        return pan;
    }
    QString FilePath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Pan>> owned;

    void TearDown() override { library.panList.clear(); }
};

TEST_F(LibraryPanTest, RemovingShowingAndFinding)
{
    EXPECT_FALSE(library.ArePansShown()) << "an empty list shows nothing";
    Pan* a = AddPan(QStringLiteral("Torso"));
    Pan* b = AddPan(QStringLiteral("Torso"));
    Pan* c = AddPan(QStringLiteral("Arm"));
    EXPECT_EQ(library.FindPanByName(QStringLiteral("Torso")), a);
    EXPECT_EQ(library.FindPanByName(QStringLiteral("torso")), nullptr);
    library.ShowPans(false);
    EXPECT_FALSE(library.ArePansShown());

    // Three given but the list is cut to two first: only two go, the rest are shown again.
    library.panList.pop_back();
    Pan extra;
    library.RemovePans({ a, c, &extra });
    ASSERT_EQ(library.panList.size(), 1u);
    EXPECT_EQ(library.panList[0], b);
    EXPECT_TRUE(b->visible);
}

TEST_F(LibraryPanTest, PanAndArrangementFilesRoundTrip)
{
    Pan* torso = AddPan(QStringLiteral("Torso"));
    torso->radiusX = 140.0f;
    AddPan(QStringLiteral("Arm"));
    auto* point = new Arrangement(Arrangement::Flat);
    point->name = QStringLiteral("Chest");
    point->panName = QStringLiteral("Torso");
    point->positionX = 0.1f;
    library.arrangementList.push_back(point);
    std::unique_ptr<Arrangement> ownedPoint(point);

    ASSERT_TRUE(library.SavePanFile(FilePath("a.pan")));
    ASSERT_TRUE(library.SaveArrangementFile(FilePath("a.arr")));
    QFile pan(FilePath("a.pan"));
    ASSERT_TRUE(pan.open(QIODevice::ReadOnly));
    EXPECT_EQ(pan.read(16), QByteArray(" PAN        KIZ "));

    library.panList.clear();
    library.arrangementList.clear();
    MessageSpy spy;
    ASSERT_TRUE(library.LoadPanFile(FilePath("a.pan"), false));
    ASSERT_TRUE(library.LoadArrangementFile(FilePath("a.arr"), false));
    EXPECT_TRUE(spy.messages().isEmpty());
    ASSERT_EQ(library.panList.size(), 2u);
    EXPECT_EQ(library.panList[0]->name, QStringLiteral("Torso"));
    EXPECT_FLOAT_EQ(library.panList[0]->radiusX, 140.0f);
    ASSERT_EQ(library.arrangementList.size(), 1u);
    EXPECT_EQ(library.arrangementList[0]->panName, QStringLiteral("Torso"));
    EXPECT_EQ(library.arrangementList[0]->type, Arrangement::Flat);
    EXPECT_EQ(library.currentFiles[CurrentPanFile].path, FilePath("a.pan"));
    // The store owns what a direct load made until the next direct load.
    EXPECT_EQ(library.panList2.size(), 2u);
    ASSERT_TRUE(library.LoadPanFile(FilePath("a.pan"), false));
    EXPECT_EQ(library.panList2.size(), 2u);
}

TEST_F(LibraryPanTest, OldAndCompressedPanFilesRead)
{
    const std::string text = "Tesaly Pan File Format 2|^^|1|^^|\"Leg\" \"\" \"\" "
                             "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 "
                             "0 900.000000 60.000000 60.000000 1.000000|^^|";
    gzFile gz = gzopen(FilePath("old.pan").toLocal8Bit().constData(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, text.data(), unsigned(text.size())), int(text.size()));
    gzclose(gz);
    ASSERT_TRUE(library.LoadPanFile(FilePath("old.pan"), false));
    ASSERT_EQ(library.panList.size(), 1u);
    EXPECT_EQ(library.panList[0]->name, QStringLiteral("Leg"));
    EXPECT_FLOAT_EQ(library.panList[0]->height, 900.0f);
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList { QStringLiteral("old.pan") }) << "the inflated copy is removed";
}

TEST_F(LibraryPanTest, NewerOrDamagedFilesChangeNothing)
{
    AddPan(QStringLiteral("Keep"));
    auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(FilePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return FilePath(name);
    };
    auto int32 = [](int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool pan;
        const char* message;
    } cases[] = {
        { "newer.pan", "Tesaly Pan File Format 4|^^|0|^^|", true, "Failed to load. The file was created in a higher version." },
        { "huge.pan", "Tesaly Pan File Format 2|^^|99999|^^|\"a\"", true, "Failed to load. Corrupted file." },
        { "newer.arr", int32(275) + int32(0), false,
          "Failed to load the Arrangement file. The file was created in a higher version." },
        { "short.arr", QByteArray("\x12\x01", 2), false, "Failed to load. Corrupted file." },
        { "cut.arr", int32(274) + int32(2) + int32(5) + QByteArray("Chest"), false, "Failed to load. Corrupted file." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageSpy spy;
        const QString path = write(c.name, c.bytes);
        EXPECT_FALSE(c.pan ? library.LoadPanFile(path, false) : library.LoadArrangementFile(path, false));
        ASSERT_EQ(spy.messages().size(), 1);
        EXPECT_EQ(spy.messages()[0].text, QString::fromLatin1(c.message));
        ASSERT_EQ(library.panList.size(), 1u);
        EXPECT_EQ(library.panList[0]->name, QStringLiteral("Keep"));
        EXPECT_TRUE(library.arrangementList.empty());
    }
}

} // namespace
