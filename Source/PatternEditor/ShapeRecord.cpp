// Shape2D: its record in garment and project files, written in the newest layout and read back
// from every file version (text before 50).

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/LengthPrefixedString.h"
#include "Geometry/GarmentRecordText.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/ParametricChalkPoint.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Tessaly {

// Everything a record carries, read before anything of the shape changes.
struct ShapeRecordFields
{
    bool isHole = false;
    bool renderFold = true;
    float innerBKScale = 1.0f;
    float foldAngle = 0.0f;
    std::vector<uint32_t> bendingWingIndices;
    float lineWidth = 1.0f;
    float lineColour[4] = {};
    int32_t lineStyle = 0;
    bool hidePoints = false;
    bool isCommentLeader = false;
    int32_t commentIndex = 0;
    std::unique_ptr<Fabric> fabric;
    bool hasFabric = false;
    bool isBond = true;
    int32_t skivePercent = 100;
};

namespace {

// The old text lines end where the next key begins.
void SkipSpace(FILE* file)
{
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
}

bool ExpectWord(FILE* file, const char* expected)
{
    std::string word;
    return ReadTextWord(file, word) && word == expected;
}

bool ReadTextHeader(FILE* file, uint32_t version, int32_t offset, ShapeRecordFields& f)
{
    float dropped = 0.0f;
    int32_t value = 0;
    if (!ExpectWord(file, "Color:") || !ReadTextFloat(file, dropped) || !ReadTextFloat(file, dropped)
        || !ReadTextFloat(file, dropped))
        return false;
    if (!ReadTextLabelledInt(file, "IsHole:", value))
        return false;
    f.isHole = value != 0;
    if (version >= kFoldedFlagVersion) {
        if (!ReadTextLabelledInt(file, "Folded:", value))
            return false;
        f.renderFold = value != 0;
    }
    if (version >= 34) {
        int32_t count = 0;
        if (!ExpectWord(file, "Bending") || !ReadTextFloat(file, f.innerBKScale) || !ReadTextFloat(file, f.foldAngle)
            || !ReadTextLabelledInt(file, "BendingWingIndexCount:", count) || count < 0
            || !CountFits(file, uint64_t(count), 2))
            return false;
        for (int32_t k = 0; k < count; ++k) {
            if (!ReadTextInt(file, value))
                return false;
            f.bendingWingIndices.push_back(uint32_t(value + offset));
        }
    }
    if (version <= 37)
        f.innerBKScale = 1.0f;
    if (version <= 30 && !ReadTextLabelledInt(file, "ModifMode:", value))
        return false;
    return true;
}

bool ReadBinaryHeader(FILE* file, int32_t offset, ShapeRecordFields& f)
{
    int32_t count = 0;
    if (!ReadFlag(file, f.isHole) || !ReadFlag(file, f.renderFold) || !ReadValue(file, f.innerBKScale)
        || !ReadValue(file, f.foldAngle) || !ReadValue(file, count) || count < 0
        || !CountFits(file, uint64_t(count), 4))
        return false;
    for (int32_t k = 0; k < count; ++k) {
        uint32_t index = 0;
        if (!ReadValue(file, index))
            return false;
        f.bendingWingIndices.push_back(index + uint32_t(offset));
    }
    return true;
}

// The notch records of the older layout: the notches now live on the lines, so they are skipped.
bool SkipLegacyNotches(FILE* file)
{
    int32_t count = 0;
    if (!ReadValue(file, count) || count < 0 || !CountFits(file, uint64_t(count), 24))
        return false;
    for (int32_t k = 0; k < count; ++k) {
        QString name;
        float values[4];
        int32_t triangle = 0;
        if (!ReadLengthPrefixedString(file, name) || !ReadValues(file, values) || !ReadValue(file, triangle))
            return false;
    }
    return true;
}

// Top stitches of the time before the style library are not read: such a list is refused rather than misread.
bool ReadEmptyStitchList(FILE* file)
{
    int32_t count = 0;
    return ReadValue(file, count) && count == 0;
}

} // namespace

bool Shape2D::WriteBinary(FILE* file)
{
    points.RenumberPoints();
    lines.UpdateLineIndices();
    const int32_t wingCount = int32_t(bendingWingIndices.size());
    bool ok = WriteFlag(file, isHole) && WriteFlag(file, renderFold) && WriteValue(file, innerBKScale)
        && WriteValue(file, foldAngle) && WriteValue(file, wingCount);
    for (uint32_t index : bendingWingIndices)
        ok = ok && WriteValue(file, index);
    ok = ok && WriteValues(file, localMatrix.m) && points.WriteBinary(file) && lines.WriteBinary(file);
    const int32_t legacyStitchCount = 0;
    ok = ok && WriteValue(file, legacyStitchCount) && topStitches.WriteList(file) && WriteValue(file, lineWidth)
        && WriteValues(file, lineColour) && WriteValue(file, lineStyle) && WriteFlag(file, hidePoints)
        && WriteFlag(file, isCommentLeader);
    if (isCommentLeader)
        ok = ok && WriteValue(file, commentIndex);
    ok = ok && WriteFlag(file, fabric != nullptr);
    if (fabric)
        ok = ok && WriteFlag(file, isBond) && WriteValue(file, skivePercent) && fabric->WriteToStream(file);
    return ok;
}

bool Shape2D::ReadBinary(FILE* file, uint32_t version, Pattern* owner, const QString& folder, int32_t bendingWingOffset)
{
    ShapeRecordFields f;
    std::copy(lineColour, lineColour + 4, f.lineColour);
    f.lineWidth = lineWidth;
    f.renderFold = renderFold;
    if (!(version >= kFirstBinaryVersion ? ReadBinaryHeader(file, bendingWingOffset, f)
                                         : ReadTextHeader(file, version, bendingWingOffset, f)))
        return false;
    return ReadRecordBody(file, version, owner, folder, f);
}

bool Shape2D::ReadTextBlock(FILE* file, uint32_t version, Pattern* owner, const QString& folder, bool hole, bool folded)
{
    ShapeRecordFields f;
    std::copy(lineColour, lineColour + 4, f.lineColour);
    f.lineWidth = lineWidth;
    f.isHole = hole;
    f.renderFold = folded;
    return version < kFirstBinaryVersion && ReadRecordBody(file, version, owner, folder, f);
}

bool Shape2D::ReadRecordBody(FILE* file, uint32_t version, Pattern* owner, const QString& folder, ShapeRecordFields& f)
{
    const Matrix3 oldMatrix = localMatrix;
    if (version < kFirstBinaryVersion)
        SkipSpace(file);
    if (!ReadTransform(file, int(version)))
        return false;
    const Matrix3 readMatrix = localMatrix;
    localMatrix = oldMatrix;

    PointList readPoints(true);
    if (type == 31 && version >= kFirstBinaryVersion) {
        int32_t count = 0;
        if (!ReadValue(file, count) || count < 0 || !CountFits(file, uint64_t(count), 8))
            return false;
        for (int32_t k = 0; k < count; ++k) {
            auto point = std::make_unique<ParametricChalkPoint>();
            if (version >= 263) {
                if (!point->ReadBinary(file, version, owner))
                    return false;
            } else {
                if (!point->Point::ReadBinary(file, version, owner))
                    return false;
                point->owner = owner;
            }
            if (!HasRecordCoordinates(*point))
                return false;
            readPoints.push_back(point.release());
        }
    } else if (!readPoints.Read(file, version, owner)) {
        return false;
    }
    readPoints.owns = true;

    LineList readLines(true);
    if (!readLines.ReadBinary(file, version, readPoints, owner ? int32_t(owner->id) : 0))
        return false;
    readLines.owns = true;
    if (version >= 53 && version <= 264 && !SkipLegacyNotches(file))
        return false;
    if (version >= 76 && !ReadEmptyStitchList(file))
        return false;
    // The stitches are read onto a stand-in shape with the lines just read, then moved onto this one.
    Shape2D stitchHost;
    stitchHost.lines.assign(readLines.begin(), readLines.end());
    ThickParametricLineList readStitches;
    ThickParametricLineList readStitchPool(true);
    if (version >= 228 && !readStitches.ReadList(file, int(version), &stitchHost, readStitchPool))
        return false;
    if (version >= 83) {
        if (!ReadValue(file, f.lineWidth) || !ReadValues(file, f.lineColour) || !ReadValue(file, f.lineStyle)
            || !ReadFlag(file, f.hidePoints))
            return false;
    }
    if (version >= 87) {
        if (!ReadFlag(file, f.isCommentLeader) || (f.isCommentLeader && !ReadValue(file, f.commentIndex)))
            return false;
    }
    if (version >= 251) {
        if (!ReadFlag(file, f.hasFabric))
            return false;
        if (f.hasFabric) {
            f.fabric = std::make_unique<Fabric>();
            if (!ReadFlag(file, f.isBond) || !ReadValue(file, f.skivePercent)
                || !f.fabric->ReadFromStream(file, folder, version))
                return false;
        }
    }

    // Everything is read: the shape takes it over.
    ownerPattern = owner;
    isHole = f.isHole;
    renderFold = f.renderFold;
    innerBKScale = f.innerBKScale;
    foldAngle = f.foldAngle;
    bendingWingIndices = std::move(f.bendingWingIndices);
    updateLevel = 0;
    localMatrix = readMatrix;
    points.assign(readPoints.begin(), readPoints.end());
    readPoints.owns = false;
    lines.assign(readLines.begin(), readLines.end());
    readLines.owns = false;
    for (ThickParametricLine* stitch : topStitches)
        topStitchPool.Remove(stitch);
    for (ThickParametricLine* stitch : topStitches)
        delete stitch;
    topStitches.clear();
    for (ThickParametricLine* stitch : readStitches) {
        stitch->shape = this;
        topStitches.push_back(stitch);
        topStitchPool.push_back(stitch);
    }
    readStitchPool.owns = false;
    readStitchPool.clear();
    if (version >= 83) {
        lineWidth = f.lineWidth;
        std::copy(f.lineColour, f.lineColour + 4, lineColour);
        lineStyle = f.lineStyle;
        hidePoints = f.hidePoints;
    }
    if (version >= 87) {
        isCommentLeader = f.isCommentLeader;
        commentIndex = f.commentIndex;
    }
    if (f.hasFabric) {
        isBond = f.isBond;
        skivePercent = f.skivePercent;
        delete fabric;
        fabric = f.fabric.release();
    }
    ApplyKindColour();
    for (Point* p : points)
        if (std::find(pointPool.begin(), pointPool.end(), p) == pointPool.end())
            pointPool.push_back(p);
    for (Line* line : lines)
        if (std::find(linePool.begin(), linePool.end(), line) == linePool.end())
            linePool.push_back(line);
    pointPool.owns = linePool.owns = topStitchPool.owns = true;
    UpdateGeometry(false);
    return true;
}

int32_t Shape2D::GetInternalShapeIndex() const
{
    const auto* pattern = dynamic_cast<const Pattern*>(parent);
    if (!pattern)
        return -1;
    const auto& shapes = pattern->internalShapes;
    const auto found = std::find(shapes.begin(), shapes.end(), this);
    return found == shapes.end() ? -1 : int32_t(found - shapes.begin());
}

} // namespace Tessaly
