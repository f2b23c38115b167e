#include "PatternEditor/SeamLinePair.h"

#include "Cloth/ClothController.h"
#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLineStitch.h"
#include "PatternEditor/SeamLineStitchPlacement.h"
#include "PatternEditor/Shape2D.h"
#include "Solver/DeforTessal.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

constexpr const char* kSource = "SeamLinePair";

// Version gates of the sewing-pair record.
constexpr int kExchangeIdVersion = 64;
constexpr int kFirstBinaryOldEntryVersion = 52;
constexpr int kLastOldEntryVersion = 222;
constexpr int kSpringIndexVersion = 69;
constexpr int kActiveVersion = 75;
constexpr int kFirstOldTopStitchVersion = 84;
constexpr int kStoredFlagVersion = 218;
constexpr int kTopStitchSideVersion = 232;
constexpr int kUserVisibleVersion = 235;
constexpr int kLastOldTopStitchVersion = 251;
constexpr int kSewingLineTypeVersion = 252;
constexpr int kStitchPairListVersion = 262;
// Old per-point sewing entries: four int32 and two float32.
constexpr int kOldEntryBytes = 24;

// Versions whose record holds exactly one old top stitch.
bool HoldsSingleOldTopStitch(int version)
{
    return (version >= kFirstOldTopStitchVersion && version <= 91) || (version >= 201 && version <= 203);
}

bool IsFoldableShape(const Shape2D* shape)
{
    if (!shape)
        return false;
    if (shape->type == 15)
        return true;
    // Other shapes fold when the flag at the head of their record (the hole flag) is set.
    return shape->type == 17 && shape->isHole;
}

bool IsFoldablePair(const Shape2D* a, const Shape2D* b)
{
    if (!a || !b)
        return false;
    if (a->type == 15 && b->type == 15)
        return true;
    return a->type == 17 && b->type == 17 && IsFoldableShape(a) && IsFoldableShape(b);
}

} // namespace

SeamLinePair::SeamLinePair()
{
    Reset();
    Refresh();
}

SeamLinePair::SeamLinePair(const SeamLine& first, const SeamLine& second, bool refresh)
{
    Reset();
    firstSeamLine.CopyFrom(&first);
    secondSeamLine.CopyFrom(&second);
    firstSeamLine.firstSide = true;
    secondSeamLine.firstSide = false;
    if (refresh)
        Refresh();
}

SeamLinePair::SeamLinePair(const std::vector<Pattern*>& sourcePatterns, const SeamLinePair& source,
                           const std::vector<Pattern*>& targetPatterns)
{
    Reset();
    firstSeamLine.InitOnCopiedPatterns(sourcePatterns, source.firstSeamLine, targetPatterns);
    secondSeamLine.InitOnCopiedPatterns(sourcePatterns, source.secondSeamLine, targetPatterns);
    firstSeamLine.firstSide = true;
    static_cast<SeamLinePairProperty&>(*this) = source;
    Refresh();
}

SeamLinePair::SeamLinePair(const std::vector<Shape2D*>& sourceShapes, const SeamLinePair& source,
                           const std::vector<Shape2D*>& targetShapes)
{
    Reset();
    firstSeamLine.InitOnCopiedShapes(sourceShapes, source.firstSeamLine, targetShapes);
    secondSeamLine.InitOnCopiedShapes(sourceShapes, source.secondSeamLine, targetShapes);
    firstSeamLine.firstSide = true;
    static_cast<SeamLinePairProperty&>(*this) = source;
    Refresh();
}

SeamLinePair::~SeamLinePair()
{
    ReleaseData();
}

void SeamLinePair::Reset()
{
    static_cast<SeamLinePairProperty&>(*this) = SeamLinePairProperty();
    type = 20;
    name = QStringLiteral("SeamLinePair_%1").arg(id);
    firstSeamLine.ResetAsSeamAllowance();
    secondSeamLine.ResetAsSeamAllowance();
    firstSeamLine.firstSide = true;
    secondSeamLine.firstSide = false;
    foldWingStart = -1;
    merged = false;
    sewingSpringIndices.clear();
    disabled = false;
    exchangeSecondId = 0;
    foldWingCount = 0;
    Unhighlight();
}

void SeamLinePair::ReleaseData()
{
    sewingSpringIndices.clear();
    merged = false;
    firstSeamLine.ResetStitch();
    secondSeamLine.ResetStitch();
    ownedStitchPairs.Clear(true);
    stitchPairs.clear();
}

void SeamLinePair::Refresh()
{
    // The Library's seam-allowance presets come with the stitch properties; until then no side has one.
    const auto clear = [](SeamLine& line) {
        line.ReleaseStyle();
        line.ResetStitch();
    };
    clear(firstSeamLine);
    clear(secondSeamLine);
}

void SeamLinePair::ClearSeamLineStyles()
{
    for (SeamLine* line : { &firstSeamLine, &secondSeamLine }) {
        line->ReleaseStyle();
        line->seamAllowance = nullptr;
        line->ResetStitch();
    }
}

bool SeamLinePair::IsSelected() const
{
    return firstSeamLine.selectedPart != 0 || secondSeamLine.selectedPart != 0;
}

void SeamLinePair::Select()
{
    if (!userVisible)
        return;
    Element::Select();
    firstSeamLine.selectedPart = 3;
    secondSeamLine.selectedPart = 3;
}

void SeamLinePair::Deselect()
{
    Element::Deselect();
    firstSeamLine.selectedPart = 0;
    secondSeamLine.selectedPart = 0;
    for (SeamLineStitchPair* stitch : stitchPairs)
        if (stitch)
            stitch->Deselect();
}

bool SeamLinePair::TouchesPattern(const Pattern* pattern) const
{
    const auto on = [&](const SeamLine& line) { return line.shape && line.shape->GetPattern() == pattern; };
    return pattern && (on(firstSeamLine) || on(secondSeamLine));
}

void RefreshSeamLineStitches(SeamLinePair& pairIn)
{
    // The outline fraction of a place on a line.
    const auto chain = [](const Line* line, float t) {
        return line ? (1.0f - t) * line->startParameter + t * line->endParameter : 0.0f;
    };
    const SeamLine* sides[2] = { &pairIn.firstSeamLine, &pairIn.secondSeamLine };
    for (SeamLineStitchPair* pair : pairIn.stitchPairs) {
        if (!pair)
            continue;
        for (int k = 0; k < 2; ++k) {
            SeamLineStitch* stitch = pair->stitches[k].get();
            const SeamLine& seam = *sides[k];
            if (!stitch || !seam.shape || seam.shape->lines.empty())
                continue;
            const OutlineStretch stretch = StitchStretchOnSeamLine(chain(seam.startLine, seam.startParameter),
                                                                   chain(seam.endLine, seam.endParameter), seam.forward,
                                                                   pair->startParameter, pair->endParameter);
            float startLocal = 0.0f;
            float endLocal = 0.0f;
            Line* startLine = seam.shape->lines.FindLineAtParameter(stretch.start, startLocal);
            Line* endLine = seam.shape->lines.FindLineAtParameter(stretch.end, endLocal);
            if (!startLine || !endLine)
                continue;
            stitch->Set(seam.shape, startLine, endLine, startLocal, endLocal, seam.forward);
        }
    }
}

int32_t SeamLinePair::GetSide(const Pattern* pattern) const
{
    const auto patternOf = [](const SeamLine& line) -> const Pattern* {
        return line.shape ? line.shape->GetPattern() : nullptr;
    };
    if (pattern && patternOf(firstSeamLine) == pattern)
        return 0;
    if (pattern && patternOf(secondSeamLine) == pattern)
        return 1;
    return -1;
}

// ---- settings ----

int32_t SeamLinePair::GetFoldStrengthSlider() const
{
    return int32_t(std::trunc(BKScale * 5.0f));
}

void SeamLinePair::SetFoldStrengthSlider(int32_t value)
{
    BKScale = float(value) / 5.0f;
    ApplyFoldStrength(TheLibrary().currentClothController);
}

int32_t SeamLinePair::GetFoldAngleDegrees() const
{
    // Rounded, so that every whole angle reads back as it was set.
    return 180 - int32_t(std::lround(std::asin(std::clamp(FoldAngle, -1.0f, 1.0f)) / -kPi * 360.0f));
}

void SeamLinePair::SetFoldAngleDegrees(int32_t degrees)
{
    SetFoldAngleValue(std::sin((float(degrees) - 180.0f) / 360.0f * kPi));
}

int32_t SeamLinePair::GetSewingLineTypeIndex() const
{
    return HasFoldablePieces() && sewingLineType == 0 ? 1 : 0;
}

void SeamLinePair::SetSewingLineTypeIndex(int32_t index)
{
    sewingLineType = index == 1 ? 0 : 1;
}

void SeamLinePair::SetActive(bool value)
{
    active = value;
    firstSeamLine.active = value;
    secondSeamLine.active = value;
}

// ---- folds ----

bool SeamLinePair::IsClothBuilt(const ClothController* cloth) const
{
    return cloth && cloth->IsBuilt() && cloth->solver;
}

void SeamLinePair::SetFoldAngleValue(float value)
{
    FoldAngle = value;
    ClothController* cloth = TheLibrary().currentClothController;
    if (!merged || !active || !IsClothBuilt(cloth) || IsOrdinarySeam() || foldWingStart < 0 || foldWingCount <= 0)
        return;
    std::vector<BendingWing>& wings = cloth->solver->wings;
    for (int32_t i = 0; i < foldWingCount; ++i) {
        const size_t wing = size_t(foldWingStart) + size_t(i);
        if (wing < wings.size())
            wings[wing].restBend = value;
    }
}

void SeamLinePair::ApplyFoldStrength(ClothController* cloth)
{
    if (!IsClothBuilt(cloth) || !merged || IsOrdinarySeam() || foldWingStart < 0 || foldWingCount <= 0)
        return;
    std::vector<BendingWing>& wings = cloth->solver->wings;
    for (int32_t i = 0; i < foldWingCount; ++i) {
        const size_t wing = size_t(foldWingStart) + size_t(i);
        ktAssert(wing < wings.size(), kSource, 280);
        if (wing < wings.size())
            wings[wing].bendScale = BKScale;
    }
}

bool SeamLinePair::HasFoldablePieces() const
{
    return IsFoldablePair(firstSeamLine.shape, secondSeamLine.shape);
}

// ---- checks ----

bool SeamLinePair::IsUsable(bool alt, bool checkLengthRatio) const
{
    if (disabled)
        return false;
    return firstSeamLine.IsValid(alt) && secondSeamLine.IsValid(alt) && !firstSeamLine.Overlaps(&secondSeamLine, alt)
        && HasAcceptableLengthRatio(checkLengthRatio);
}

bool SeamLinePair::HasAcceptableLengthRatio(bool check) const
{
    if (!check)
        return true;
    const float l1 = firstSeamLine.GetLength(false);
    const float l2 = secondSeamLine.GetLength(false);
    // A zero length against a non-zero one is as far apart as lengths get.
    if (l1 <= 0.0f || l2 <= 0.0f)
        return l1 == l2;
    const float ratio = l1 > l2 ? l1 / l2 : l2 / l1;
    return ratio <= kMaxLengthRatio;
}

bool SeamLinePair::JoinsPatternsIn(const std::vector<Pattern*>& patterns, bool requireSelected) const
{
    Pattern* a = firstSeamLine.shape ? firstSeamLine.shape->GetPattern() : nullptr;
    Pattern* b = secondSeamLine.shape ? secondSeamLine.shape->GetPattern() : nullptr;
    const auto in = [&](Pattern* p) { return p && std::find(patterns.begin(), patterns.end(), p) != patterns.end(); };
    if (!in(a) || !in(b))
        return false;
    return !requireSelected || a->IsSelected() || b->IsSelected();
}

bool SeamLinePair::HasSelectedStitchPair() const
{
    for (const SeamLineStitchPair* stitch : stitchPairs)
        if (stitch && stitch->IsSelected())
            return true;
    return false;
}

// ---- records ----

bool SeamLinePair::WriteBinary(FILE* file) const
{
    if (!file || !firstSeamLine.WriteBinary(file) || !secondSeamLine.WriteBinary(file))
        return false;
    bool ok = WriteI32(file, exchangeSecondId) && WriteI32(file, merged ? 0 : -1) && WriteF32(file, BKScale)
        && WriteF32(file, FoldAngle) && WriteI32(file, int32_t(sewingSpringIndices.size()));
    for (int32_t index : sewingSpringIndices)
        ok = ok && WriteI32(file, index);
    return ok && WriteFlag(file, active) && WriteFlag(file, storedFlag) && WriteI32(file, topStitchSide)
        && WriteFlag(file, userVisible) && WriteValue(file, sewingLineType) && stitchPairs.WriteBinary(file);
}

bool SeamLinePair::ReadText(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase)
{
    int32_t direction = 0;
    if (!ReadTextInt(file, direction) || !firstSeamLine.ReadBinary(file, version, patterns, patternIndexBase)
        || !secondSeamLine.ReadBinary(file, version, patterns, patternIndexBase))
        return false;
    if (direction == 0) {
        SeamLine& s = secondSeamLine;
        std::swap(s.startLine, s.endLine);
        std::swap(s.startParameter, s.endParameter);
        s.forward = !s.forward;
    }
    int32_t ignored = 0;
    int32_t entryCount = 0;
    if (!ReadTextInt(file, ignored) || !ReadTextInt(file, entryCount) || entryCount < 0
        || (version >= 31 && !ReadTextInt(file, ignored)))
        return false;
    if (version >= 33 && !(ReadTextInt(file, foldWingStart) && ReadTextFloat(file, BKScale) && ReadTextFloat(file, FoldAngle)))
        return false;
    if (version <= 37)
        BKScale = 1.0f;
    if (!CountFits(file, uint64_t(entryCount), 10))
        return false;
    for (int32_t k = 0; k < entryCount; ++k) {
        float value = 0.0f;
        for (int i = 0; i < 4; ++i)
            if (!ReadTextInt(file, ignored))
                return false;
        if (!ReadTextFloat(file, value) || (version >= 24 && !ReadTextFloat(file, value)))
            return false;
    }
    if (version >= 32 && version <= 41) {
        int32_t distances = 0;
        if (!ReadTextLabelledInt(file, "DistanceCount:", distances) || distances < 0
            || !CountFits(file, uint64_t(distances), 2))
            return false;
        for (int32_t k = 0; k < distances; ++k) {
            float value = 0.0f;
            if (!ReadTextFloat(file, value))
                return false;
        }
    }
    return true;
}

bool SeamLinePair::Read(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase)
{
    Reset();
    const auto fail = [this] {
        ReleaseData();
        Reset();
        return false;
    };
    if (!file)
        return false;
    if (version < kFirstBinaryVersion) {
        if (!ReadText(file, version, patterns, patternIndexBase))
            return fail();
    } else {
        if (!firstSeamLine.ReadBinary(file, version, patterns, patternIndexBase)
            || !secondSeamLine.ReadBinary(file, version, patterns, patternIndexBase))
            return fail();
        firstSeamLine.firstSide = true;
        secondSeamLine.firstSide = false;
        int32_t entryCount = 0;
        if ((version >= kExchangeIdVersion && !ReadI32(file, exchangeSecondId)) || !ReadI32(file, foldWingStart)
            || (version <= kLastOldEntryVersion && (!ReadI32(file, entryCount) || entryCount < 0))
            || !ReadF32(file, BKScale) || !ReadF32(file, FoldAngle))
            return fail();
        if (version >= kFirstBinaryOldEntryVersion) {
            if (!CountFits(file, uint64_t(entryCount), kOldEntryBytes) || std::fseek(file, long(entryCount) * kOldEntryBytes, SEEK_CUR) != 0)
                return fail();
        } else {
            for (int32_t k = 0; k < entryCount; ++k) {
                int32_t ignored = 0;
                float value = 0.0f;
                for (int i = 0; i < 4; ++i)
                    if (!ReadTextInt(file, ignored))
                        return fail();
                if (!ReadTextFloat(file, value) || !ReadTextFloat(file, value))
                    return fail();
            }
        }
        if (version >= kSpringIndexVersion) {
            int32_t count = 0;
            if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 4))
                return fail();
            sewingSpringIndices.resize(size_t(count));
            for (int32_t& index : sewingSpringIndices)
                if (!ReadI32(file, index))
                    return fail();
        }
        if ((version >= kActiveVersion && !ReadFlag(file, active))
            || (version >= kStoredFlagVersion && !ReadFlag(file, storedFlag))
            || (version >= kTopStitchSideVersion && !ReadI32(file, topStitchSide))
            || (version >= kUserVisibleVersion && !ReadFlag(file, userVisible))
            || (version >= kSewingLineTypeVersion && !ReadValue(file, sewingLineType)))
            return fail();
        if (version >= kFirstOldTopStitchVersion && version <= kLastOldTopStitchVersion) {
            // Top stitches of the time before stitch pairs are not read: a record that holds any
            // is refused rather than misread.
            int32_t count = 0;
            if (HoldsSingleOldTopStitch(version) || !ReadI32(file, count) || count != 0)
                return fail();
        }
        if (version >= kStitchPairListVersion && !stitchPairs.ReadBinary(file, version, this))
            return fail();
    }
    firstSeamLine.active = secondSeamLine.active = active;
    if (!stitchPairs.empty()) {
        ownedStitchPairs.assign(stitchPairs.begin(), stitchPairs.end());
        ownedStitchPairs.owns = true;
    }
    merged = foldWingStart >= 0;
    if (!IsOrdinarySeam() && merged && active)
        sewingSpringIndices.clear();
    Refresh();
    return true;
}

void SeamLinePair::WriteXml(QXmlStreamWriter& writer, const SeamLine::VertexNumbers& vertexNumbers,
                            const std::vector<int32_t>& firstVertexNumbers, bool useFirstVertexNumbers) const
{
    writer.writeStartElement(QStringLiteral("SeamLinePair"));
    writer.writeAttribute(QStringLiteral("FoldAngle"), QString::number(double(FoldAngle), 'g', 6));
    writer.writeAttribute(QStringLiteral("BKScale"), QString::number(double(BKScale), 'g', 6));
    firstSeamLine.WriteMeshPointIndexesXml(writer, vertexNumbers, firstVertexNumbers, useFirstVertexNumbers);
    secondSeamLine.WriteMeshPointIndexesXml(writer, vertexNumbers, firstVertexNumbers, useFirstVertexNumbers);
    writer.writeEndElement();
}

} // namespace Tessaly
