#include "PatternEditor/SeamLine.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Geometry/GarmentRecordText.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Segment.h"
#include "PatternEditor/Shape2D.h"

#include <QXmlStreamWriter>

#include <cstring>

namespace Tessaly {

namespace {

constexpr const char* kSource = "SeamLine";
// Text records carry their mesh points from this version on.
constexpr int kTextMeshPointVersion = 32;
// Binary records carry the thick-line fields after this version.
constexpr int kLastRecordWithoutThickFields = 227;

// Skips blanks and line ends; the next character stays.
void SkipBlanks(FILE* file)
{
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
}

} // namespace

SeamLine::~SeamLine()
{
    seamAllowance = nullptr;
}

void SeamLine::ResetAsSeamAllowance()
{
    ReleaseStyle();
    Reset(false);
    kind = KindSeamAllowance;
    NameByKind();
    pickMark = false;
    oneToManyWarning = false;
    pointsUnited = false;
    seamAllowance = nullptr;
}

void SeamLine::ResetStitch()
{
    ThickParametricLine::ResetStitch();
    seamAllowance = nullptr;
}

void SeamLine::InitSeamAllowance(Shape2D* onShape, const float lineColor[3], Line* start, Line* end, float startT,
                                 float endT, bool runsForward)
{
    ResetAsSeamAllowance();
    ParametricLine::Init(onShape, start, end, startT, endT, runsForward);
    std::copy(lineColor, lineColor + 3, color);
}

void SeamLine::InitOnCopiedPatterns(const std::vector<Pattern*>& sourcePatterns, const SeamLine& source,
                                    const std::vector<Pattern*>& targetPatterns)
{
    ResetAsSeamAllowance();
    CopyOntoPatterns(sourcePatterns, source, targetPatterns);
    ReleaseStyle();
    std::copy(source.color, source.color + 3, color);
}

void SeamLine::InitOnCopiedShapes(const std::vector<Shape2D*>& sourceShapes, const SeamLine& source,
                                  const std::vector<Shape2D*>& targetShapes)
{
    ktAssert(!sourceShapes.empty(), kSource, 90);
    ktAssert(sourceShapes.size() == targetShapes.size(), kSource, 91);
    ResetAsSeamAllowance();
    CopyOntoShapes(sourceShapes, source, targetShapes);
    ReleaseStyle();
    std::copy(source.color, source.color + 3, color);
}

void SeamLine::CopyFrom(const SeamLine* other)
{
    if (!other || other == this)
        return;
    ResetStitch();
    Element::operator=(*other);
    shape = other->shape;
    startLine = other->startLine;
    endLine = other->endLine;
    startParameter = other->startParameter;
    endParameter = other->endParameter;
    forward = other->forward;
    std::copy(other->color, other->color + 3, color);
    selectedPart = other->selectedPart;
    fullLoop = other->fullLoop;
    altStartFraction = other->altStartFraction;
    altEndFraction = other->altEndFraction;
    firstSide = other->firstSide;
    extendStart = other->extendStart;
    extendEnd = other->extendEnd;
    flip = other->flip;
    reversed = other->reversed;
    curved = other->curved;
    stitchStyleDirection = other->stitchStyleDirection;
    stitchLengthScale = other->stitchLengthScale;
    kind = other->kind;
    active = other->active;
    showLine = other->showLine;
    segments = other->segments;
    meshPointIndexes = other->meshPointIndexes;
    oneToManyWarning = other->oneToManyWarning;
    pointsUnited = other->pointsUnited;
    seamAllowance = other->seamAllowance;
}

void SeamLine::SetSeamAllowanceProperty(SeamAllowanceProperty* property)
{
    ReleaseStyle();
    seamAllowance = property;
    RetireRegions();
    // The seam-allowance strips are built by the stitch code once it exists; the property is kept.
}

// ---- records ----

bool SeamLine::WriteBinary(FILE* file) const
{
    if (!ParametricLine::WriteBinary(file) || !WriteI32(file, int32_t(meshPointIndexes.size())))
        return false;
    for (int32_t index : meshPointIndexes)
        if (!WriteI32(file, index))
            return false;
    return ThickParametricLine::WriteBinary(file, false);
}

bool SeamLine::ReadBinary(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase)
{
    ResetAsSeamAllowance();
    segments.clear();
    meshPointIndexes.clear();
    const auto fail = [this] {
        ResetAsSeamAllowance();
        meshPointIndexes.clear();
        ParametricLine::ResetLineFields();
        return false;
    };
    if (!ParametricLine::Read(file, version, patterns, patternIndexBase))
        return fail();
    std::vector<int32_t> indexes;
    if (version >= kFirstBinaryVersion) {
        int32_t count = 0;
        if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 4))
            return fail();
        indexes.resize(size_t(count));
        for (int32_t& index : indexes)
            if (!ReadI32(file, index))
                return fail();
        if (version > kLastRecordWithoutThickFields && !ThickParametricLine::ReadBinary(file, version, shape, false))
            return fail();
    } else if (version >= kTextMeshPointVersion) {
        SkipBlanks(file);
        int32_t count = 0;
        if (!ReadTextLabelledInt(file, "MeshPointCount:", count) || count < 0
            || !CountFits(file, uint64_t(count), 2))
            return fail();
        indexes.resize(size_t(count));
        for (int32_t& index : indexes)
            if (!ReadTextInt(file, index))
                return fail();
        SkipBlanks(file);
    }
    meshPointIndexes = std::move(indexes);
    return true;
}

void SeamLine::WriteMeshPointIndexesXml(QXmlStreamWriter& writer, const VertexNumbers& vertexNumbers,
                                        const std::vector<int32_t>& firstVertexNumbers,
                                        bool useFirstVertexNumbers) const
{
    if (meshPointIndexes.size() < 2)
        return;
    Pattern* pattern = shape ? shape->GetPattern() : nullptr;
    const int32_t p = pattern ? pattern->indexInParent : -1;
    QStringList numbers;
    for (int32_t i : meshPointIndexes) {
        int64_t number = 0;
        if (useFirstVertexNumbers) {
            if (p >= 0 && size_t(p) < firstVertexNumbers.size())
                number = int64_t(firstVertexNumbers[size_t(p)]) + i + 1;
        } else {
            const auto it = vertexNumbers.find({ p, i });
            if (it != vertexNumbers.end())
                number = int64_t(it->second) + 1;
        }
        numbers << QString::number(number);
    }
    writer.writeStartElement(QStringLiteral("SeamLine"));
    // The blank before the equals sign is the format's own.
    writer.writeAttribute(QStringLiteral("MeshPointIndexes "), numbers.join(QLatin1Char('/')));
    writer.writeEndElement();
}

// ---- overlap tests ----

bool SeamLine::OverlapsOutlineLine(const Shape2D* onShape, const Line* outlineLine) const
{
    if (!outlineLine || !IsValid(false) || onShape != shape)
        return false;
    const float a = outlineLine->startParameter;
    const float b = outlineLine->endParameter;
    for (float value : { a, b, (a + b) / 2.0f })
        if (ContainsFraction(value, false, false))
            return true;
    return false;
}

bool SeamLine::Overlaps(const SeamLine* other, bool alt) const
{
    if (!other || !IsValid(alt) || !other->IsValid(alt) || shape != other->shape)
        return false;
    const auto anyInside = [alt](const SeamLine& tested, const SeamLine& holder) {
        for (float value : { tested.GetStartFraction(alt), tested.GetEndFraction(alt), tested.OutlineFractionAt(0.5f, alt) })
            if (holder.ContainsFraction(value, false, alt))
                return true;
        return false;
    };
    return anyInside(*other, *this) || anyInside(*this, *other);
}

bool SeamLine::LiesWithin(const SeamLine* other) const
{
    if (!other || other->shape != shape)
        return false;
    // The middle along the line, so that a line over the outline's start compares too.
    for (float value : { GetStartFraction(), GetEndFraction(), OutlineFractionAt(0.5f) })
        if (!other->ContainsFraction(value, true, false))
            return false;
    return true;
}

// ---- segments ----

bool SeamLine::CoversSegment(const Segment* segment, bool alt) const
{
    if (!segment)
        return false;
    if (IsFullLoop(alt))
        return true;
    float a = segment->startParam;
    float b = segment->endParam;
    if (alt) {
        if (segment->points.size() < 2)
            return false;
        a = segment->points.front()->param;
        b = segment->points.back()->param;
    }
    return ContainsFraction(a, true, alt) && ContainsFraction(b, true, alt) && ContainsFraction((a + b) / 2.0f, true, alt);
}

std::vector<Segment*> SeamLine::WalkSegments(bool alt) const
{
    std::vector<Segment*> result;
    if (!shape)
        return result;
    const SegmentList& all = shape->segments;
    const float beginning = forward ? GetStartFraction(alt) : GetEndFraction(alt);
    const auto beginOf = [alt](const Segment* segment) {
        if (!alt)
            return segment->startParam;
        return segment->points.empty() ? -1.0f : segment->points.front()->param;
    };
    size_t first = all.size();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] && beginOf(all[i]) == beginning) {
            first = i;
            break;
        }
    ktAssert(first < all.size(), kSource, 300);
    if (first >= all.size())
        return result;
    for (size_t n = 0; n < all.size(); ++n) {
        Segment* segment = all[(first + n) % all.size()];
        if (!CoversSegment(segment, alt))
            continue;
        if (forward)
            result.push_back(segment);
        else
            result.insert(result.begin(), segment);
    }
    ktAssert(!result.empty(), kSource, 314);
    return result;
}

void SeamLine::UpdateSegments(bool alt)
{
    segments = WalkSegments(alt);
}

int32_t SeamLine::GetSegmentMeshPointIndex(size_t i, size_t k) const
{
    if (i >= segments.size() || !segments[i])
        return -1;
    const Segment* segment = segments[i];
    const size_t count = segment->meshPointIndices.size();
    if (k >= count)
        return segment->GetMeshPointIndex(int32_t(k));
    return segment->GetMeshPointIndex(int32_t(forward ? k : count - 1 - k));
}

void SeamLine::UpdateMeshPointIndexes()
{
    meshPointIndexes.clear();
    for (size_t i = 0; i < segments.size(); ++i) {
        const size_t count = segments[i] ? segments[i]->meshPointIndices.size() : 0;
        for (size_t k = 0; k < count; ++k) {
            const int32_t index = GetSegmentMeshPointIndex(i, k);
            if (!meshPointIndexes.empty() && meshPointIndexes.back() == index) {
                // Only the joint two segments share repeats.
                ktAssert(k == 0, kSource, 345);
                continue;
            }
            meshPointIndexes.push_back(index);
        }
    }
}

Segment* SeamLine::GetPreviousSegment(const Segment* segment) const
{
    for (size_t i = 1; i < segments.size(); ++i)
        if (segments[i] == segment)
            return segments[i - 1];
    return nullptr;
}

void SeamLine::CollectSegmentSets(std::vector<SegmentSet*>& out, bool alt) const
{
    out.clear();
    for (Segment* segment : WalkSegments(alt)) {
        ktAssert(segment->set != nullptr, kSource, 366);
        out.push_back(segment->set);
    }
}

std::vector<UBP*> SeamLine::CollectBoundaryRoots() const
{
    std::vector<UBP*> roots;
    for (const Segment* segment : segments) {
        const size_t n = segment ? segment->points.size() : 0;
        // Each segment without its last point in the line's direction; the joints come once.
        for (size_t j = 0; j + 1 < n; ++j)
            roots.push_back(segment->points[forward ? j : n - 1 - j]->GetRootPoint());
    }
    if (!segments.empty() && segments.back() && !segments.back()->points.empty()) {
        const UBPOnSegmentList& last = segments.back()->points;
        roots.push_back((forward ? last.back() : last.front())->GetRootPoint());
    }
    return roots;
}

bool SeamLine::UniteBoundaryPoints(const SeamLine& other) const
{
    const std::vector<UBP*> a = CollectBoundaryRoots();
    const std::vector<UBP*> b = other.CollectBoundaryRoots();
    ktAssert(a.size() == b.size(), kSource, 392);
    const size_t n = std::min(a.size(), b.size());
    if (n == 0)
        return false;
    std::vector<bool> united(n, false);
    for (size_t i = 0; i < n; ++i) {
        UBP* x = UBP::GetRoot(a[i]);
        UBP* y = UBP::GetRoot(b[i]);
        united[i] = x && y && (x == y || x->Merge(y));
    }
    return united.front() && united.back();
}

} // namespace Tessaly
