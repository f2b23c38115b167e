// What is done with a whole list of sewing pairs: queries, one-to-many sewing, picking and the
// sewing record of garment files.

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Library.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/Shape2D.h"

#include <QObject>

#include <memory>
#include <string>

namespace Tessaly {

namespace {

constexpr const char* kSource = "SeamLinePairList";

// Reads the exact text; blanks before it are skipped.
bool ExpectText(FILE* file, const char* text)
{
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(file);
    for (const char* p = text; *p; ++p, c = std::fgetc(file))
        if (c != static_cast<unsigned char>(*p))
            return false;
    if (c != EOF)
        std::ungetc(c, file);
    return true;
}

void ShowProgress(const QString& text, int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgressText(text, percent);
}

} // namespace

SeamLinePairList::ProgressSink SeamLinePairList::progressSink = ShowProgress;

bool SeamLinePairList::AreAllUsable(bool checkLengthRatio) const
{
    if (empty())
        return false;
    for (const SeamLinePair* pair : *this)
        if (!pair || !pair->IsUsable(false, checkLengthRatio))
            return false;
    return true;
}

bool SeamLinePairList::OverlapsOutlineLine(const Shape2D* shape, const Line* outlineLine, bool skipLast) const
{
    const size_t count = skipLast && !empty() ? size() - 1 : size();
    for (size_t i = 0; i < count; ++i) {
        const SeamLinePair* pair = (*this)[i];
        if (pair
            && (pair->firstSeamLine.OverlapsOutlineLine(shape, outlineLine)
                || pair->secondSeamLine.OverlapsOutlineLine(shape, outlineLine)))
            return true;
    }
    return false;
}

bool SeamLinePairList::OverlapsSeamLine(const SeamLine* line) const
{
    for (size_t i = 0; i + 1 < size(); ++i) {
        const SeamLinePair* pair = (*this)[i];
        if (pair && (pair->firstSeamLine.Overlaps(line, false) || pair->secondSeamLine.Overlaps(line, false)))
            return true;
    }
    return false;
}

bool SeamLinePairList::FindSecondSideDirection(const Shape2D* shape, bool& outForward, bool skipLast) const
{
    const size_t count = skipLast && !empty() ? size() - 1 : size();
    for (size_t i = 0; i < count; ++i) {
        const SeamLinePair* pair = (*this)[i];
        if (pair && pair->secondSeamLine.IsValid(false) && pair->secondSeamLine.shape == shape) {
            outForward = pair->secondSeamLine.forward;
            return true;
        }
    }
    return false;
}

bool SeamLinePairList::HasOneToManyWarning() const
{
    for (const SeamLinePair* pair : *this)
        if (pair && (pair->firstSeamLine.oneToManyWarning || pair->secondSeamLine.oneToManyWarning))
            return true;
    return false;
}

void SeamLinePairList::SplitAtParametricLineEnds(const SeamLinePairList& allPairs, const SeamLine& line, bool skipLast,
                                                 float snapTolerance)
{
    if (size() < 2)
        return;
    ktAssert(line.shape != nullptr, kSource, 110);
    if (!line.shape)
        return;
    const size_t n = size() - (skipLast ? 2 : 1);
    std::vector<float> lengths;
    float total = 0.0f;
    for (size_t k = 0; k <= n; ++k) {
        const SeamLine& second = (*this)[k]->secondSeamLine;
        const float length = second.GetParameterSpan(false) * (second.shape ? second.shape->lines.outlineLength : 0.0f);
        lengths.push_back(length);
        total += length;
    }
    if (total <= 0.0f)
        return;
    std::vector<float> cumulative;
    float sum = 0.0f;
    for (float length : lengths) {
        sum += length;
        cumulative.push_back(sum / total);
    }
    cumulative.back() = 1.0f;

    // Snap candidates: the line's own ends and those of every seam line on its shape.
    std::vector<std::pair<const Line*, float>> candidates { { line.startLine, line.startParameter },
                                                            { line.endLine, line.endParameter } };
    for (const SeamLinePair* pair : allPairs)
        for (const SeamLine* s : { &pair->firstSeamLine, &pair->secondSeamLine })
            if (s->shape == line.shape) {
                candidates.emplace_back(s->startLine, s->startParameter);
                candidates.emplace_back(s->endLine, s->endParameter);
            }
    const LineList& outline = line.shape->lines;
    const float outlineLength = outline.outlineLength;
    const bool closed = outline.IsClosed();
    const auto snap = [&](Line* onLine, float& t) {
        if (!onLine || snapTolerance <= 0.0f)
            return;
        const auto distance = [&](float a) {
            float d = onLine->ToRangeParameter(a) - onLine->ToRangeParameter(t);
            if (closed && d > 0.5f)
                d -= 1.0f;
            else if (closed && d < -0.5f)
                d += 1.0f;
            return std::fabs(d) * outlineLength;
        };
        float best = t;
        float bestDistance = snapTolerance;
        bool found = false;
        for (const auto& [candidateLine, parameter] : candidates)
            if (candidateLine == onLine && distance(parameter) < bestDistance) {
                bestDistance = distance(parameter);
                best = parameter;
                found = true;
            }
        if (!found)
            for (float end : { 0.0f, 1.0f })
                if (distance(end) < bestDistance) {
                    bestDistance = distance(end);
                    best = end;
                }
        t = best;
    };

    const bool firstWasLoop = (*this)[0]->firstSeamLine.IsFullLoop(false);
    float b = line.GetStartFraction(false);
    for (size_t k = 0; k <= n; ++k) {
        SeamLinePair* pair = (*this)[k];
        const float e = line.OutlineFractionAt(cumulative[k], false);
        float startT = 0.0f;
        float endT = 0.0f;
        Line* start = outline.FindLineAtParameter(b, startT);
        Line* end = outline.FindLineAtParameter(e, endT);
        if (k > 0)
            snap(start, startT);
        if (k < n)
            snap(end, endT);
        SeamLine& first = pair->firstSeamLine;
        first.InitSeamAllowance(line.shape, pair->secondSeamLine.color, start, end, startT, endT, line.forward);
        if (first.GetLength(false) == outlineLength && !(k == 0 && firstWasLoop))
            first.fullLoop = false;
        const bool warn = snapTolerance > first.GetLength(false);
        first.oneToManyWarning = warn;
        pair->secondSeamLine.oneToManyWarning = warn;
        b = e;
    }
}

int32_t SeamLinePairList::HighlightAt(const Shape2D* shape, const Vector2& point, float pointFraction, float tolerance)
{
    for (SeamLinePair* pair : *this)
        if (pair)
            pair->Unhighlight();
    for (SeamLinePair* pair : *this) {
        if (!pair || !pair->show)
            continue;
        for (const SeamLine* s : { &pair->firstSeamLine, &pair->secondSeamLine })
            if (s->shape == shape && s->PickPart(point, pointFraction, tolerance) != 0) {
                pair->Highlight();
                break;
            }
    }
    return int32_t(size());
}

void SeamLinePairList::ClearPickMarks(const SeamLine* except)
{
    for (SeamLinePair* pair : *this)
        if (pair)
            for (SeamLine* s : { &pair->firstSeamLine, &pair->secondSeamLine })
                if (s != except)
                    s->pickMark = false;
}

bool SeamLinePairList::CollectSeamLinesInRectangle(const Vector2& cornerA, const Vector2& cornerB,
                                                   std::vector<SeamLine*>& out) const
{
    out.clear();
    const Vector2 minimum { std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y) };
    const Vector2 maximum { std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y) };
    for (SeamLinePair* pair : *this) {
        if (!pair || !pair->userVisible || !pair->show)
            continue;
        for (SeamLine* s : { &pair->firstSeamLine, &pair->secondSeamLine })
            if (s->shape && s->EndsInRectangle(minimum, maximum))
                out.push_back(s);
    }
    return !out.empty();
}

void SeamLinePairList::CollectPairsJoining(const std::vector<Pattern*>& patterns, std::vector<SeamLinePair*>& out,
                                           bool requireSelected) const
{
    for (SeamLinePair* pair : *this)
        if (pair && pair->JoinsPatternsIn(patterns, requireSelected))
            out.push_back(pair);
}

bool SeamLinePairList::WriteBinary(FILE* file) const
{
    if (!file || !WriteI32(file, int32_t(size())))
        return false;
    for (const SeamLinePair* pair : *this)
        if (!pair || !pair->WriteBinary(file))
            return false;
    return true;
}

bool SeamLinePairList::Read(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase)
{
    if (!file)
        return false;
    const bool binary = version >= kFirstBinaryVersion;
    int32_t count = 0;
    if (binary ? !ReadI32(file, count) : !(ExpectText(file, "SeamLinePairCount") && ReadTextInt(file, count)))
        return false;
    // Each pair holds at least its two seam-line records.
    if (count < 0 || !CountFits(file, uint64_t(count), binary ? 2 * ParametricLine::kRecordSize : 20))
        return false;
    std::vector<std::unique_ptr<SeamLinePair>> read;
    for (int32_t i = 0; i < count; ++i) {
        if (binary && progressSink)
            progressSink(QObject::tr("Loading Seam Lines ..."), int(100 * int64_t(i + 1) / count));
        if (!binary) {
            // "SeamLinePair[<index>]", the index ignored.
            std::string word;
            if (!ReadTextWord(file, word) || word.rfind("SeamLinePair[", 0) != 0 || word.back() != ']')
                return false;
        }
        auto pair = std::make_unique<SeamLinePair>();
        if (!pair->Read(file, version, patterns, patternIndexBase))
            return false;
        read.push_back(std::move(pair));
    }
    // Everything is read: the pairs join the list and the garment.
    SeamLinePairList& garmentPairs = TheLibrary().seamLinePairList;
    for (auto& pair : read) {
        SeamLinePair* raw = pair.release();
        push_back(raw);
        garmentPairs.push_back(raw);
        raw->PlusRefer();
    }
    if (binary)
        prepared = true;
    return true;
}

} // namespace Tessaly
