// Free sewing in the pattern window: the seam lines clicked anywhere on outlines, their snapping,
// the steps after each click and the keys that finish a sewing of many seam lines.

#include "PatternEditor/Editor2D.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/LineListQueries.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"

#include <QObject>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {

constexpr float kOutlinePickPixels = 15.0f;
// The least distance between two points of an outline, also the least snap distance.
constexpr float kLeastPointDistance = 0.55f;

const char* const kSewingRefusedText = QT_TRANSLATE_NOOP(
    "PatternEditor",
    "The difference between the sewing lines is disproportionately large, or there is an unusual overlapping of "
    "sewing lines.");

void setColour(SeamLine& line, int entry)
{
    const uint8_t* rgb = kSewingColours[((entry % kSewingColourCount) + kSewingColourCount) % kSewingColourCount];
    for (int c = 0; c < 3; ++c)
        line.color[c] = float(rgb[c]) / 255.0f;
}

// The first sides of the pending pairs, from the first pair's start to the end of the last pair
// (or of the pair before it when the last one's is not valid), in the first pair's direction.
void buildCombinedFirstSide(const std::vector<std::unique_ptr<SeamLinePair>>& pending, SeamLine& combined)
{
    const SeamLine& head = pending.front()->firstSeamLine;
    const SeamLine* tail = &pending.back()->firstSeamLine;
    if (!tail->IsValid() && pending.size() >= 2)
        tail = &pending[pending.size() - 2]->firstSeamLine;
    combined.InitSeamAllowance(head.shape, head.color, head.startLine, tail->endLine, head.startParameter,
                               tail->endParameter, head.forward);
    // Ends that meet again on a closed outline stand for the whole outline.
    combined.fullLoop = true;
}

// Shares the combined line out among the pending pairs' first sides by their second sides' lengths.
void divideFirstSide(const std::vector<std::unique_ptr<SeamLinePair>>& pending, const SeamLinePairList& garment,
                     const SeamLine& combined)
{
    if (pending.size() < 2)
        return;
    SeamLinePairList view;
    for (const auto& pair : pending)
        view.push_back(pair.get());
    view.SplitAtParametricLineEnds(garment, combined, false, kLeastPointDistance);
    view.clear();
}

bool overlapsAnotherPending(const std::vector<std::unique_ptr<SeamLinePair>>& pending, const SeamLine& line)
{
    for (const auto& pair : pending)
        for (const SeamLine* other : { &pair->firstSeamLine, &pair->secondSeamLine })
            if (other != &line && other->shape == line.shape && other->IsValid() && line.Overlaps(other, false))
                return true;
    return false;
}

} // namespace

bool PatternEditor::FindOutlinePosition(Shape2D* shape, const Vector2& world, Line*& line, float& parameter,
                                        float& distance)
{
    line = nullptr;
    parameter = 0.0f;
    distance = FLT_MAX;
    if (!shape)
        return false;
    const Matrix3 toWorld = shape->GetWorldMatrix();
    const Vector2 local = TransformPoint2D(InvertMatrix3(toWorld), world);
    for (Line* candidate : shape->lines) {
        if (!candidate)
            continue;
        Vector2 foot;
        float t = 0.0f;
        candidate->FindNearestPoint(local, foot, t);
        const Vector2 footWorld = TransformPoint2D(toWorld, foot);
        const float d = std::hypot(footWorld.x - world.x, footWorld.y - world.y);
        if (d < distance) {
            distance = d;
            line = candidate;
            parameter = t;
        }
    }
    return line != nullptr;
}

bool PatternEditor::HoverOutlineAt(const Vector2& world, Shape2D* only)
{
    hoverShapes[0] = nullptr;
    hoverLine = nullptr;
    hoverParameter = 0.0f;
    const float tolerance = PixelsToModel(kOutlinePickPixels);
    Shape2D* shape = only;
    if (!shape) {
        const float pixelSize = PixelsToModel(1.0f);
        float nearest = FLT_MAX;
        for (Pattern* pattern : patterns) {
            float d = FLT_MAX;
            Shape2D* hit = pattern ? pattern->PickNearestChild(world, tolerance, d, false, pixelSize) : nullptr;
            if (hit && d < nearest) {
                nearest = d;
                shape = hit;
            }
        }
    }
    Line* line = nullptr;
    float parameter = 0.0f;
    float distance = FLT_MAX;
    if (!FindOutlinePosition(shape, world, line, parameter, distance) || distance > tolerance)
        return false;
    hoverShapes[0] = shape;
    hoverLine = line;
    hoverParameter = parameter;
    return true;
}

float PatternEditor::SeamLineSnapDistance() const
{
    return std::max(PixelsToModel(float(std::max<int32_t>(0, seamLineSnapPixels))), kLeastPointDistance);
}

SeamLine* PatternEditor::SeamLineBeingBuilt()
{
    if (sewingLines.empty())
        return nullptr;
    SeamLinePair& last = *sewingLines.back();
    return fixedSeamLineCount == 0 ? &last.firstSeamLine : &last.secondSeamLine;
}

void PatternEditor::UpdatePendingSewing(float snapDistance)
{
    const bool odd = clickedPoints.size() % 2 == 1;
    Shape2D* shape = hoverShapes[0];
    Line* line = hoverLine;
    if (!shape || !line) {
        SeamLine* built = SeamLineBeingBuilt();
        if (!built)
            return;
        if (odd) {
            // Off every outline the seam line shrinks back onto its start.
            built->endLine = built->startLine;
            built->endParameter = built->startParameter;
            built->fullLoop = false;
        } else if (sewingLines.size() >= size_t(std::max(0, fixedSeamLineCount))) {
            built->ResetAsSeamAllowance();
        }
        return;
    }
    if (sewingLines.empty())
        sewingLines.push_back(std::make_unique<SeamLinePair>());
    if (fixedSeamLineCount >= 2 && sewingLines.size() < size_t(fixedSeamLineCount))
        sewingLines.push_back(std::make_unique<SeamLinePair>());
    SeamLine* built = SeamLineBeingBuilt();
    const int colourEntry = int(sewingLines.size()) + sewingColourCounter - 1;

    // Snap targets on the hovered shape: the ends of the garment's seam lines and of the pending
    // ones; the seam line being built offers only its start, and only while its end moves.
    std::vector<Line*> targetLines;
    std::vector<float> targetParameters;
    const auto offer = [&](const SeamLine& seam, bool start, bool end) {
        if (seam.shape != shape)
            return;
        if (start && seam.startLine) {
            targetLines.push_back(seam.startLine);
            targetParameters.push_back(seam.startParameter);
        }
        if (end && seam.endLine) {
            targetLines.push_back(seam.endLine);
            targetParameters.push_back(seam.endParameter);
        }
    };
    for (const SeamLinePair* pair : seamLinePairs)
        if (pair)
            for (const SeamLine* seam : { &pair->firstSeamLine, &pair->secondSeamLine })
                offer(*seam, true, true);
    for (const auto& pair : sewingLines)
        for (const SeamLine* seam : { &pair->firstSeamLine, &pair->secondSeamLine })
            offer(*seam, seam != built || odd, seam != built);

    // Where both sides would be equally long.
    if (odd && fixedSeamLineCount >= 1 && built->shape == shape) {
        float length = 0.0f;
        for (size_t i = 0; i < sewingLines.size(); ++i) {
            length += sewingLines[i]->firstSeamLine.GetLength();
            if (i + 1 < sewingLines.size())
                length -= sewingLines[i]->secondSeamLine.GetLength();
        }
        if (length > 0.0f) {
            float parameter = 0.0f;
            if (Line* at = built->PointAtDistanceFromStart(length, parameter)) {
                FindClosestParameter(shape->lines, targetLines, targetParameters, at, parameter, snapDistance, false);
                targetLines.push_back(at);
                targetParameters.push_back(parameter);
            }
        }
    }
    float t = hoverParameter;
    FindClosestParameter(shape->lines, targetLines, targetParameters, line, t, snapDistance, false);

    if (odd) {
        if (built->shape != shape) {
            built->endLine = built->startLine;
            built->endParameter = built->startParameter;
            built->fullLoop = false;
        } else {
            built->SetEnd(line, t);
            setColour(*built, colourEntry);
            const float start = built->GetStartFraction();
            const float end = built->GetEndFraction();
            if (built->IsOutlineClosed()) {
                const float span = ParameterDifference(shape->lines, start, end);
                if (!sewingDirectionFixed && std::fabs(span) > 1e-6f) {
                    built->forward = span > 0.0f;
                    sewingDirectionFixed = true;
                }
            } else {
                built->forward = start <= end;
            }
        }
    } else {
        sewingDirectionFixed = false;
        float colour[3];
        setColour(*built, colourEntry);
        std::copy(built->color, built->color + 3, colour);
        built->ResetAsSeamAllowance();
        built->InitSeamAllowance(shape, colour, line, line, t, t, true);
        built->fullLoop = false;
    }

    // One first seam line against many: the first side is shared out by the second sides.
    const bool oneToMany = shiftHeld || toolMode == ToolMode::FreeSewing1toN;
    if (fixedSeamLineCount >= 2 && oneToMany && !sewingLines.empty()) {
        SeamLine combined;
        buildCombinedFirstSide(sewingLines, combined);
        divideFirstSide(sewingLines, seamLinePairs, combined);
        SeamLinePair& last = *sewingLines.back();
        const bool problem = !last.IsUsable(false, true) || overlapsAnotherPending(sewingLines, last.secondSeamLine);
        last.firstSeamLine.oneToManyWarning = last.secondSeamLine.oneToManyWarning = problem;
    }
}

bool PatternEditor::AdvanceFreeSewing(bool oneToMany)
{
    const size_t clicks = clickedPoints.size();
    const auto refuse = [this] {
        ShowMessageBox(QObject::tr(kSewingRefusedText));
        Reset();
        return false;
    };
    if (sewingLines.empty())
        return false;
    SeamLinePair& first = *sewingLines.front();
    if (clicks % 2 == 1) {
        // A second seam line may not start inside the first one.
        if (clicks >= 3) {
            SeamLine* built = SeamLineBeingBuilt();
            if (built && built->shape == first.firstSeamLine.shape
                && first.firstSeamLine.ContainsFraction(built->GetStartFraction(), false))
                return refuse();
        }
        return true;
    }
    SeamLine* built = SeamLineBeingBuilt();
    if (!built)
        return refuse();
    // A double click on the start makes a closed outline's seam line the whole outline.
    if (doubleClick && built->IsOutlineClosed() && built->startLine == built->endLine
        && built->startParameter == built->endParameter)
        built->fullLoop = true;
    if (clicks == 2) {
        if (!built->IsValid())
            return refuse();
        fixedSeamLineCount = 1;
        return true;
    }
    ++fixedSeamLineCount;
    if (!oneToMany) {
        if (!built->IsValid())
            return refuse();
        for (const auto& pair : sewingLines)
            if (!pair->IsUsable(false, true))
                return refuse();
        CompletePendingSewing();
        return true;
    }
    SeamLinePair& last = *sewingLines.back();
    const bool problem = !built->IsValid() || !last.IsUsable(false, true)
        || overlapsAnotherPending(sewingLines, last.secondSeamLine);
    if (!problem)
        return true;
    if (sewingLines.size() == 1)
        return refuse();
    // The pair is dropped without a word and the first seam line shared out again.
    SeamLine combined;
    buildCombinedFirstSide(sewingLines, combined);
    sewingLines.pop_back();
    --fixedSeamLineCount;
    divideFirstSide(sewingLines, seamLinePairs, combined);
    return true;
}

void PatternEditor::CompletePendingSewing()
{
    std::vector<SeamLinePair*> made;
    for (size_t i = 0; i < sewingLines.size(); ++i) {
        auto* pair = new SeamLinePair(sewingLines[i]->firstSeamLine, sewingLines[i]->secondSeamLine, true);
        for (SeamLine* seam : { &pair->firstSeamLine, &pair->secondSeamLine }) {
            setColour(*seam, int(i) + sewingColourCounter);
            seam->oneToManyWarning = false;
        }
        made.push_back(pair);
    }
    if (!made.empty() && RecordSeamLinePairsAdded(made))
        sewingColourCounter += int32_t(made.size());
    else
        for (SeamLinePair* pair : made)
            delete pair;
    Reset();
}

void PatternEditor::FinishPendingSewing()
{
    if (fixedSeamLineCount < 2 || sewingLines.empty())
        return;
    const bool segment = toolMode == ToolMode::SegmentSewing || toolMode == ToolMode::SegmentSewing1toN;
    const bool unfinishedLast = size_t(fixedSeamLineCount) == sewingLines.size()
        || (!segment && !sewingLines.back()->IsUsable(false, true));
    if (unfinishedLast && sewingLines.size() >= 2) {
        SeamLine combined;
        buildCombinedFirstSide(sewingLines, combined);
        sewingLines.pop_back();
        divideFirstSide(sewingLines, seamLinePairs, combined);
    } else if (segment && sewingLines.size() >= 2) {
        // Every segment pair holds the whole first seam line until it is shared out here.
        SeamLine combined;
        combined.CopyFrom(&sewingLines.front()->firstSeamLine);
        divideFirstSide(sewingLines, seamLinePairs, combined);
    }
    for (const auto& pair : sewingLines) {
        if (!pair->IsUsable(false, true) || pair->firstSeamLine.oneToManyWarning
            || pair->secondSeamLine.oneToManyWarning) {
            ShowMessageBox(QObject::tr(kSewingRefusedText));
            Reset();
            return;
        }
    }
    CompletePendingSewing();
}

void PatternEditor::OnKeyRelease(int key)
{
    const bool finishKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    switch (toolMode) {
    case ToolMode::SegmentSewing:
    case ToolMode::FreeSewing:
        if (finishKey || key == Qt::Key_Shift)
            FinishPendingSewing();
        return;
    case ToolMode::SegmentSewing1toN:
    case ToolMode::FreeSewing1toN:
        if (finishKey)
            FinishPendingSewing();
        return;
    case ToolMode::CreatePattern:
    case ToolMode::CreateInnerPolygon:
        if (key == Qt::Key_Control)
            curvePointHeld = false;
        if (key == Qt::Key_Shift)
            previewPoints.clear();
        return;
    default:
        return;
    }
}

void PatternEditor::OnKeyPress(int key)
{
    if ((toolMode == ToolMode::CreatePattern || toolMode == ToolMode::CreateInnerPolygon) && key == Qt::Key_Control)
        curvePointHeld = true;
}

} // namespace Tessaly
