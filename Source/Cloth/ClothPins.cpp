// Pins on the garment cloth's vertices: creating, toggling and removing them for the tools, each
// edit recorded as one undo command, with the solver's held vertices kept in step.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoPinFunctions.h"
#include "Solver/DeforTessal.h"

#include <algorithm>
#include <map>
#include <memory>

namespace Tessaly {

namespace {

bool FlagAt(const std::vector<uint8_t>& flags, int vertex)
{
    return vertex >= 0 && size_t(vertex) < flags.size() && flags[size_t(vertex)] != 0;
}

bool IsPinned(const Pattern& pattern, int vertex)
{
    return FlagAt(pattern.pinVertexMarks, vertex);
}

// Marked for a drag, pinned, or fixed as part of an inactive pattern.
bool HasHoldingFlag(const Pattern& pattern, int vertex)
{
    return FlagAt(pattern.pinnedVertexMarks, vertex) || FlagAt(pattern.pinVertexMarks, vertex)
        || FlagAt(pattern.inactiveVertexMarks, vertex);
}

// Calls visit(pattern, vertex) for every vertex merged with (patternIndex, vertex) across a seam.
template<typename Visit>
void ForEachSeamPartner(const PatternList& patterns, const Pattern& pattern, int vertex, Visit visit)
{
    if (vertex < 0 || size_t(vertex) >= pattern.vertexIdentities.size())
        return;
    for (const auto& [partnerIndex, partnerVertex] : pattern.vertexIdentities[size_t(vertex)]) {
        if (partnerIndex >= patterns.size() || !patterns[partnerIndex])
            continue;
        const Pattern& partner = *patterns[partnerIndex];
        if (&partner == &pattern && int(partnerVertex) == vertex)
            continue;
        visit(partner, int(partnerVertex));
    }
}

// Whether the vertex or a vertex merged with it still has a marked, pinned or fixed flag.
bool IsHeldVertex(const PatternList& patterns, const Pattern& pattern, int vertex)
{
    if (HasHoldingFlag(pattern, vertex))
        return true;
    bool held = false;
    ForEachSeamPartner(patterns, pattern, vertex,
                       [&](const Pattern& partner, int v) { held = held || HasHoldingFlag(partner, v); });
    return held;
}

bool IsFixedVertex(const PatternList& patterns, const Pattern& pattern, int vertex)
{
    bool fixed = FlagAt(pattern.inactiveVertexMarks, vertex);
    ForEachSeamPartner(patterns, pattern, vertex,
                       [&](const Pattern& partner, int v) { fixed = fixed || FlagAt(partner.inactiveVertexMarks, v); });
    return fixed;
}

// The owners an edit changed, each once, with its pin list before the first change.
struct PinEditRecord
{
    void Note(Pattern* pattern, Line* line, const PinList& before)
    {
        if (line) {
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
                lines.push_back(line);
                lineLists.push_back(before);
                lineLists.back().owns = false;
            }
        } else if (pattern) {
            if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) {
                patterns.push_back(pattern);
                patternLists.push_back(before);
                patternLists.back().owns = false;
            }
        }
    }
    bool IsEmpty() const { return patterns.empty() && lines.empty(); }

    std::vector<Pattern*> patterns;
    std::vector<Line*> lines;
    std::vector<PinList> patternLists;
    std::vector<PinList> lineLists;
};

Selection TakeSelection()
{
    Selection snapshot;
    TheLibrary().CollectSelectedElements(snapshot);
    return snapshot;
}

void PushPinCommand(PinEditRecord& record, Selection before, Selection after, PinList added)
{
    Editor2D* editor = TheLibrary().GetPatternEditor();
    if (!editor)
        return;
    editor->AddUndo(std::make_unique<UnReChangePinList>(editor, std::move(record.patterns), std::move(record.lines),
                                                        std::move(record.patternLists), std::move(record.lineLists),
                                                        std::move(before), std::move(after), std::move(added)));
}

} // namespace

bool ClothController::IsValidClothVertex(const VertexPair& pair) const
{
    if (pair.first < 0 || pair.second < 0 || size_t(pair.first) >= patterns.size())
        return false;
    const Pattern* pattern = patterns[size_t(pair.first)];
    return pattern && uint32_t(pair.second) < pattern->GetVertexCount();
}

// ---- the solver's side of a pin ----

namespace {

int32_t MergedVertex(const ClothController& cloth, int patternIndex, int vertex)
{
    return cloth.patterns.FindClothVertex(PatternList::MakeKey(patternIndex, vertex));
}

bool SolverKnows(const ClothController& cloth, int32_t merged)
{
    const DeforTessal* solver = cloth.solver;
    return cloth.IsBuilt() && solver && merged >= 0 && merged < solver->clothVertexCount
        && size_t(merged) < solver->vertexStates.size() && size_t(merged) < solver->solverVertices.size();
}

// Held where it is: fixed, no constraint link, no motion.
void HoldInSolver(ClothController& cloth, int patternIndex, int vertex)
{
    const int32_t merged = MergedVertex(cloth, patternIndex, vertex);
    // A vertex held already (by a drag or the avatar) keeps its hold.
    if (!SolverKnows(cloth, merged) || cloth.solver->vertexStates[merged] == kVertexFixed)
        return;
    cloth.solver->vertexStates[merged] = kVertexFixed;
    cloth.solver->solverVertices[merged].solid = nullptr;
    cloth.solver->ResetVertexMotion(uint32_t(merged));
}

void FreeInSolverUnlessHeld(ClothController& cloth, int patternIndex, int vertex)
{
    const Pattern* pattern = patternIndex >= 0 && size_t(patternIndex) < cloth.patterns.size()
        ? cloth.patterns[size_t(patternIndex)]
        : nullptr;
    if (!pattern || IsHeldVertex(cloth.patterns, *pattern, vertex))
        return;
    const int32_t merged = MergedVertex(cloth, patternIndex, vertex);
    if (!SolverKnows(cloth, merged))
        return;
    cloth.solver->vertexStates[merged] = kVertexFree;
    cloth.solver->solverVertices[merged].solid = nullptr;
}

} // namespace

uint32_t ClothController::PinGroupOf(const Selection& snapshot) const
{
    if (!snapshot.empty()) {
        Element* first = snapshot.front().GetElement();
        if (first && first->type == 35) {
            if (const auto* pin = dynamic_cast<const Pin*>(first))
                return pin->groupId;
            ktAssert(false, "ClothController", 9183);
        }
    }
    return Pin::nextPinGroupId;
}

void ClothController::CreatePinAt(const VertexPair& pair, uint32_t group, Pattern*& ownerPattern, Line*& ownerLine,
                                  Pin*& pin, PinList& ownerPinsBefore)
{
    ownerPattern = nullptr;
    ownerLine = nullptr;
    pin = nullptr;
    ownerPinsBefore.clear();
    if (!IsValidClothVertex(pair))
        return;
    Pattern* pattern = patterns[size_t(pair.first)];
    if (!pattern->IsActive())
        return;
    Line* line = nullptr;
    PinList patternBefore;
    PinList lineBefore;
    pin = pattern->AddPinAtMeshVertex(pair.second, line, patternBefore, lineBefore, int32_t(group));
    if (!pin)
        return;
    pattern->clothWindowSelection.erase(uint32_t(pair.second));
    if (line) {
        ownerLine = line;
        ownerPinsBefore = lineBefore;
    } else {
        ownerPattern = pattern;
        ownerPinsBefore = patternBefore;
    }
    ownerPinsBefore.owns = false;
    HoldInSolver(*this, pair.first, pair.second);
}

void ClothController::RemovePinAt(const VertexPair& pair, Pattern*& ownerPattern, Line*& ownerLine,
                                  PinList& ownerPinsBefore)
{
    ownerPattern = nullptr;
    ownerLine = nullptr;
    ownerPinsBefore.clear();
    if (!IsValidClothVertex(pair))
        return;
    Pattern* pattern = patterns[size_t(pair.first)];
    const int vertex = pair.second;
    const auto onVertex = [vertex](const Pin* pin) {
        return pin && pin->vertexIndex == vertex;
    };

    const auto own = std::find_if(pattern->pins.begin(), pattern->pins.end(), onVertex);
    if (own != pattern->pins.end()) {
        ownerPinsBefore = pattern->pins;
        pattern->RemovePatternPin(uint32_t(own - pattern->pins.begin()));
        ownerPattern = pattern;
        // A pin of the surface also ends a drag hold on its vertex.
        if (IsBuilt() && size_t(vertex) < pattern->pinnedVertexMarks.size())
            pattern->pinnedVertexMarks[size_t(vertex)] = 0;
    } else {
        for (uint32_t l = 0; l < pattern->lines.size() && !ownerLine; ++l) {
            Line* line = pattern->lines[l];
            if (!line)
                continue;
            const auto found = std::find_if(line->pins.begin(), line->pins.end(), onVertex);
            if (found == line->pins.end())
                continue;
            ownerPinsBefore = line->pins;
            pattern->RemoveLinePin(l, uint32_t(found - line->pins.begin()));
            ownerLine = line;
        }
    }
    if (!ownerPattern && !ownerLine)
        return;
    ownerPinsBefore.owns = false;
    FreeInSolverUnlessHeld(*this, pair.first, vertex);
}

void ClothController::CreatePins(const std::set<VertexPair>& pairs)
{
    Selection before = TakeSelection();
    const uint32_t group = PinGroupOf(before);
    PinEditRecord record;
    PinList created;
    for (const VertexPair& pair : pairs) {
        if (!IsValidClothVertex(pair))
            continue;
        Pattern* pattern = patterns[size_t(pair.first)];
        if (!pattern->IsActive() || dynamic_cast<ButtonHead*>(pattern) || IsPinned(*pattern, pair.second))
            continue;
        // A fixed vertex takes a pin only while a drag holds it.
        if (IsFixedVertex(patterns, *pattern, pair.second) && !FlagAt(pattern->pinnedVertexMarks, pair.second))
            continue;
        Pattern* ownerPattern = nullptr;
        Line* ownerLine = nullptr;
        Pin* pin = nullptr;
        PinList ownerBefore;
        CreatePinAt(pair, group, ownerPattern, ownerLine, pin, ownerBefore);
        ktAssert(pin != nullptr, "ClothController", 9247);
        if (!pin)
            continue;
        record.Note(ownerPattern, ownerLine, ownerBefore);
        created.push_back(pin);
    }
    if (created.empty())
        return;
    PushPinCommand(record, std::move(before), TakeSelection(), std::move(created));
}

void ClothController::TogglePins(const std::set<VertexPair>& pairs)
{
    Selection before = TakeSelection();
    const uint32_t group = PinGroupOf(before);
    PinEditRecord record;
    PinList created;
    for (const VertexPair& pair : pairs) {
        if (!IsValidClothVertex(pair))
            continue;
        Pattern* pattern = patterns[size_t(pair.first)];
        if (!pattern->IsActive())
            continue;
        Pattern* ownerPattern = nullptr;
        Line* ownerLine = nullptr;
        PinList ownerBefore;
        if (IsPinned(*pattern, pair.second)) {
            RemovePinAt(pair, ownerPattern, ownerLine, ownerBefore);
        } else {
            Pin* pin = nullptr;
            CreatePinAt(pair, group, ownerPattern, ownerLine, pin, ownerBefore);
            ktAssert(pin != nullptr, "ClothController", 9333);
            if (pin)
                created.push_back(pin);
        }
        record.Note(ownerPattern, ownerLine, ownerBefore);
    }
    if (record.IsEmpty())
        return;
    PushPinCommand(record, std::move(before), TakeSelection(), std::move(created));
}

void ClothController::RemovePins(const std::set<VertexPair>& pairs)
{
    Selection before = TakeSelection();
    // The pinned vertices of every named pattern, on its surface or its lines, before anything goes.
    std::map<int, std::set<int>> pinnedBefore;
    for (const VertexPair& pair : pairs) {
        if (!IsValidClothVertex(pair) || pinnedBefore.count(pair.first))
            continue;
        std::set<int>& vertices = pinnedBefore[pair.first];
        const Pattern* pattern = patterns[size_t(pair.first)];
        for (const Pin* pin : pattern->pins)
            if (pin)
                vertices.insert(pin->vertexIndex);
        for (const Line* line : pattern->lines)
            if (line)
                for (const Pin* pin : line->pins)
                    if (pin)
                        vertices.insert(pin->vertexIndex);
    }

    PinEditRecord record;
    for (const VertexPair& pair : pairs) {
        const auto found = pinnedBefore.find(pair.first);
        if (found == pinnedBefore.end() || !found->second.count(pair.second))
            continue;
        Pattern* ownerPattern = nullptr;
        Line* ownerLine = nullptr;
        PinList ownerBefore;
        RemovePinAt(pair, ownerPattern, ownerLine, ownerBefore);
        record.Note(ownerPattern, ownerLine, ownerBefore);
    }

    // A second pin on a vertex whose pin went goes too. Its list is recorded as well, so that undo
    // brings it back; a pin beyond the marks (a piece without marks yet) stays.
    const auto unmarked = [](const Pattern& pattern, const Pin* pin) {
        return pin && pin->vertexIndex >= 0 && size_t(pin->vertexIndex) < pattern.pinVertexMarks.size()
            && pattern.pinVertexMarks[size_t(pin->vertexIndex)] == 0;
    };
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        const auto isUnmarked = [&](const Pin* pin) {
            return unmarked(*pattern, pin);
        };
        if (std::any_of(pattern->pins.begin(), pattern->pins.end(), isUnmarked)) {
            record.Note(pattern, nullptr, pattern->pins);
            pattern->pins.erase(std::remove_if(pattern->pins.begin(), pattern->pins.end(), isUnmarked),
                                pattern->pins.end());
        }
        for (Line* line : pattern->lines) {
            if (!line || !std::any_of(line->pins.begin(), line->pins.end(), isUnmarked))
                continue;
            record.Note(pattern, line, line->pins);
            line->pins.erase(std::remove_if(line->pins.begin(), line->pins.end(), isUnmarked), line->pins.end());
        }
    }

    PushPinCommand(record, std::move(before), TakeSelection(), PinList());
    ResetPickState();
}

void ClothController::RemoveAllPins(bool onlySelected)
{
    PinEditRecord record;
    for (size_t index = 0; index < patterns.size(); ++index) {
        Pattern* pattern = patterns[index];
        if (!pattern || dynamic_cast<ButtonHead*>(pattern) || (onlySelected && !pattern->IsSelected()))
            continue;
        const auto release = [&](const Pin* pin) {
            if (!pin)
                return;
            const int vertex = pin->vertexIndex;
            if (vertex >= 0 && size_t(vertex) < pattern->pinVertexMarks.size())
                pattern->pinVertexMarks[size_t(vertex)] = 0;
            FreeInSolverUnlessHeld(*this, int(index), vertex);
        };
        for (const Pin* pin : pattern->pins)
            release(pin);
        for (Line* line : pattern->lines) {
            if (!line || line->pins.empty())
                continue;
            for (const Pin* pin : line->pins)
                release(pin);
            record.Note(pattern, line, line->pins);
            line->pins.clear();
        }
        if (!pattern->pins.empty()) {
            record.Note(pattern, nullptr, pattern->pins);
            pattern->pins.clear();
        }
    }
    if (Editor2D* editor = TheLibrary().GetPatternEditor())
        editor->AddUndo(std::make_unique<UnReReleaseAllPins>(editor, std::move(record.patterns),
                                                             std::move(record.lines), std::move(record.patternLists),
                                                             std::move(record.lineLists)));
    ResetPickState();
}

} // namespace Tessaly
