// The line's record inside the shape records of garment files: binary from version 50, text before.

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Geometry/GarmentRecordText.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/LineList.h"

#include <memory>
#include <string>

namespace Tessaly {

namespace {

Point* PointAt(const PointList& points, int32_t index)
{
    return index >= 0 && size_t(index) < points.size() ? points[size_t(index)] : nullptr;
}

int32_t CurvePointKind(int32_t curveType)
{
    switch (curveType) {
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    default:
        return 4;
    }
}

} // namespace

bool Line::WriteBinary(FILE* file) const
{
    if (meshPointIndices.size() != meshPointFlags.size()) {
        ktAssert(false, "..\\Source\\PatternEditor\\Line", 3905);
        return false;
    }
    if (!startPoint || !endPoint)
        return false;
    bool ok = WriteValue(file, curveType) && WriteValue(file, label.subGid);
    if (curveType == Straight) {
        ok = ok && WriteValue(file, startPoint->outlineIndex) && WriteValue(file, endPoint->outlineIndex);
    } else if (curveType == Quadratic) {
        const Vector2 control
            = curvePoints.empty() || !curvePoints.front() ? Vector2 {} : curvePoints.front()->position;
        ok = ok && WriteValue(file, startPoint->outlineIndex) && WriteValue(file, endPoint->outlineIndex)
            && WriteValue(file, control.x) && WriteValue(file, control.y);
    } else {
        const uint32_t count = uint32_t(curvePoints.size());
        ok = ok && WriteValue(file, count) && WriteValue(file, startPoint->outlineIndex)
            && WriteValue(file, endPoint->outlineIndex);
        for (const Point* p : curvePoints) {
            if (!p)
                return false;
            const uint32_t sizes = uint32_t(p->sizePositions.size());
            ok = ok && WriteValue(file, p->position.x) && WriteValue(file, p->position.y) && WriteValue(file, sizes);
            for (const Vector2& s : p->sizePositions)
                ok = ok && WriteValue(file, s.x) && WriteValue(file, s.y);
        }
    }
    const uint32_t meshCount = uint32_t(meshPointIndices.size());
    ok = ok && WriteValue(file, meshCount);
    for (size_t k = 0; k < meshPointIndices.size(); ++k)
        ok = ok && WriteValue(file, meshPointIndices[k]) && WriteFlag(file, meshPointFlags[k]);
    const uint32_t springCount = uint32_t(springIndices.size());
    ok = ok && WriteValue(file, springCount);
    for (int32_t spring : springIndices)
        ok = ok && WriteValue(file, spring);
    const uint32_t pinCount = uint32_t(pins.size());
    ok = ok && WriteFlag(file, elastic) && WriteValue(file, elasticStrength) && WriteValue(file, elasticRatio)
        && WriteValue(file, pinCount);
    for (const Pin* pin : pins)
        ok = ok && pin && pin->WriteBinary(file);
    ok = ok && WriteFlag(file, label.flagA) && WriteValue(file, label.gid);
    const uint32_t notchCount = uint32_t(notches.size());
    ok = ok && WriteValue(file, notchCount);
    for (const Notch& notch : notches)
        ok = ok && WriteValue(file, notch.parameter);
    ok = ok && WriteFlag(file, seamTaping) && WriteValue(file, linkedMeasureIndex)
        && WriteValue(file, linkedMeasureCheck) && WriteValue(file, curvature) && WriteValue(file, doubleSided)
        && WriteFlag(file, curved) && WriteValue(file, tapingWidth);
    if (!ok)
        return false;
    if (tapingFabric)
        return tapingFabric->WriteToStream(file);
    // A line without taping stores a default fabric; without a name the bytes do not depend on ids.
    Fabric placeholder;
    placeholder.name.clear();
    return placeholder.WriteToStream(file);
}

bool Line::ReadRecord(FILE* file, unsigned version, const PointList& points, int32_t pinContext)
{
    if (version <= 49)
        return ReadTextRecord(file, version, points);
    int32_t type = 0;
    if (!ReadValue(file, type))
        return false;
    curveType = type;
    if (version >= 64 && !ReadValue(file, label.subGid))
        return false;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    std::vector<Vector2> positions;
    std::vector<std::vector<Vector2>> sizes;
    if (type == 0) {
        if (!ReadValue(file, startIndex) || !ReadValue(file, endIndex))
            return false;
    } else if (type == 1) {
        Vector2 control;
        if (!ReadValue(file, startIndex) || !ReadValue(file, endIndex) || !ReadValue(file, control.x)
            || !ReadValue(file, control.y))
            return false;
        positions.push_back(control);
        sizes.emplace_back();
    } else {
        uint32_t count = 0;
        if (!ReadValue(file, count) || !ReadValue(file, startIndex) || !ReadValue(file, endIndex)
            || !CountFits(file, count, 8))
            return false;
        for (uint32_t k = 0; k < count; ++k) {
            Vector2 p;
            if (!ReadValue(file, p.x) || !ReadValue(file, p.y))
                return false;
            std::vector<Vector2> perSize;
            if (version >= kPerSizePositionsVersion) {
                uint32_t s = 0;
                if (!ReadValue(file, s) || !CountFits(file, s, 8))
                    return false;
                perSize.resize(s);
                for (Vector2& q : perSize)
                    if (!ReadValue(file, q.x) || !ReadValue(file, q.y))
                        return false;
            }
            positions.push_back(p);
            sizes.push_back(std::move(perSize));
        }
    }
    startPoint = PointAt(points, startIndex);
    endPoint = PointAt(points, endIndex);
    if (!startPoint || !endPoint)
        return false;
    const int32_t kind = CurvePointKind(type);
    for (size_t k = 0; k < positions.size(); ++k) {
        auto* p = new Point(positions[k], false, kind);
        if (!sizes[k].empty()) {
            p->sizePositions = sizes[k];
            if ((type == 2 || type == 3) && p->sizePositions.size() == 1)
                p->sizePositions.front() = p->position;
        }
        curvePoints.push_back(p);
    }
    if (type >= 2)
        UpdatePointIndices(false);
    if (type != 0)
        RefreshOwnedCurvePoints();

    uint32_t meshCount = 0;
    if (!ReadValue(file, meshCount) || !CountFits(file, meshCount, version >= 72 ? 5 : 4))
        return false;
    meshPointIndices.assign(meshCount, 0);
    meshPointFlags.assign(meshCount, true);
    for (uint32_t k = 0; k < meshCount; ++k) {
        if (!ReadValue(file, meshPointIndices[k]))
            return false;
        if (version >= 72) {
            bool flag = true;
            if (!ReadFlag(file, flag))
                return false;
            meshPointFlags[k] = flag;
        }
    }
    uint32_t springCount = 0;
    if (!ReadValue(file, springCount) || !CountFits(file, springCount, 4))
        return false;
    for (uint32_t k = 0; k < springCount; ++k) {
        int32_t spring = 0;
        if (!ReadValue(file, spring))
            return false;
        springIndices.push_back(spring);
    }
    if (!ReadFlag(file, elastic) || !ReadValue(file, elasticStrength) || !ReadValue(file, elasticRatio))
        return false;
    if (version >= 70) {
        uint32_t pinCount = 0;
        if (!ReadValue(file, pinCount) || !CountFits(file, pinCount, version >= 209 ? 49 : 45))
            return false;
        // The group counter moves only once every pin of the line has been read.
        uint32_t groupCounter = Pin::nextPinGroupId;
        PinList read(true);
        for (uint32_t k = 0; k < pinCount; ++k) {
            auto pin = std::make_unique<Pin>();
            pin->patternId = uint32_t(pinContext);
            if (!pin->ReadBinary(file, version, groupCounter))
                return false;
            read.push_back(pin.release());
        }
        Pin::nextPinGroupId = groupCounter;
        pins.clear();
        pins.assign(read.begin(), read.end());
        read.clear();
        RefreshOwnedPins();
    }
    if (version >= 85) {
        if (!ReadFlag(file, label.flagA))
            return false;
        int32_t ignored = 0;
        if (version <= 225 && !ReadValue(file, ignored))
            return false;
        if (!ReadValue(file, label.gid))
            return false;
    }
    if ((version <= 211 && elasticStrength < 10000000.0f) || !elastic)
        elasticStrength = 10000000.0f;
    if (version >= 214) {
        uint32_t notchCount = 0;
        if (!ReadValue(file, notchCount) || !CountFits(file, notchCount, 4))
            return false;
        for (uint32_t k = 0; k < notchCount; ++k) {
            float parameter = 0.0f;
            if (!ReadValue(file, parameter))
                return false;
            notches.push_back({ this, parameter });
        }
    }
    if (version >= 241) {
        if (!ReadFlag(file, seamTaping))
            return false;
        if (seamTaping && !tapingFabric)
            tapingFabric = new Fabric();
    }
    if (version >= 242 && (!ReadValue(file, linkedMeasureIndex) || !ReadValue(file, linkedMeasureCheck)))
        return false;
    if (version >= 253) {
        if (!ReadValue(file, curvature) || !ReadValue(file, doubleSided))
            return false;
        if (version <= 256)
            curvature = 80;
    }
    if (version >= 258) {
        if (!ReadFlag(file, curved))
            return false;
    } else if (version == 257) {
        if (curvature != 0)
            curved = true;
    } else {
        curved = false;
    }
    if (version >= 260) {
        if (!ReadValue(file, tapingWidth))
            return false;
        if (version == 260) {
            PatternPhysicalProperty physical;
            if (!physical.Read(file, QString(), true))
                return false;
            if (tapingFabric)
                tapingFabric->physicalProperty = physical;
        } else {
            Fabric scratch;
            if (!(tapingFabric ? tapingFabric : &scratch)->ReadFromStream(file, QString(), version))
                return false;
        }
    }
    UpdateSamples();
    return true;
}

bool Line::ReadTextRecord(FILE* file, unsigned version, const PointList& points)
{
    std::string word;
    if (!ReadTextWord(file, word) || word.size() > 15)
        return false;
    int32_t startIndex = -1;
    int32_t endIndex = -1;
    std::vector<Vector2> positions;
    int32_t type = curveType;
    if (word == "LINE" || word == "STRAIGHT") {
        if (!ReadTextInt(file, startIndex) || !ReadTextInt(file, endIndex))
            return false;
        type = 0;
    } else if (word == "CURVE" || word == "QUADRATIC_CURVE") {
        Vector2 control;
        if (!ReadTextInt(file, startIndex) || !ReadTextInt(file, endIndex) || !ReadTextFloat(file, control.x)
            || !ReadTextFloat(file, control.y))
            return false;
        positions.push_back(control);
        type = 1;
    } else if (word == "CUBIC_CURVE" || word == "CUBIC_BEZIER") {
        int32_t count = 0;
        if (!ReadTextInt(file, count) || !ReadTextInt(file, startIndex) || !ReadTextInt(file, endIndex) || count < 0
            || !CountFits(file, uint64_t(count), 4))
            return false;
        for (int32_t k = 0; k < count; ++k) {
            Vector2 p;
            if (!ReadTextFloat(file, p.x) || !ReadTextFloat(file, p.y))
                return false;
            positions.push_back(p);
        }
        type = word == "CUBIC_CURVE" ? 2 : 3;
    }
    curveType = type;
    if (startIndex >= 0 || endIndex >= 0) {
        startPoint = PointAt(points, startIndex);
        endPoint = PointAt(points, endIndex);
        if (!startPoint || !endPoint)
            return false;
    }
    for (const Vector2& p : positions)
        curvePoints.push_back(new Point(p, false, CurvePointKind(type)));
    if (type >= 2)
        UpdatePointIndices(false);
    if (type != 0 && !positions.empty())
        RefreshOwnedCurvePoints();
    int32_t meshCount = 0;
    if (!ReadTextInt(file, meshCount) || meshCount < 0 || !CountFits(file, uint64_t(meshCount), 2))
        return false;
    meshPointIndices.clear();
    meshPointFlags.assign(size_t(meshCount), true);
    for (int32_t k = 0; k < meshCount; ++k) {
        int32_t index = 0;
        if (!ReadTextInt(file, index))
            return false;
        meshPointIndices.push_back(uint32_t(index));
    }
    if (version >= 35) {
        int32_t springCount = 0;
        if (!ReadTextInt(file, springCount) || springCount < 0 || !CountFits(file, uint64_t(springCount), 2))
            return false;
        for (int32_t k = 0; k < springCount; ++k) {
            int32_t spring = 0;
            if (!ReadTextInt(file, spring))
                return false;
            springIndices.push_back(spring);
        }
    }
    int32_t elasticFlag = 0;
    if (!ReadTextInt(file, elasticFlag) || !ReadTextFloat(file, elasticStrength) || !ReadTextFloat(file, elasticRatio))
        return false;
    elastic = elasticFlag != 0;
    if (!elastic || elasticStrength < 10000000.0f)
        elasticStrength = 10000000.0f;
    UpdateSamples();
    return true;
}

bool LineList::WriteBinary(FILE* file) const
{
    const int32_t count = int32_t(size());
    if (!WriteI32(file, count))
        return false;
    for (const Line* line : *this)
        if (!line || !line->WriteBinary(file))
            return false;
    return true;
}

bool LineList::ReadBinary(FILE* file, unsigned version, const PointList& points, int32_t pinContext)
{
    int32_t count = 0;
    if (version >= kFirstBinaryVersion) {
        if (!ReadI32(file, count))
            return false;
    } else if (!ReadTextLabelledInt(file, "LineCount:", count)) {
        return false;
    }
    // A line record takes at least 12 bytes (text: 6 characters).
    if (count < 0 || !CountFits(file, uint64_t(count), version >= kFirstBinaryVersion ? 12 : 6))
        return false;
    LineList read(true);
    for (int32_t i = 0; i < count; ++i) {
        auto line = std::make_unique<Line>();
        if (!line->ReadRecord(file, version, points, pinContext))
            return false;
        read.push_back(line.release());
    }
    Clear(false);
    assign(read.begin(), read.end());
    read.clear();
    return true;
}

} // namespace Tessaly
