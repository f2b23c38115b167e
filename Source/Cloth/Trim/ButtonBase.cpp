#include "Cloth/Trim/ButtonBase.h"

#include "Cloth/Trim/ButtonStyle.h"
#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Basting.h"
#include "PatternEditor/Editor2D.h"

#include <algorithm>

namespace Tessaly {

namespace {
constexpr unsigned kFirstAngleVersion = 245;
// Point record, depth, side, placed flag and three unused copies of the point record.
constexpr uint64_t kEntryRecordBytes = 121;
constexpr int kUnusedPointCopies = 3;

// The point record, 28 bytes: the pattern's position in the editor's list, local x and y, the
// triangle and the three barycentric weights. Only points on the editor's patterns are written.
bool WritePoint(FILE* file, const ParametricPoint& point)
{
    int32_t index = -1;
    if (const Editor2D* editor = TheLibrary().GetPatternEditor()) {
        const auto& list = editor->patterns;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == point.pattern)
                index = int32_t(i);
    }
    KT_ASSERT(index >= 0);
    return WriteI32(file, index) && WriteF32(file, point.localPosition.x) && WriteF32(file, point.localPosition.y)
        && WriteI32(file, point.triangleIndex) && WriteF32(file, point.barycentric[0])
        && WriteF32(file, point.barycentric[1]) && WriteF32(file, point.barycentric[2]);
}

// The fields of a point record; the pattern stays unbound.
bool ReadPoint(FILE* file, ParametricPoint& point, int32_t& patternIndex)
{
    ParametricPoint read;
    int32_t index = 0;
    if (!ReadI32(file, index) || !ReadF32(file, read.localPosition.x) || !ReadF32(file, read.localPosition.y)
        || !ReadI32(file, read.triangleIndex) || !ReadF32(file, read.barycentric[0])
        || !ReadF32(file, read.barycentric[1]) || !ReadF32(file, read.barycentric[2]))
        return false;
    point = read;
    patternIndex = index;
    return true;
}

// Binds the point to the editor's pattern at the index; an index outside the list is reported
// and leaves the point unbound.
void ResolvePattern(ParametricPoint& point, uint32_t patternIndex)
{
    point.pattern = nullptr;
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    KT_ASSERT(editor != nullptr);
    if (!editor)
        return;
    KT_ASSERT(patternIndex < editor->patterns.size());
    if (patternIndex < editor->patterns.size())
        point.pattern = editor->patterns[patternIndex];
}

template<typename Style> Style* StyleAt(const ElementVector<Style*>& styles, int index)
{
    KT_ASSERT(!styles.empty());
    if (styles.empty())
        return nullptr;
    return index >= 0 && size_t(index) < styles.size() ? styles[size_t(index)] : styles[0];
}
} // namespace

ButtonHeadStyle* ButtonBase::GetButtonHeadStyle(int index)
{
    return StyleAt(TheLibrary().buttonHeadStyleLibrary, index);
}

ButtonHoleStyle* ButtonBase::GetButtonHoleStyle(int index)
{
    return StyleAt(TheLibrary().buttonHoleStyleLibrary, index);
}

ButtonBase::~ButtonBase()
{
    SetStyleReference(nullptr);
    DeleteTacks();
}

void ButtonBase::SetStyleReference(ButtonStyleBase* newStyle)
{
    if (newStyle == style)
        return;
    if (style)
        style->MinusRefer();
    style = newStyle;
    if (style)
        style->PlusRefer();
}

bool ButtonBase::IsLive(size_t index) const
{
    if (index >= points.size() || !points[index].placed || !points[index].point.pattern)
        return false;
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    return editor && editor->patterns.Contains(points[index].point.pattern);
}

bool ButtonBase::IsPlaced() const
{
    if (!GetAttachedPattern(0))
        return false;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!IsLive(i))
            continue;
        const ParametricPoint& point = points[i].point;
        if (point.triangleIndex < 0 || uint32_t(point.triangleIndex) >= point.pattern->GetTriangleCount())
            return false;
    }
    return true;
}

bool ButtonBase::LiesOnPattern(const Pattern* pattern) const
{
    for (size_t i = 0; i < points.size(); ++i)
        if (IsLive(i) && points[i].point.pattern == pattern)
            return true;
    return false;
}

Pattern* ButtonBase::GetAttachedPattern(size_t index) const
{
    return IsLive(index) ? points[index].point.pattern : nullptr;
}

int ButtonBase::FindLastPointOnPattern(const Pattern* pattern) const
{
    for (size_t i = points.size(); i-- > 0;)
        if (points[i].point.pattern == pattern)
            return int(i);
    return -1;
}

void ButtonBase::DeleteTacks()
{
    for (Tack* tack : tacks)
        delete tack;
    tacks.clear();
}

void ButtonBase::HighlightPoint(size_t index)
{
    if (IsLive(index))
        points[index].highlighted = true;
}

void ButtonBase::UnhighlightPoint(size_t index)
{
    if (index < points.size())
        points[index].highlighted = false;
}

void ButtonBase::UnhighlightAllPoints()
{
    for (ButtonPointEntry& entry : points)
        entry.highlighted = false;
}

bool ButtonBase::IsAnyPointHighlighted() const
{
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].highlighted && IsLive(i))
            return true;
    return false;
}

void ButtonBase::AppendPointSnapshot(Element* button, std::vector<SelectedElement>& out) const
{
    if (!IsAnyPointHighlighted())
        return;
    SelectedElement record(button);
    for (const ButtonPointEntry& entry : points)
        record.itemBits.push_back(entry.highlighted);
    out.push_back(record);
}

void ButtonBase::ResolveAfterLoad(unsigned /*version*/)
{
    std::erase_if(points, [](const ButtonPointEntry& entry) { return !entry.placed; });
    for (ButtonPointEntry& entry : points)
        ResolvePattern(entry.point, entry.patternIndex);
}

bool ButtonBase::WriteBinary(FILE* file) const
{
    std::vector<size_t> live;
    for (size_t i = 0; i < points.size(); ++i)
        if (IsLive(i))
            live.push_back(i);
    bool ok = file && WriteLengthPrefixedString(file, label) && WriteFlag(file, fastened)
        && WriteFlag(file, undoPlacement) && WriteF32(file, angle) && WriteI32(file, int32_t(live.size()));
    for (size_t i = 0; ok && i < live.size(); ++i) {
        const ButtonPointEntry& entry = points[live[i]];
        ok = WritePoint(file, entry.point) && WriteF32(file, entry.depth) && WriteI32(file, entry.side)
            && WriteFlag(file, true);
        for (int copy = 0; ok && copy < kUnusedPointCopies; ++copy)
            ok = WritePoint(file, entry.point);
    }
    return ok;
}

bool ButtonBase::ReadBinary(FILE* file, unsigned version, int32_t patternIndexOffset)
{
    QString text;
    bool isFastened = false;
    bool placementFlag = true;
    float storedAngle = angle;
    int32_t count = 0;
    if (!file || !ReadLengthPrefixedString(file, text) || !ReadFlag(file, isFastened) || !ReadFlag(file, placementFlag))
        return false;
    if (version >= kFirstAngleVersion && !ReadF32(file, storedAngle))
        return false;
    if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), kEntryRecordBytes))
        return false;
    std::vector<ButtonPointEntry> read(static_cast<size_t>(count));
    for (ButtonPointEntry& entry : read) {
        int32_t index = 0;
        if (!ReadPoint(file, entry.point, index) || !ReadF32(file, entry.depth) || !ReadI32(file, entry.side)
            || !ReadFlag(file, entry.placed))
            return false;
        entry.patternIndex = uint32_t(int64_t(index) + patternIndexOffset);
        for (int copy = 0; copy < kUnusedPointCopies; ++copy) {
            ParametricPoint unused;
            if (!ReadPoint(file, unused, index))
                return false;
        }
    }
    label = text;
    fastened = isFastened;
    undoPlacement = placementFlag;
    angle = storedAngle;
    points = std::move(read);
    return true;
}

} // namespace Tessaly
