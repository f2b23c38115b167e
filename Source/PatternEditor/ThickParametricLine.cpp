#include "PatternEditor/ThickParametricLine.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Shape2D.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include <QObject>

#include <memory>

namespace Tessaly {

namespace {

constexpr const char* kSource = "ThickParametricLine";
// Thick-line fields follow the line record from this version on; the kind from the next gate,
// the curved flag from the last.
constexpr int kFirstThickFieldsVersion = 228;
constexpr int kKindVersion = 230;
constexpr int kCurvedVersion = 250;

// The n-th visible style of the Library's style library, or null.
TopStitchStyleProperty* VisibleStyle(int64_t n)
{
    if (n < 0)
        return nullptr;
    for (TopStitchStyleProperty* style : TheLibrary().topStitchStyleLibrary)
        if (style && style->IsVisible() && n-- == 0)
            return style;
    return nullptr;
}

// The styles a garment record names by index: the visible styles in use of the list linked with
// the style library (the library itself when it has no linked list).
const std::vector<TopStitchStyleProperty*>& WrittenStyleList()
{
    const TopStitchStylePropertyLibrary& library = TheLibrary().topStitchStyleLibrary;
    if (library.linkedLibrary)
        return *library.linkedLibrary;
    return library;
}

} // namespace

ThickParametricLine::ThickParametricLine()
{
    Reset(true);
}

ThickParametricLine::ThickParametricLine(bool selectDefaultStyle)
{
    Reset(selectDefaultStyle);
}

ThickParametricLine::~ThickParametricLine()
{
    ReleaseStyle();
}

ThickParametricLine::ThickParametricLine(const ThickParametricLine& source, Shape2D* onShape)
{
    Reset(false);
    // The copy's outline has the source's lines in the same order.
    const auto lineOnCopy = [&](const Line* line) -> Line* {
        if (!source.shape || !onShape)
            return nullptr;
        const int32_t index = source.shape->lines.IndexOf(line);
        return index >= 0 && size_t(index) < onShape->lines.size() ? onShape->lines[size_t(index)] : nullptr;
    };
    shape = onShape;
    startLine = lineOnCopy(source.startLine);
    endLine = lineOnCopy(source.endLine);
    startParameter = source.startParameter;
    endParameter = source.endParameter;
    forward = source.forward;
    Normalize();
    kind = source.kind;
    NameByKind();
    SetStyle(source.style);
}

void ThickParametricLine::Reset(bool selectDefaultStyle)
{
    ResetLineFields();
    type = 29;
    extendStart = true;
    extendEnd = true;
    flip = false;
    reversed = false;
    curved = false;
    stitchStyleDirection = 3;
    stitchLengthScale = 1.0f;
    kind = KindPlain;
    active = true;
    showLine = true;
    regions.owns = true;
    retiredRegions.owns = true;
    style = nullptr;
    if (!selectDefaultStyle)
        return;
    const TopStitchStylePropertyLibrary& library = TheLibrary().topStitchStyleLibrary;
    // Elements carry no current mark yet: the library's first style is its current one.
    TopStitchStyleProperty* chosen = library.empty() ? nullptr : library.front();
    if (chosen) {
        chosen->PlusRefer();
        style = chosen;
    }
}

void ThickParametricLine::ResetStitch()
{
    ReleaseStyle();
    regions.Clear(true);
    retiredRegions.Clear(true);
}

void ThickParametricLine::ReleaseStyle()
{
    if (style)
        style->MinusRefer();
    style = nullptr;
}

void ThickParametricLine::SetStyle(TopStitchStyleProperty* newStyle)
{
    if (newStyle)
        newStyle->PlusRefer();
    ReleaseStyle();
    style = newStyle;
}

int32_t ThickParametricLine::GetStyleRecordIndex() const
{
    if (!style)
        return -1;
    int32_t index = 0;
    for (TopStitchStyleProperty* candidate : WrittenStyleList()) {
        if (!candidate || !candidate->IsVisible() || !candidate->IsInUse())
            continue;
        if (candidate == style)
            return index;
        ++index;
    }
    return -1;
}

bool ThickParametricLine::WriteBinary(FILE* file, bool withLine) const
{
    if (!file || (withLine && !ParametricLine::WriteBinary(file)))
        return false;
    const int32_t styleIndex = GetStyleRecordIndex();
    if (style && styleIndex < 0)
        ReportError(QObject::tr("The style of \"%1\" is not saved with the garment.").arg(name), QString(), kSource,
                    __LINE__);
    return WriteFlag(file, flip) && WriteFlag(file, extendStart) && WriteFlag(file, extendEnd)
        && WriteI32(file, kind) && WriteFlag(file, curved) && WriteI32(file, styleIndex);
}

bool ThickParametricLine::ReadBinary(FILE* file, int version, Shape2D* onShape, bool withLine)
{
    if (version < kFirstThickFieldsVersion)
        return true;
    if (!file || (withLine && !ReadOnShape(file, version, onShape)))
        return false;
    bool readFlip = flip;
    bool readExtendStart = extendStart;
    bool readExtendEnd = extendEnd;
    int32_t readKind = kind;
    bool readCurved = curved;
    int32_t styleIndex = -1;
    if (!ReadFlag(file, readFlip) || !ReadFlag(file, readExtendStart) || !ReadFlag(file, readExtendEnd)
        || (version >= kKindVersion && !ReadI32(file, readKind))
        || (version >= kCurvedVersion && !ReadFlag(file, readCurved)) || !ReadI32(file, styleIndex))
        return false;
    flip = readFlip;
    extendStart = readExtendStart;
    extendEnd = readExtendEnd;
    kind = readKind;
    curved = readCurved;
    if (!TheLibrary().topStitchStyleLibrary.empty())
        SetStyle(styleIndex < 0 ? nullptr
                                : VisibleStyle(int64_t(styleIndex) + TheLibrary().topStitchStyleLoadOffset));
    return true;
}

void ThickParametricLine::NameByKind()
{
    switch (kind) {
    case KindHem:
        name = QStringLiteral("Hem_%1").arg(id);
        break;
    case KindTopStitch:
        name = QStringLiteral("Stitch_%1").arg(id);
        break;
    case KindSeamAllowance:
        name = QStringLiteral("Seam Allowance%1").arg(id);
        break;
    case KindSeamLineStitch:
        name = QStringLiteral("SeamLine Stitch_%1").arg(id);
        break;
    default:
        break;
    }
}

QStringList ThickParametricLine::GetStitchStyleDirectionNames()
{
    return { QStringLiteral("Seam 1#"), QStringLiteral("Seam 2#"), QStringLiteral("Seam Both") };
}

void ThickParametricLine::UpdateRegions()
{
    for (ThickRegion* region : regions)
        if (region)
            region->Rebuild();
}

void ThickParametricLine::RetireRegions()
{
    for (ThickRegion* region : regions)
        if (region)
            retiredRegions.push_back(region);
    regions.clear();
}

void ThickParametricLine::BuildStitchMeshes(const std::vector<Mesh2D::TriangleBox>& triangleBoxes,
                                            const Voxel& triangleGrid)
{
    for (ThickRegion* region : regions)
        if (region)
            region->BuildStitchMesh(triangleBoxes, triangleGrid);
}

ThickParametricLine* ThickParametricLineList::PickEnd(const Vector2& point, float tolerance, int32_t& part) const
{
    part = 0;
    for (ThickParametricLine* line : *this) {
        if (!line || !line->shape || !line->startLine || !line->endLine)
            continue;
        if (Length(line->GetStartWorldPoint() - point) < tolerance)
            part = 1;
        else if (Length(line->GetEndWorldPoint() - point) < tolerance)
            part = 2;
        if (part != 0)
            return line;
    }
    return nullptr;
}

bool ThickParametricLineList::WriteList(FILE* file) const
{
    // A style written with a line is one the garment uses.
    for (ThickParametricLine* line : *this)
        if (line && line->style)
            line->style->SetInUse(true);
    if (!WriteI32(file, int32_t(size())))
        return false;
    for (ThickParametricLine* line : *this)
        if (!line || !line->WriteBinary(file, true))
            return false;
    return true;
}

bool ThickParametricLineList::ReadList(FILE* file, int version, Shape2D* onShape, ThickParametricLineList& pool)
{
    int32_t count = 0;
    if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), ParametricLine::kRecordSize))
        return false;
    std::vector<std::unique_ptr<ThickParametricLine>> read;
    for (int32_t i = 0; i < count; ++i) {
        auto line = std::make_unique<ThickParametricLine>(true);
        if (!line->ReadBinary(file, version, onShape, true))
            return false;
        if (!line->style)
            continue;
        line->kind = ThickParametricLine::KindTopStitch;
        line->name = QStringLiteral("Stitch_%1").arg(line->id);
        read.push_back(std::move(line));
    }
    for (auto& line : read) {
        push_back(line.get());
        pool.push_back(line.release());
    }
    return true;
}

void ThickParametricLineList::BuildStitchMeshes(const std::vector<Mesh2D::TriangleBox>& triangleBoxes,
                                                const Voxel& triangleGrid)
{
    for (ThickParametricLine* line : *this)
        if (line)
            line->BuildStitchMeshes(triangleBoxes, triangleGrid);
}

} // namespace Tessaly
