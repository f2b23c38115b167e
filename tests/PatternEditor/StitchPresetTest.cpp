// Stitch, multi-stitch, style and seam-allowance presets: their files, records, pictures and the
// shipped set.
#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/PuckeringProperty.h"
#include "PatternEditor/SeamAllowanceProperty.h"
#include "PatternEditor/SeamLineStitchPlacement.h"
#include "PatternEditor/StitchNormalMapProperty.h"
#include "PatternEditor/StitchPresetArchive.h"
#include "PatternEditor/StitchProperty.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include "Common/BinaryFile.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TempFolder.h"
#include "Common/ZipContainer.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "ShippedStitchAssets.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <memory>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class StitchPresetTest : public LibraryFixture
{
protected:
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool WriteAll(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    // The members of a preset's zip body, in archive order.
    static QStringList Members(const QString& path)
    {
        const QByteArray bytes = ReadAll(path);
        const qsizetype at = bytes.indexOf("PK\x03\x04");
        QTemporaryDir scratch;
        const QString zip = scratch.path() + QStringLiteral("/body.zip");
        WriteAll(zip, bytes.mid(at));
        QStringList extracted;
        QString folder, log;
        UnzipFiles(zip, extracted, folder, log, true);
        return extracted;
    }
    // A preset file of the kind whose record file holds exactly these bytes.
    static bool WritePreset(const QString& path, int kind, const QString& recordName, const std::string& record)
    {
        return SavePresetArchive(
                   path, kind, recordName,
                   [&record](FILE* file) { return std::fwrite(record.data(), 1, record.size(), file) == record.size(); },
                   {}, QPixmap())
            == PresetSaveResult::Saved;
    }
    static std::string Bytes(const std::function<bool(FILE*)>& write)
    {
        RecordFile out("");
        EXPECT_TRUE(write(out.file));
        return out.Written();
    }
    static std::string Int32(int32_t value)
    {
        return Bytes([value](FILE* f) { return WriteI32(f, value); });
    }
    static bool HasMessage(const MessageSpy& spy, const QString& text)
    {
        for (const MessageRecord& record : spy.messages())
            if (record.text.contains(text))
                return true;
        return false;
    }
    static QStringList FilesEndingIn(const QString& folder, const QString& ending)
    {
        QStringList found;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(ending, Qt::CaseInsensitive))
                found << file;
        }
        return found;
    }

    static std::unique_ptr<StitchProperty> Cord()
    {
        auto stitch = std::make_unique<StitchProperty>();
        stitch->stitchKind = QStringLiteral("Basic");
        stitch->presetName = QStringLiteral("Cord");
        stitch->imagePath = StitchAssetPath(QStringLiteral("Preset/Sewing/Topstitch_Image/Basic.png"));
        stitch->stitchLength = 4.0f;
        stitch->stitchSpace = 1.5f;
        stitch->stitchPeriod = 5.5f;
        stitch->offset = 2.0f;
        stitch->isUsed = true;
        stitch->UpdateStitchImage();
        return stitch;
    }

    QTemporaryDir dir;
    MessageSpy spy;
};

TEST_F(StitchPresetTest, StitchPresetIsATypedZipWithItsRecordAndLoadsUnderItsFileName)
{
    auto cord = Cord();
    ASSERT_TRUE(cord->SavePreset(Path("Cord.STP")));
    EXPECT_TRUE(ReadAll(Path("Cord.STP")).startsWith(" STP        KIZ "));

    const QStringList members = Members(Path("Cord.STP"));
    const QString record = FindExtractedFile(members, { QStringLiteral("/Cord.ss") });
    ASSERT_FALSE(record.isEmpty()) << members.join(',').toStdString();
    int32_t version = 0;
    FILE* file = std::fopen(QFile::encodeName(record).constData(), "rb");
    ASSERT_TRUE(file);
    EXPECT_TRUE(ReadI32(file, version));
    std::fclose(file);
    EXPECT_EQ(version, 274);
    EXPECT_TRUE(FindExtractedFile(members, { QStringLiteral("/Basic.png") }).endsWith("Basic.png"));

    ASSERT_TRUE(QFile::copy(Path("Cord.STP"), Path("Cord.stp")));
    StitchProperty upper, lower;
    ASSERT_TRUE(upper.LoadPreset(Path("Cord.STP")));
    ASSERT_TRUE(lower.LoadPreset(Path("Cord.stp")));
    EXPECT_EQ(lower.presetName, QStringLiteral("Cord"));
    EXPECT_TRUE(lower.IsEqual(upper));
    EXPECT_EQ(lower.stitchLength, 4.0f);
    EXPECT_EQ(lower.stitchPeriod, 5.5f);
    EXPECT_EQ(lower.stitchKind, QStringLiteral("Basic"));
    EXPECT_TRUE(lower.isUsed);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(StitchPresetTest, SavingLeavesNoRecordFileInTheWorkingFolder)
{
    const QString temp = GetProcessTempFolder();
    const QStringList before = FilesEndingIn(temp, QStringLiteral(".ss")) + FilesEndingIn(temp, QStringLiteral(".tmp"));
    ASSERT_TRUE(Cord()->SavePreset(Path("Cord.STP")));
    MultiStitchProperty set;
    ASSERT_TRUE(set.SavePreset(Path("Cord.MSTP")));
    TopStitchStyleProperty style;
    ASSERT_TRUE(style.SavePreset(Path("Cord.sew")));
    // Records unpacked by earlier loads stay in their extraction folders; saving adds none.
    EXPECT_EQ(FilesEndingIn(temp, QStringLiteral(".ss")) + FilesEndingIn(temp, QStringLiteral(".tmp")), before);
}

TEST_F(StitchPresetTest, TooNewStitchRecordIsRefusedAndChangesNothing)
{
    auto cord = Cord();
    const std::string record = Int32(275) + Bytes([&](FILE* f) { return cord->WriteRecord(f); });
    ASSERT_TRUE(WritePreset(Path("New.STP"), kStitchPresetKind, QStringLiteral("New.ss"), record));
    StitchProperty stitch;
    EXPECT_FALSE(stitch.LoadPreset(Path("New.STP")));
    EXPECT_TRUE(HasMessage(spy, QStringLiteral("The STP file was made on the higher version of the software")));
    EXPECT_EQ(stitch.presetName, QStringLiteral("None"));
    EXPECT_EQ(stitch.stitchLength, 3.0f);
}

TEST_F(StitchPresetTest, HeaderlessStitchPresetReadsItsRecordAsVersion83)
{
    // Version 83: a material record without the trailer of later versions, three floats and option byte A.
    const Material material;
    std::string materialBytes = Bytes([&](FILE* f) { return material.WriteToStream(f); });
    materialBytes.resize(materialBytes.size() - 20);
    const std::string record = materialBytes + Bytes([](FILE* f) {
                                   return WriteF32(f, 3.5f) && WriteF32(f, 0.8f) && WriteF32(f, 2.25f)
                                       && WriteValue(f, uint8_t(7));
                               });
    ASSERT_TRUE(WriteAll(Path("Old.ss"), QByteArray::fromStdString(record)));
    ASSERT_TRUE(MakeZipFile(Path("Old.STP"), { Path("Old.ss"), StitchAssetPath("Preset/Sewing/Topstitch_Image/Basic.png") }));

    StitchProperty stitch;
    ASSERT_TRUE(stitch.LoadPreset(Path("Old.STP")));
    EXPECT_EQ(stitch.offset, 3.5f);
    EXPECT_EQ(stitch.stitchWidth, 0.8f);
    EXPECT_EQ(stitch.stitchLength, 2.25f);
    EXPECT_EQ(stitch.stitchPeriod, 2.25f);
    EXPECT_EQ(stitch.optionByteA, 7);
    EXPECT_TRUE(stitch.isUsed);
    EXPECT_EQ(stitch.presetName, QStringLiteral("Old"));
    EXPECT_EQ(stitch.stitchKind, QStringLiteral("Old"));
}

TEST_F(StitchPresetTest, PresetThatCannotBeOpenedOrHoldsNoRecordFailsWithAMessage)
{
    StitchProperty stitch;
    EXPECT_FALSE(stitch.LoadPreset(Path("Missing.STP")));
    EXPECT_FALSE(spy.messages().isEmpty());
    spy.clear();
    ASSERT_TRUE(WriteAll(Path("Junk.STP"), "not an archive at all"));
    EXPECT_FALSE(stitch.LoadPreset(Path("Junk.STP")));
    EXPECT_FALSE(spy.messages().isEmpty());
    spy.clear();
    ASSERT_TRUE(MakeZipFile(Path("Empty.STP"), { StitchAssetPath("Preset/Sewing/Topstitch_Image/Basic.png") }));
    EXPECT_FALSE(stitch.LoadPreset(Path("Empty.STP")));
    EXPECT_TRUE(HasMessage(spy, QStringLiteral("Corrupted")));
    EXPECT_EQ(stitch.presetName, QStringLiteral("None"));
}

// Each preset kind's record, cut at every byte inside a sound archive, fails cleanly and leaves
// the object as it was.
TEST_F(StitchPresetTest, EveryPresetKindWithItsRecordCutAtAnyByteFailsCleanly)
{
    auto cord = Cord();
    cord->SetNormalMapEnabled(true);
    MultiStitchProperty set;
    set.stitches[0]->isUsed = true;
    TopStitchStyleProperty style;
    SeamAllowanceProperty allowance;
    struct Kind
    {
        int kind;
        QString file, record;
        std::string bytes;
        std::function<bool(const QString&)> load;
    };
    StitchProperty stitchTarget;
    MultiStitchProperty setTarget;
    TopStitchStyleProperty styleTarget;
    SeamAllowanceProperty allowanceTarget;
    const std::vector<Kind> kinds = {
        { kStitchPresetKind, "Cut.STP", "Cut.ss", Bytes([&](FILE* f) { return cord->WriteRecord(f); }),
          [&](const QString& p) { return stitchTarget.LoadPreset(p); } },
        { kMultiStitchPresetKind, "Cut.MSTP", "Cut.mstp.tmp", Bytes([&](FILE* f) { return set.WriteRecord(f); }),
          [&](const QString& p) { return setTarget.LoadPreset(p); } },
        { kSewingStylePresetKind, "Cut.sew", "Cut.sst.tmp", Bytes([&](FILE* f) { return style.WriteStyleRecord(f); }),
          [&](const QString& p) { return styleTarget.LoadFromFile(p); } },
        { kSeamAllowancePresetKind, "Cut.SAP", "Cut.sap.tmp", Bytes([&](FILE* f) { return allowance.WriteRecord(f); }),
          [&](const QString& p) { return allowanceTarget.LoadFromFile(p); } },
    };
    for (const Kind& kind : kinds) {
        const std::string full = Int32(274) + kind.bytes;
        ASSERT_TRUE(WritePreset(Path(kind.file), kind.kind, kind.record, full));
        spy.clear();
        ASSERT_TRUE(kind.load(Path(kind.file))) << kind.file.toStdString();
        // Every byte of the head and the tail, forty cuts spread over the middle (the fuzz targets
        // take the rest).
        std::set<size_t> cuts;
        for (size_t i = 0; i < 48 && i < full.size(); ++i) {
            cuts.insert(i);
            cuts.insert(full.size() - 1 - i);
        }
        for (size_t i = 1; i < 40; ++i)
            cuts.insert(full.size() * i / 40);
        for (size_t cut : cuts) {
            ASSERT_TRUE(WritePreset(Path(kind.file), kind.kind, kind.record, full.substr(0, cut)));
            spy.clear();
            EXPECT_FALSE(kind.load(Path(kind.file))) << kind.file.toStdString() << " cut at " << cut;
            EXPECT_FALSE(spy.messages().isEmpty());
        }
    }
    EXPECT_EQ(stitchTarget.presetName, QStringLiteral("Cut"));
    EXPECT_EQ(setTarget.name, QStringLiteral("Cut"));
    EXPECT_EQ(styleTarget.name, QStringLiteral("Cut"));
    EXPECT_EQ(allowanceTarget.presetName, QStringLiteral("Cut"));
}

TEST_F(StitchPresetTest, PresetFileCutAtAnyByteFailsCleanly)
{
    ASSERT_TRUE(Cord()->SavePreset(Path("Whole.STP")));
    const QByteArray whole = ReadAll(Path("Whole.STP"));
    StitchProperty stitch;
    for (qsizetype cut = 0; cut < whole.size(); cut += 3) {
        ASSERT_TRUE(WriteAll(Path("Cut.STP"), whole.left(cut)));
        spy.clear();
        EXPECT_FALSE(stitch.LoadPreset(Path("Cut.STP"))) << "cut at " << cut;
        EXPECT_FALSE(spy.messages().isEmpty());
    }
    EXPECT_EQ(stitch.presetName, QStringLiteral("None"));
}

struct VariantCase
{
    float thickness;
    const char* expected;
};

class StitchImageVariantTest : public StitchPresetTest, public ::testing::WithParamInterface<VariantCase>
{
};

TEST_P(StitchImageVariantTest, EdgeKindsChooseTheirPictureByThreadThickness)
{
    StitchProperty stitch;
    stitch.stitchKind = QStringLiteral("Zigzag");
    stitch.imagePath = StitchAssetPath(QStringLiteral("Preset/Sewing/Topstitch_Image/Zigzag.png"));
    stitch.threadThickness = GetParam().thickness;
    EXPECT_EQ(QFileInfo(stitch.ChooseStitchImage()).fileName(), QLatin1String(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Thicknesses, StitchImageVariantTest,
                         ::testing::Values(VariantCase { 0.4f, "Zigzag.png" }, VariantCase { 0.2f, "Zigzag_thin.png" },
                                           VariantCase { 0.6f, "Zigzag_thick.png" },
                                           VariantCase { 1.0f, "Zigzag_thick.png" },
                                           VariantCase { 0.1f, "Zigzag_verythin.png" },
                                           VariantCase { 1.5f, "Zigzag_verythick.png" }));

TEST_F(StitchPresetTest, MissingThicknessVariantFallsBackToTheDotFormThenThePicture)
{
    const QImage picture(8, 4, QImage::Format_ARGB32);
    ASSERT_TRUE(picture.save(Path("Zz.png")));
    ASSERT_TRUE(picture.save(Path("Zz.thin.png"), "PNG"));
    StitchProperty stitch;
    stitch.stitchKind = QStringLiteral("Overlock");
    stitch.imagePath = Path("Zz.png");
    stitch.threadThickness = 0.3f;
    EXPECT_EQ(QFileInfo(stitch.ChooseStitchImage()).fileName(), QStringLiteral("Zz.thin.png"));
    stitch.threadThickness = 0.8f;
    EXPECT_EQ(QFileInfo(stitch.ChooseStitchImage()).fileName(), QStringLiteral("Zz.png"));
    stitch.stitchKind = QStringLiteral("Unknown");
    EXPECT_TRUE(stitch.ChooseStitchImage().isEmpty());
}

TEST_F(StitchPresetTest, BaseImageNameUndoesGeneratedAndVariantNames)
{
    const std::pair<const char*, const char*> cases[] = {
        { "/x/Basic_L3000_S0_T300.png", "Basic" },
        { "My_Label_Stitch_Type.png", "My" },
        { "Zigzag_thick.png", "Zigzag" },
        { "Zigzag.thin.png", "Zigzag" },
        { "Plain.png", "Plain" },
    };
    for (const auto& [path, base] : cases)
        EXPECT_EQ(StitchProperty::BaseImageName(QLatin1String(path)), QLatin1String(base)) << path;
}

TEST_F(StitchPresetTest, StitchThumbnailIsATenthHighStripOfTenTintedCopies)
{
    QImage picture(300, 40, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50, 255));
    ASSERT_TRUE(picture.save(Path("thread.png")));
    const float colour[3] = { 0.5f, 1.0f, 1.0f };
    std::unique_ptr<QPixmap> strip(Library::MakeStitchThumbnail(Path("thread.png"), colour, false));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->size(), QSize(300, 4));
    const QRgb pixel = strip->toImage().pixel(150, 2);
    EXPECT_EQ(qRed(pixel), 127 * 200 / 255);
    EXPECT_EQ(qGreen(pixel), 100);
    EXPECT_EQ(std::unique_ptr<QPixmap>(Library::MakeStitchThumbnail(Path("none.png"), colour, false)), nullptr);
}

TEST_F(StitchPresetTest, SewingStyleHoldsItsSstRecordAndReloadsUnderItsFileName)
{
    TopStitchStyleProperty style;
    style.name = QStringLiteral("Whatever");
    style.multiStitchProperty->stitches[1]->isUsed = true;
    style.multiStitchProperty->stitches[1]->offset = 3.0f;
    ASSERT_TRUE(style.SavePreset(Path("Denim.sew")));
    EXPECT_TRUE(ReadAll(Path("Denim.sew")).startsWith(" SEW        KIZ "));
    EXPECT_FALSE(FindExtractedFile(Members(Path("Denim.sew")), { QStringLiteral("/Denim.sst.tmp") }).isEmpty());

    TopStitchStyleProperty loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Path("Denim.sew")));
    EXPECT_EQ(loaded.name, QStringLiteral("Denim"));
    EXPECT_EQ(loaded.CountUsedStitches(), 1);
    EXPECT_EQ(loaded.multiStitchProperty->stitches[1]->offset, 3.0f);
}

TEST_F(StitchPresetTest, StyleRecordsUpTo261CarryASeamAllowanceRecord)
{
    // A style without entries: its record keeps one layout across these versions.
    TopStitchStyleProperty style;
    style.multiStitchProperty->Clear();
    SeamAllowanceProperty allowance;
    const std::string body = Bytes([&](FILE* f) { return style.WriteStyleRecord(f); });
    const std::string withAllowance = body + Bytes([&](FILE* f) { return allowance.WriteRecord(f); });
    TopStitchStyleProperty loaded;

    ASSERT_TRUE(WritePreset(Path("A.sew"), kSewingStylePresetKind, "A.sst.tmp", Int32(261) + withAllowance));
    EXPECT_TRUE(loaded.LoadFromFile(Path("A.sew")));
    ASSERT_TRUE(WritePreset(Path("B.sew"), kSewingStylePresetKind, "B.sst.tmp", Int32(262) + body));
    EXPECT_TRUE(loaded.LoadFromFile(Path("B.sew")));
    // A 261 record without its seam allowance is cut short.
    ASSERT_TRUE(WritePreset(Path("C.sew"), kSewingStylePresetKind, "C.sst.tmp", Int32(261) + body));
    spy.clear();
    EXPECT_FALSE(loaded.LoadFromFile(Path("C.sew")));
    EXPECT_EQ(loaded.name, QStringLiteral("B"));
    ASSERT_TRUE(WritePreset(Path("D.sew"), kSewingStylePresetKind, "D.sst.tmp", Int32(275) + body));
    EXPECT_FALSE(loaded.LoadFromFile(Path("D.sew")));
    EXPECT_TRUE(HasMessage(spy, QStringLiteral("The SEW file was made on the higher version of the software")));
}

TEST_F(StitchPresetTest, OneUsedSingleRowEntryPreviewsAtPixelRow18)
{
    MultiStitchProperty set;
    SewingStyleStitchProperty& entry = *set.stitches[0];
    entry.isUsed = true;
    entry.stitchKind = QStringLiteral("Basic");
    entry.lineCount = 1;
    entry.offset = 5.0f;
    set.UpdatePreview(36);
    ASSERT_TRUE(set.preview);
    const QImage image = set.preview->toImage();
    ASSERT_EQ(image.size(), QSize(36, 36));
    for (int y = 0; y < 36; ++y) {
        bool drawn = false;
        for (int x = 0; x < 36; ++x)
            drawn = drawn || qAlpha(image.pixel(x, y)) != 0;
        EXPECT_EQ(drawn, y == 18) << "row " << y;
    }
    // A back-face entry is not shown.
    entry.face = 2;
    set.UpdatePreview(36);
    EXPECT_EQ(set.preview->toImage().pixel(20, 18), 0u);
}

TEST_F(StitchPresetTest, SortUsedFirstMovesEachPuckeringBandWithItsStitch)
{
    MultiStitchProperty set;
    std::vector<SewingStyleStitchProperty*> stitches = set.stitches;
    std::vector<PuckeringProperty*> bands = set.puckerings;
    stitches[1]->isUsed = true;
    stitches[3]->isUsed = true;
    set.SortUsedFirst();
    const size_t order[] = { 1, 3, 0, 2, 4 };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(set.stitches[i], stitches[order[i]]) << i;
        EXPECT_EQ(set.puckerings[i], bands[order[i]]) << i;
    }
}

TEST_F(StitchPresetTest, MultiStitchPresetRoundTripsAndTooNewIsRefused)
{
    MultiStitchProperty set;
    set.stitches[2]->isUsed = true;
    set.stitches[2]->distance = 4.0f;
    set.puckerings[2]->SetPresetIndex(3);
    ASSERT_TRUE(set.SavePreset(Path("Cord.MSTP")));
    EXPECT_TRUE(ReadAll(Path("Cord.MSTP")).startsWith(" MSTP       KIZ "));
    MultiStitchProperty a, b;
    ASSERT_TRUE(a.LoadPreset(Path("Cord.MSTP")));
    ASSERT_TRUE(b.LoadPreset(Path("Cord.MSTP")));
    EXPECT_EQ(a.name, QStringLiteral("Cord"));
    EXPECT_TRUE(MultiStitchProperty::IsEqual(a, b));
    EXPECT_EQ(a.stitches[2]->distance, 4.0f);
    EXPECT_EQ(a.puckerings[2]->presetIndex, 3);
    b.presetIndex = 1;
    EXPECT_FALSE(MultiStitchProperty::IsEqual(a, b));

    ASSERT_TRUE(WritePreset(Path("New.MSTP"), kMultiStitchPresetKind, "New.mstp.tmp",
                            Int32(275) + Bytes([&](FILE* f) { return set.WriteRecord(f); })));
    EXPECT_FALSE(a.LoadPreset(Path("New.MSTP")));
    EXPECT_TRUE(HasMessage(spy, QStringLiteral("The MSTP file was made on the higher version of the software")));
    EXPECT_EQ(a.name, QStringLiteral("Cord"));
}

TEST_F(StitchPresetTest, SeamAllowancePresetIsNamedAfterItsFile)
{
    SeamAllowanceProperty allowance;
    allowance.presetName = QStringLiteral("Inside");
    allowance.puckeringSetting = 0;
    allowance.presetValues[2] = 9;
    ASSERT_TRUE(ShippedStitchAssets::SaveSeamAllowancePreset(allowance, Path("Hem.SAP")));
    SeamAllowanceProperty loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Path("Hem.SAP")));
    EXPECT_EQ(loaded.presetName, QStringLiteral("Hem"));
    EXPECT_EQ(loaded.presetValues[2], 9);
    // The record's setting replaces what the puckering record said.
    EXPECT_EQ(loaded.puckeringProperty->presetIndex, 0);
    EXPECT_EQ(loaded.puckeringProperty->type, PuckeringProperty::kSeamAllowanceKind);
}

TEST_F(StitchPresetTest, PuckeringPresetPicturesFollowTheKindsTables)
{
    PuckeringProperty allowance;
    allowance.type = PuckeringProperty::kSeamAllowanceKind;
    allowance.SetPresetIndex(1);
    EXPECT_TRUE(allowance.imagePath.endsWith("Preset/Sewing/Puckering_Image/seam_allowance/sijub01.jpg"));
    EXPECT_TRUE(allowance.texture);
    PuckeringProperty entry;
    entry.type = PuckeringProperty::kStitchEntryKind;
    entry.SetPresetIndex(10);
    EXPECT_TRUE(entry.imagePath.endsWith("seam_puckering/polypdding_seam_puckering.jpg"));
    entry.SetPresetIndex(11);
    EXPECT_TRUE(entry.imagePath.isEmpty());
    entry.SetPresetIndex(0);
    EXPECT_TRUE(entry.imagePath.isEmpty());
    EXPECT_EQ(entry.texture, nullptr);
    EXPECT_TRUE(entry.material->textures.empty());
}

TEST_F(StitchPresetTest, PuckeringRecordGatesPresetIndexAndSide)
{
    PuckeringProperty source;
    source.type = PuckeringProperty::kStitchEntryKind;
    source.presetIndex = 4;
    source.side = 2;
    source.lengthLevel = 7;
    const std::string full = Bytes([&](FILE* f) { return source.WriteRecord(f); });
    // Without the two fields (after the two strings, a count and a float) the record is version 233's.
    std::string old = full;
    const size_t at = size_t(4 + 0 + 4 + 4 + 4 + 0);
    old.erase(at, 8);
    PuckeringProperty read;
    RecordFile file(old);
    ASSERT_TRUE(read.ReadRecord(file.file, QString(), 233));
    EXPECT_EQ(read.presetIndex, 1);
    EXPECT_EQ(read.side, 0);
    EXPECT_EQ(read.lengthLevel, 7);
    PuckeringProperty current;
    RecordFile whole(full);
    ASSERT_TRUE(current.ReadRecord(whole.file, QString(), 274));
    EXPECT_EQ(current.presetIndex, 4);
    EXPECT_EQ(current.side, 2);
}

TEST_F(StitchPresetTest, NamesFromRecordsAreBareFileNames)
{
    EXPECT_EQ(BareFileName(QStringLiteral("../../etc/passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(BareFileName(QStringLiteral("C:\\stitch\\Basic.png")), QStringLiteral("Basic.png"));
    EXPECT_TRUE(BareFileName(QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(BareFileName(QStringLiteral("a/")).isEmpty());
    EXPECT_TRUE(ResolveStitchImageName(QStringLiteral("/etc/hostname"), dir.path()).isEmpty());
    EXPECT_TRUE(ResolveStitchImageName(QStringLiteral("/elsewhere/Basic.png"), dir.path()).endsWith("Topstitch_Image/Basic.png"));
}

TEST_F(StitchPresetTest, EveryShippedPictureExistsUnderItsExactName)
{
    for (const QString& picture : ShippedStitchAssets::PicturePaths())
        EXPECT_TRUE(QFileInfo(StitchAssetPath(picture)).isFile()) << picture.toStdString();
}

TEST_F(StitchPresetTest, EveryShippedPresetLoadsEqualToWhatTheGeneratorWrites)
{
    for (const QString& file : ShippedStitchAssets::StitchPresetFiles()) {
        const QString fresh = Path(QFileInfo(file).fileName());
        ASSERT_TRUE(ShippedStitchAssets::MakeStitchPreset(file)->SavePreset(fresh));
        StitchProperty shipped, generated;
        ASSERT_TRUE(shipped.LoadPreset(StitchAssetPath(file))) << file.toStdString();
        ASSERT_TRUE(generated.LoadPreset(fresh));
        EXPECT_TRUE(shipped.IsEqual(generated)) << file.toStdString();
    }
    for (const QString& file : ShippedStitchAssets::MultiStitchPresetFiles()) {
        const QString fresh = Path(QFileInfo(file).fileName());
        ASSERT_TRUE(ShippedStitchAssets::MakeMultiStitchPreset(file)->SavePreset(fresh));
        MultiStitchProperty shipped, generated;
        ASSERT_TRUE(shipped.LoadPreset(StitchAssetPath(file))) << file.toStdString();
        ASSERT_TRUE(generated.LoadPreset(fresh));
        EXPECT_TRUE(MultiStitchProperty::IsEqual(shipped, generated)) << file.toStdString();
    }
    for (const QString& file : ShippedStitchAssets::StylePresetFiles()) {
        const QString fresh = Path(QFileInfo(file).fileName());
        ASSERT_TRUE(ShippedStitchAssets::MakeStylePreset(file)->SavePreset(fresh));
        TopStitchStyleProperty shipped, generated;
        ASSERT_TRUE(shipped.LoadFromFile(StitchAssetPath(file))) << file.toStdString();
        ASSERT_TRUE(generated.LoadFromFile(fresh));
        EXPECT_TRUE(shipped.IsEquivalentTo(generated)) << file.toStdString();
        EXPECT_GT(shipped.CountUsedStitches(), 0);
    }
    for (const QString& file : ShippedStitchAssets::SeamAllowancePresetFiles()) {
        SeamAllowanceProperty shipped;
        ASSERT_TRUE(shipped.LoadFromFile(StitchAssetPath(file))) << file.toStdString();
        EXPECT_EQ(shipped.presetName, QFileInfo(file).completeBaseName());
    }
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(StitchPresetTest, PageAccessorsWorkInTheDisplayUnit)
{
    library.lengthUnit = 2;
    StitchProperty stitch;
    stitch.stitchSpace = 1.0f;
    stitch.SetStitchLength(0.125f);
    EXPECT_FLOAT_EQ(stitch.stitchLength, 3.175f);
    EXPECT_FLOAT_EQ(stitch.stitchPeriod, 4.175f);
    stitch.offset = -2.0f;
    EXPECT_EQ(stitch.GetOffset(), 0.0f);
    EXPECT_FLOAT_EQ(stitch.GetSignedOffset(), -2.0f / 25.4f);
    library.lengthUnit = 4;
    stitch.stitchKind = QStringLiteral("Zigzag");
    stitch.stitchWidth = 2.0f;
    stitch.SetThreadThickness(0.8f);
    EXPECT_EQ(stitch.stitchWidth, 2.0f);
    stitch.stitchKind = QStringLiteral("Basic");
    stitch.SetThreadThickness(0.5f);
    EXPECT_EQ(stitch.stitchWidth, 0.5f);
}

TEST_F(StitchPresetTest, RowCountReadsZeroOnlyWhenNoneWasChosen)
{
    StitchProperty stitch;
    EXPECT_EQ(stitch.GetLineCount(), 0);
    stitch.lineCount = 0;
    EXPECT_EQ(stitch.GetLineCount(), 1);
    stitch.lineCount = 1;
    EXPECT_EQ(stitch.GetLineCount(), 1);
    stitch.lineCount = 3;
    EXPECT_EQ(stitch.GetLineCount(), 3);
    EXPECT_EQ(stitch.GetDistancePreset(), 5);
    EXPECT_FLOAT_EQ(stitch.distance, 7.9375f);
}

TEST_F(StitchPresetTest, NormalMapFollowsItsStitchAndItsRecordGate)
{
    StitchProperty stitch;
    stitch.stitchLength = 3.0f;
    stitch.stitchSpace = 1.0f;
    stitch.stitchPeriod = 4.0f;
    stitch.SetNormalMapEnabled(true);
    ASSERT_TRUE(stitch.HasNormalMap());
    EXPECT_EQ(stitch.normalMapProperty->GetStitchPeriod(), 4.0f);
    EXPECT_TRUE(stitch.normalMapProperty->imagePath.endsWith("Preset/Sewing/Stitch_NormalMap/Default_normal.png"));
    EXPECT_TRUE(stitch.normalMapProperty->GetTexture());

    stitch.normalMapProperty->intensity = 40;
    const std::string record = Bytes([&](FILE* f) { return stitch.WriteRecord(f); });
    StitchProperty copy;
    RecordFile in(record);
    ASSERT_TRUE(copy.ReadRecord(in.file, QString(), 274));
    ASSERT_TRUE(copy.HasNormalMap());
    EXPECT_EQ(copy.normalMapProperty->intensity, 40);
    EXPECT_EQ(copy.normalMapProperty->owner, &copy);

    // Version 267 holds no normal-map record: the defaults stay.
    StitchNormalMapProperty older;
    RecordFile nothing("");
    EXPECT_TRUE(older.ReadRecord(nothing.file, QString(), 267));
    EXPECT_EQ(older.intensity, 5);

    stitch.SetNormalMapEnabled(false);
    EXPECT_FALSE(stitch.HasNormalMap());
}

TEST_F(StitchPresetTest, StyleQueriesLookAtTheFirstFiveEntries)
{
    TopStitchStyleProperty style;
    EXPECT_TRUE(style.HasNoVisibleStitch());
    EXPECT_FALSE(style.HasZeroOffsetEdgeStitch());
    SewingStyleStitchProperty& entry = *style.multiStitchProperty->stitches[4];
    entry.stitchKind = QStringLiteral("Overlock");
    entry.offset = -1.0f;
    EXPECT_TRUE(style.HasZeroOffsetEdgeStitch());
    entry.imagePath = StitchAssetPath(QStringLiteral("Preset/Sewing/Topstitch_Image/Overlock.png"));
    EXPECT_FALSE(style.HasNoVisibleStitch());
}

} // namespace

namespace {

struct StretchCase
{
    float s, e;
    bool forward;
    float a, b;
    float start, end;
};

class SeamLineStitchStretchTest : public ::testing::TestWithParam<StretchCase>
{
};

TEST_P(SeamLineStitchStretchTest, StitchLiesOnItsShareOfEachSeamLineInThatLinesDirection)
{
    const StretchCase c = GetParam();
    const OutlineStretch stretch = StitchStretchOnSeamLine(c.s, c.e, c.forward, c.a, c.b);
    EXPECT_NEAR(stretch.start, c.start, 1e-6f);
    EXPECT_NEAR(stretch.end, c.end, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, SeamLineStitchStretchTest,
    ::testing::Values(
        // The middle half of a forward seam line from 0.2 to 0.6, and of a backward one from 0.8 to 0.4.
        StretchCase { 0.2f, 0.6f, true, 0.25f, 0.75f, 0.3f, 0.5f },
        StretchCase { 0.8f, 0.4f, false, 0.25f, 0.75f, 0.7f, 0.5f },
        // Start and end are ordered.
        StretchCase { 0.2f, 0.6f, true, 0.75f, 0.25f, 0.3f, 0.5f },
        // Coincident ends: the whole outline.
        StretchCase { 0.3f, 0.3f, true, 0.25f, 0.75f, 0.55f, 0.05f },
        // Passing the outline's 0/1 point wraps.
        StretchCase { 0.9f, 0.1f, true, 0.0f, 1.0f, 0.9f, 0.1f }));

TEST(SeamLineStitchBalanceTest, LongerSideStretchesItsStitches)
{
    const LengthScales a = BalancedLengthScales(10.0f, 15.0f);
    EXPECT_EQ(a.first, 1.0f);
    EXPECT_EQ(a.second, 1.5f);
    const LengthScales b = BalancedLengthScales(15.0f, 10.0f);
    EXPECT_EQ(b.first, 1.5f);
    EXPECT_EQ(b.second, 1.0f);
    const LengthScales none = BalancedLengthScales(0.0f, 10.0f);
    EXPECT_EQ(none.first, 1.0f);
    EXPECT_EQ(none.second, 1.0f);
}

TEST(SeamLineStitchBalanceTest, DirectionChoosesTheSidesWithRows)
{
    EXPECT_FALSE(SidesShowingRows(0).second);
    EXPECT_TRUE(SidesShowingRows(0).first);
    EXPECT_FALSE(SidesShowingRows(1).first);
    EXPECT_TRUE(SidesShowingRows(2).first && SidesShowingRows(2).second);
    EXPECT_TRUE(SidesShowingRows(3).first && SidesShowingRows(3).second);
}

} // namespace
