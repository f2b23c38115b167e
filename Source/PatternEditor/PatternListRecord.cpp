// The pattern list record of garment files: grading sizes, every piece with its kind, then the
// symmetric twin of each piece.

#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/PipingPattern.h"
#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/LengthPrefixedString.h"
#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/Shape2DList.h"

#include <QObject>

#include <algorithm>
#include <memory>

namespace Tessaly {

namespace {

constexpr int kLastLegacyGrainVersion = 57;
constexpr int kFirstSizeVersion = 91;
constexpr int kFirstSharedFabricVersion = 202;
constexpr int kFirstKindVersion = 221;
constexpr int kFirstTwinVersion = 238;

enum : int32_t { PlainKind = 0, CurvedKind = 1, PipingKind = 2, ButtonHeadKind = 3 };

// Up to the next non-blank character, which stays in the stream.
void SkipBlanks(FILE* file)
{
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
}

void ShowLoadingProgress(int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgressText(QObject::tr("Loading Patterns.."), std::min(percent, 100));
}

Pattern* CreatePattern(int32_t kind)
{
    switch (kind) {
    case PlainKind:
        return new Pattern();
    case CurvedKind:
        return new CurvedPattern();
    case PipingKind:
        return new PipingPattern();
    // ---- button heads ----
    case ButtonHeadKind:
        return new ButtonHead();
    default:
        return nullptr;
    }
}

// What one load has read and not yet handed to the list, the editor and the Library.
struct PendingLoad
{
    ~PendingLoad()
    {
        // Pieces first: each releases its fabric.
        for (Pattern* piece : pieces)
            delete piece;
        for (Fabric* fabric : ownFabrics)
            delete fabric;
    }

    std::vector<Pattern*> pieces;
    // Fabrics made for old pieces that are kept (appended to the fabric vector on success).
    std::vector<Fabric*> ownFabrics;
    std::vector<QString> sizeNames;
    int32_t currentSizeIndex = 0;
    bool hasSizes = false;
    std::vector<int32_t> twins;
};

} // namespace

int32_t PatternList::GetPatternKind(const Pattern* pattern)
{
    // A button head is also a curved pattern: it is tested first.
    if (dynamic_cast<const ButtonHead*>(pattern))
        return ButtonHeadKind;
    if (dynamic_cast<const CurvedPattern*>(pattern))
        return CurvedKind;
    if (dynamic_cast<const PipingPattern*>(pattern))
        return PipingKind;
    return PlainKind;
}

bool PatternList::Save(FILE* file)
{
    if (!file)
        return false;
    bool ok = WriteI32(file, currentSizeIndex) && WriteI32(file, static_cast<int32_t>(sizeNames.size()));
    for (size_t i = 0; ok && i < sizeNames.size(); ++i)
        ok = WriteLengthPrefixedString(file, sizeNames[i]);
    ok = ok && WriteI32(file, static_cast<int32_t>(size()));
    for (size_t i = 0; ok && i < size(); ++i) {
        Pattern* piece = (*this)[i];
        ok = piece && WriteI32(file, GetPatternKind(piece)) && piece->Save(file);
    }
    if (!ok)
        return false;
    UpdateIndices();
    for (size_t i = 0; ok && i < size(); ++i) {
        // Only a twin in this list has a position to write.
        const auto* twin = dynamic_cast<const Pattern*>((*this)[i]->twin);
        ok = WriteI32(file, twin && Contains(twin) ? twin->indexInParent : -1);
    }
    return ok;
}

bool PatternList::Load(FILE* file, int version, Editor2D* editor, const QString& garmentPath, int32_t startIndex,
                       int32_t /*ignored*/, bool merge, std::vector<Fabric*>& fabrics, int32_t fabricOffset,
                       int32_t buttonStyleOffset, int32_t buttonholeStyleOffset, bool askAboutRedundantFabrics)
{
    const auto fail = [](const QString& text) {
        ShowMessageBox(text);
        return false;
    };
    const QString corrupted = QObject::tr("Failed to load. Corrupted file.");
    if (!file)
        return fail(corrupted);
    const bool text = version < kFirstBinaryVersion;

    int32_t answer = 0;
    if (version < kFirstSharedFabricVersion && askAboutRedundantFabrics)
        answer = ShowTypedMessageBox(QObject::tr("Do you want to remove redundant Fabrics?"), 3) == 0 ? 0 : 1;

    // Left after the pending pieces and fabrics have released what they read.
    LibraryReadScope resources;
    PendingLoad pending;
    if (version >= kFirstSizeVersion) {
        int32_t count = 0;
        if (!ReadI32(file, pending.currentSizeIndex) || !ReadI32(file, count) || count < 0
            || !CountFits(file, uint64_t(count), 4))
            return fail(corrupted);
        pending.hasSizes = true;
        for (int32_t i = 0; i < count; ++i) {
            QString sizeName;
            if (!ReadLengthPrefixedString(file, sizeName))
                return fail(corrupted);
            if (!sizeName.isEmpty())
                pending.sizeNames.push_back(sizeName);
        }
    }

    uint32_t count = 0;
    if (text) {
        int32_t stored = 0;
        SkipBlanks(file);
        if (!ReadCountLine(file, "PatternCount:", stored) || stored < 0 || !CountFits(file, uint64_t(stored), 8))
            return fail(corrupted);
        count = uint32_t(stored);
    } else {
        if (!ReadU32(file, count) || !CountFits(file, count, 4))
            return fail(corrupted);
        ShowLoadingProgress(1);
    }
    // Old pieces look for equal fabrics among the garment's and those kept so far.
    std::vector<Fabric*> candidates = fabrics;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t kind = PlainKind;
        if (text) {
            int32_t number = 0;
            SkipBlanks(file);
            if (!ReadCountLine(file, "Pattern[", number))
                return fail(corrupted);
        } else {
            ShowLoadingProgress(static_cast<int>(float(i) / float(count) * 100.0f));
        }
        if (version >= kFirstKindVersion && !ReadI32(file, kind))
            return fail(corrupted);
        std::unique_ptr<Pattern> piece(CreatePattern(kind));
        if (!piece)
            return fail(corrupted);

        Fabric* ownFabric = nullptr;
        if (version < kFirstSharedFabricVersion) {
            ownFabric = new Fabric();
            ownFabric->name = TheLibrary().MakeDefaultName(34);
            ownFabric->UpdateMaterialNames();
            piece->SetFabric(ownFabric);
            pending.ownFabrics.push_back(ownFabric);
        }
        Pattern* loaded = piece.release();
        pending.pieces.push_back(loaded);
        if (!loaded->Load(file, version, garmentPath, startIndex, false, fabrics, fabricOffset, buttonStyleOffset,
                          buttonholeStyleOffset, answer, merge))
            return fail(corrupted);
        if (ownFabric) {
            // Asked and answered "NO": every old piece keeps a fabric of its own.
            Fabric* equal = answer == 0 ? TheLibrary().FindEquivalentFabric(ownFabric, candidates) : nullptr;
            if (equal && equal != ownFabric) {
                loaded->SetFabric(equal);
                pending.ownFabrics.pop_back();
                delete ownFabric;
            } else {
                candidates.push_back(ownFabric);
            }
        }
    }
    if (!text)
        ShowLoadingProgress(100);

    // One twin entry per piece of the record, naming record positions. The record's pieces start
    // at the start index when merging, else after the pieces already in the list.
    const size_t first = merge ? size_t(std::max(startIndex, 0)) : size();
    if (version >= kFirstTwinVersion) {
        if (!CountFits(file, pending.pieces.size(), 4))
            return fail(corrupted);
        pending.twins.resize(pending.pieces.size(), -1);
        for (int32_t& twin : pending.twins)
            if (!ReadI32(file, twin))
                return fail(corrupted);
    }

    // Everything is read: hand it over.
    resources.Keep();
    if (pending.hasSizes) {
        currentSizeIndex = pending.currentSizeIndex;
        sizeNames = pending.sizeNames;
    }
    for (size_t i = 0; i < pending.ownFabrics.size(); ++i) {
        Fabric* fabric = pending.ownFabrics[i];
        // The Library refreshes the fabrics of text garments itself when it takes them.
        if (!text)
            fabric->Rebuild();
        fabrics.push_back(fabric);
        TheLibrary().AddFabric(fabric, false);
    }
    pending.ownFabrics.clear();
    const std::vector<Pattern*> added = pending.pieces;
    for (Pattern* piece : added)
        AddPattern(piece, editor);
    pending.pieces.clear();

    if (version <= kLastLegacyGrainVersion) {
        // Only the pieces of this file: those already in the editor hold placements in their own
        // frames, which a second conversion would move.
        for (Pattern* piece : added) {
            piece->ConvertLegacyGrainLineOffset();
            piece->ConvertLegacyGrainLineAngle();
            for (PrintTexture* print : piece->printTextures) {
                if (!print)
                    continue;
                print->ConvertLegacyGrainLineOffset();
                print->ConvertLegacyGrainLineAngle();
                print->ComputeTextureCoordinates(false);
            }
        }
    }

    for (size_t k = 0; k < pending.twins.size(); ++k) {
        int64_t twin = pending.twins[k];
        if (twin < 0)
            continue;
        twin += int64_t(first);
        const size_t index = first + k;
        // Pairs outside the list, and a piece paired with itself, are left unpaired.
        if (index >= size() || twin >= int64_t(size()) || size_t(twin) == index || !(*this)[index]
            || !(*this)[size_t(twin)])
            continue;
        (*this)[index]->SetSymmetricPair((*this)[size_t(twin)]);
    }
    return true;
}

} // namespace Tessaly
