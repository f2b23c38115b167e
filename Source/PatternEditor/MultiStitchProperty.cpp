#include "PatternEditor/MultiStitchProperty.h"

#include "Common/BinaryFile.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/PixmapLoader.h"
#include "Common/TypedFile.h"
#include "Ingredient/Image.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/PuckeringProperty.h"
#include "PatternEditor/StitchPresetArchive.h"
#include "PatternEditor/StitchProperty.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace Tessaly {

namespace {

const char* const kSource = "..\\Source\\PatternEditor\\MultiStitchProperty";
// A stitch record holds at least its strings' counts, a material list header and its numbers.
constexpr uint64_t kSmallestStitchRecord = 120;
// A puckering record without its material.
constexpr uint64_t kSmallestPuckeringRecord = 44;

std::unique_ptr<SewingStyleStitchProperty> NewEntry()
{
    auto entry = std::make_unique<SewingStyleStitchProperty>();
    entry->InitElement();
    return entry;
}

std::unique_ptr<PuckeringProperty> NewPuckering(const QString& image)
{
    auto puckering = std::make_unique<PuckeringProperty>(image);
    puckering->type = PuckeringProperty::kStitchEntryKind;
    return puckering;
}

} // namespace

MultiStitchProperty::MultiStitchProperty()
{
    Reset();
    Init(QStringLiteral("None"));
}

MultiStitchProperty::MultiStitchProperty(const MultiStitchProperty& other)
    : Element()
{
    Reset();
    Init(QStringLiteral("None"));
    CopyFrom(other);
}

MultiStitchProperty::~MultiStitchProperty()
{
    DeleteEntries();
}

void MultiStitchProperty::Reset()
{
    type = kKind;
    presetIndex = 0;
    name = QStringLiteral("None");
    preview.reset();
}

void MultiStitchProperty::Init(const QString& text)
{
    name = text.isEmpty() ? QStringLiteral("None") : text;
    const QString image
        = StitchAssetPath(QStringLiteral("Preset/Sewing/Puckering_Image/cotton_inner_puckering_0067787e_kiz.jpg"));
    for (int i = 0; i < kEntryCount; ++i) {
        auto entry = NewEntry();
        auto puckering = NewPuckering(image);
        puckering->SetLineCount(entry->GetLineCount());
        puckering->SetDistancePreset(float(entry->GetDistancePreset()));
        stitches.push_back(entry.release());
        puckerings.push_back(puckering.release());
    }
}

void MultiStitchProperty::DeleteEntries()
{
    for (SewingStyleStitchProperty* entry : stitches)
        delete entry;
    stitches.clear();
    for (PuckeringProperty* puckering : puckerings)
        delete puckering;
    puckerings.clear();
}

void MultiStitchProperty::CopyFrom(const MultiStitchProperty& source)
{
    if (&source == this)
        return;
    name = source.name;
    presetIndex = source.presetIndex;
    ktAssert(stitches.size() == source.stitches.size(), kSource, 46);
    if (stitches.size() == source.stitches.size()) {
        for (size_t i = 0; i < stitches.size(); ++i) {
            if (stitches[i] != source.stitches[i]) {
                stitches[i]->CopyColorwaysFrom(*source.stitches[i]);
                stitches[i]->CopyFrom(*source.stitches[i]);
            }
            stitches[i]->UpdateStitchImage();
        }
    }
    ktAssert(puckerings.size() == source.puckerings.size(), kSource, 57);
    if (puckerings.size() == source.puckerings.size())
        for (size_t i = 0; i < puckerings.size(); ++i)
            puckerings[i]->CopyFrom(*source.puckerings[i]);
    preview.reset(source.preview ? new QPixmap(*source.preview) : nullptr);
}

bool MultiStitchProperty::IsEqual(const MultiStitchProperty& a, const MultiStitchProperty& b)
{
    if (a.name != b.name || a.presetIndex != b.presetIndex || a.stitches.size() != b.stitches.size()
        || a.puckerings.size() != b.puckerings.size())
        return false;
    for (size_t i = 0; i < a.stitches.size(); ++i)
        if (!a.stitches[i]->IsEqual(*b.stitches[i]))
            return false;
    for (size_t i = 0; i < a.puckerings.size(); ++i)
        if (!a.puckerings[i]->IsEqual(*b.puckerings[i]))
            return false;
    return true;
}

void MultiStitchProperty::Clear()
{
    presetIndex = 0;
    name = QStringLiteral("None");
    DeleteEntries();
    preview.reset();
}

SewingStyleStitchProperty* MultiStitchProperty::GetStitchProperty(int index) const
{
    return index >= 0 && size_t(index) < stitches.size() ? stitches[size_t(index)] : nullptr;
}

PuckeringProperty* MultiStitchProperty::GetPuckeringProperty(int index) const
{
    return index >= 0 && size_t(index) < puckerings.size() ? puckerings[size_t(index)] : nullptr;
}

bool MultiStitchProperty::WriteRecord(FILE* file) const
{
    if (!WriteLengthPrefixedString(file, name) || !WriteI32(file, int32_t(stitches.size())))
        return false;
    for (const SewingStyleStitchProperty* entry : stitches)
        if (!entry->WriteRecord(file))
            return false;
    if (!WriteI32(file, int32_t(puckerings.size())))
        return false;
    for (const PuckeringProperty* puckering : puckerings)
        if (!puckering->WriteRecord(file))
            return false;
    return true;
}

bool MultiStitchProperty::ReadRecord(FILE* file, const QString& folder, unsigned version)
{
    QString readName;
    int32_t count = 0;
    if (!ReadLengthPrefixedString(file, readName) || !ReadI32(file, count) || count < 0
        || !CountFits(file, uint64_t(count), kSmallestStitchRecord))
        return false;
    std::vector<std::unique_ptr<SewingStyleStitchProperty>> readStitches;
    for (int32_t i = 0; i < count; ++i) {
        auto entry = NewEntry();
        if (!entry->ReadRecord(file, folder, version))
            return false;
        readStitches.push_back(std::move(entry));
    }
    int32_t puckeringCount = 0;
    if (!ReadI32(file, puckeringCount) || puckeringCount < 0
        || !CountFits(file, uint64_t(puckeringCount), kSmallestPuckeringRecord))
        return false;
    std::vector<std::unique_ptr<PuckeringProperty>> readPuckerings;
    for (int32_t i = 0; i < puckeringCount; ++i) {
        auto puckering = NewPuckering(QString());
        if (!puckering->ReadRecord(file, folder, version))
            return false;
        readPuckerings.push_back(std::move(puckering));
    }
    Clear();
    name = readName.isEmpty() ? QStringLiteral("None") : readName;
    for (auto& entry : readStitches)
        stitches.push_back(entry.release());
    for (auto& puckering : readPuckerings)
        puckerings.push_back(puckering.release());
    Rebuild();
    return true;
}

void MultiStitchProperty::CollectFiles(std::set<QString>& files) const
{
    for (const SewingStyleStitchProperty* entry : stitches)
        entry->CollectFiles(files);
    for (const PuckeringProperty* puckering : puckerings) {
        if (!ColorTextureOf(puckering->material))
            continue;
        if (!puckering->imagePath.isEmpty())
            files.insert(puckering->imagePath);
        const QString texture = puckering->GetTextureFilePath();
        if (!texture.isEmpty())
            files.insert(texture);
    }
    files.insert(StitchAssetPath(QLatin1String(kStitchPictureFolder) + QLatin1String(kNoStitchPicture)));
}

bool MultiStitchProperty::SavePreset(const QString& path)
{
    const QString recordName = ChangeFileExtension(QFileInfo(path).fileName(), QStringLiteral("mstp.tmp"));
    std::set<QString> members;
    CollectFiles(members);
    const PresetSaveResult result = SavePresetArchive(
        path, kMultiStitchPresetKind, recordName,
        [this](FILE* file) { return WriteI32(file, kStitchPresetVersion) && WriteRecord(file); }, members,
        preview ? *preview : QPixmap());
    switch (result) {
    case PresetSaveResult::Saved:
        return true;
    case PresetSaveResult::RecordFailed:
        ShowMessageBox(QCoreApplication::translate("MultiStitchProperty", "Failed to save Multi Stitch Preset (MSTP)."));
        break;
    case PresetSaveResult::ZipFailed:
        ShowMessageBox(QCoreApplication::translate("MultiStitchProperty",
                                                   "Failed to save Sewing Style Property preset during compression."));
        break;
    case PresetSaveResult::WriteFailed:
        ShowMessageBoxOnce(QCoreApplication::translate("MultiStitchProperty", "Failed to save Stitch preset (MSTP)."), 2,
                           QString());
        break;
    }
    return false;
}

bool MultiStitchProperty::LoadPreset(const QString& path)
{
    PresetArchive archive;
    if (!OpenPresetArchive(path, kMultiStitchPresetKind,
                           QCoreApplication::translate("MultiStitchProperty",
                                                       "Failed to read the Multi Stitch preset. Unzip error."),
                           archive))
        return false;
    MultiStitchProperty read;
    if (!ReadPresetRecords(
            archive, QStringList { QStringLiteral(".mstp.tmp") },
            QCoreApplication::translate("MultiStitchProperty", "The MSTP file was made on the higher version of the software"),
            [&](FILE* file, unsigned version) {
                return read.ReadRecord(file, archive.folder, version);
            }))
        return false;
    // The file's entries replace ours whatever their count.
    Clear();
    name = QFileInfo(path).completeBaseName();
    presetIndex = read.presetIndex;
    stitches.swap(read.stitches);
    puckerings.swap(read.puckerings);
    Rebuild();
    return true;
}

void MultiStitchProperty::UpdatePreview(int width)
{
    preview.reset();
    const int W = std::max(width, 1);
    QImage image(W, 36, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    bool single = false;
    for (const SewingStyleStitchProperty* entry : stitches)
        single = single || (entry->isUsed && entry->GetLineCount() == 1);

    const auto put = [&image, W](int x, int y, QRgb colour) {
        if (x >= 0 && x < W && y >= 0 && y < 36)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
    };
    for (SewingStyleStitchProperty* entry : stitches) {
        if (!entry->isUsed || entry->face == 2)
            continue;
        const Material* material = entry->GetCurrentMaterial();
        const float r = material ? material->baseColor[0] : 1.0f;
        const float g = material ? material->baseColor[1] : 1.0f;
        const float b = material ? material->baseColor[2] : 1.0f;
        int A = single ? 17 : int(std::min(std::max(entry->offset, 0.0f), 26.0f) / 26.0f * 36.0f);
        int v = int(std::min(entry->distance, 26.0f) / 26.0f * 36.0f);
        const int d = entry->GetLineCount();
        if (v * d + A > 36) {
            do {
                A = std::max(int(float(A) / 1.2f), 1);
                v = int(float(v) / 1.2f);
            } while (A + d * v > 36);
        }
        if (IsPlainStitchKind(entry->stitchKind)) {
            int p = int(std::min(entry->stitchPeriod, 26.0f) / 26.0f * float(W));
            int q = std::max(p / 2, int(std::min(entry->stitchSpace, 26.0f) / 26.0f * float(W)));
            int c = 1;
            if (p >= 1) {
                c = W / (p + q);
                while (c < 2 && p + q > 0) {
                    p = int(float(p) / 1.2f);
                    q = int(float(q) / 1.2f);
                    c = p + q > 0 ? W / (p + q) : 1;
                }
            }
            const QRgb colour = qRgba(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f), 255);
            for (int k = 0; k < d; ++k) {
                const int row = 35 - A - k * v;
                for (int i = 1; i <= c; ++i) {
                    const int start = W - i * (p + q);
                    for (int x = start; x > start - p; --x)
                        put(std::max(x, 0), row, colour);
                }
            }
        } else {
            const Texture* texture = ColorTextureOf(material);
            const QString path = texture ? texture->GetFilePath() : QString();
            if (!path.isEmpty() && QFileInfo(path).isFile()) {
                QImage picture;
                bool unknownType = false;
                if (!LoadImageArgb(path, picture, &unknownType)) {
                    if (unknownType)
                        return;
                } else {
                    int L = int(std::min(std::max(entry->offset, 0.0f), 26.0f) / 26.0f * 36.0f);
                    const int N = std::max(int(entry->stitchWidth * float(L) / std::max(entry->offset, 1.0f)), 1);
                    const int h = std::max(N, 10);
                    const int w = std::max(picture.width() * N / std::max(picture.height(), 1), 6);
                    if (single && h > 2)
                        L = 17 - h / 2;
                    QImage tile = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                      .mirrored(false, true)
                                      .convertToFormat(QImage::Format_ARGB32);
                    for (int k = 0; k < d; ++k) {
                        const int top = 36 - h - L - k * (h + v);
                        for (int x0 = 0; x0 < W; x0 += w)
                            for (int y = 0; y < h; ++y) {
                                const QRgb* in = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                                for (int dx = 0; dx < w && x0 + dx < W; ++dx) {
                                    const QRgb s = in[dx];
                                    put(x0 + dx, top + y,
                                        qRgba(int(float(qRed(s)) * r), int(float(qGreen(s)) * g), int(float(qBlue(s)) * b),
                                              qAlpha(s)));
                                }
                            }
                    }
                }
            }
        }
        entry->UpdatePreviewImages();
    }
    preview = std::make_unique<QPixmap>(QPixmap::fromImage(image));
}

void MultiStitchProperty::SortUsedFirst()
{
    if (stitches.size() < size_t(kEntryCount))
        return;
    std::vector<size_t> order;
    for (size_t i = 0; i < size_t(kEntryCount); ++i)
        if (stitches[i]->isUsed)
            order.push_back(i);
    for (size_t i = 0; i < size_t(kEntryCount); ++i)
        if (!stitches[i]->isUsed)
            order.push_back(i);
    std::vector<SewingStyleStitchProperty*> sortedStitches;
    std::vector<PuckeringProperty*> sortedPuckerings;
    for (size_t i : order) {
        sortedStitches.push_back(stitches[i]);
        if (i < puckerings.size())
            sortedPuckerings.push_back(puckerings[i]);
    }
    std::copy(sortedStitches.begin(), sortedStitches.end(), stitches.begin());
    // Each band stays with its stitch.
    if (puckerings.size() >= size_t(kEntryCount))
        std::copy(sortedPuckerings.begin(), sortedPuckerings.end(), puckerings.begin());
}

void MultiStitchProperty::ResetColorways()
{
    for (size_t i = 0; i < stitches.size() && i < size_t(kEntryCount); ++i) {
        stitches[i]->Material2DList::Clear();
        stitches[i]->AddEntry();
    }
}

void MultiStitchProperty::CheckPuckeringKinds() const
{
    for (const PuckeringProperty* puckering : puckerings)
        ktAssert(puckering->type == PuckeringProperty::kStitchEntryKind
                     || puckering->type == PuckeringProperty::kSeamAllowanceKind,
                 "..\\Source\\PatternEditor\\PuckeringProperty", 344);
}

} // namespace Tessaly
