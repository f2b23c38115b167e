#include "Solver/DeforTessalProperty.h"

#include <cctype>
#include <charconv>
#include <string>

namespace Tessaly {

namespace {

// Numbers of the line are read and written in the C locale, whatever the user's locale is.
void AppendFloat(std::string& out, float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), double(value), std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

void AppendInt(std::string& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void SkipSpace(FILE* file)
{
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (!std::isspace(c)) {
            std::ungetc(c, file);
            return;
        }
    }
}

// One number token as a formatted read sees it: leading blanks skipped, then the characters that
// can belong to a number; the first other character stays in the file.
std::string ReadToken(FILE* file)
{
    SkipSpace(file);
    std::string token;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (std::isalnum(c) || c == '+' || c == '-' || c == '.') {
            token.push_back(char(c));
        } else {
            std::ungetc(c, file);
            break;
        }
    }
    return token;
}

bool ParseFloat(const std::string& token, float& out)
{
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (begin != end && *begin == '+')
        ++begin;
    float value = 0.f;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || begin == end)
        return false;
    out = value;
    return true;
}

bool ParseInt(const std::string& token, int& out)
{
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (begin != end && *begin == '+')
        ++begin;
    int value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || begin == end)
        return false;
    out = value;
    return true;
}

class LineReader
{
public:
    explicit LineReader(FILE* file)
        : file(file)
    { }

    void Float(float& field)
    {
        if (ok)
            ok = ParseFloat(ReadToken(file), field);
    }
    void Int(int& field)
    {
        if (ok)
            ok = ParseInt(ReadToken(file), field);
    }
    void Flag(bool& field)
    {
        int value = field ? 1 : 0;
        Int(value);
        if (ok)
            field = value != 0;
    }

    bool ok = true;

private:
    FILE* file;
};

} // namespace

DeforTessalProperty::DeforTessalProperty()
{
    wind.SetDefaults();
    SetDefaults();
}

DeforTessalProperty::DeforTessalProperty(const DeforTessalProperty& other)
{
    CopyFrom(other);
}

DeforTessalProperty& DeforTessalProperty::operator=(const DeforTessalProperty& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void DeforTessalProperty::SetDefaults()
{
    timeStep = 1.f / 30.f;
    reservedStiffness = 500000.f;
    airDamping = 1.f;
    reservedValues[0] = 0.f;
    reservedValues[1] = 500.f;
    reservedValues[2] = 0.f;
    reservedValues[3] = 300.f;
    gravity[0] = 0.f;
    gravity[1] = -9800.f;
    gravity[2] = 0.f;
    cgIterationCount = 50;
    selfCollisionIterationCount = 1;
    cgFinishCondition = 0;
    cgResidual = 0.0001f;
    proximityVertexTriangle = true;
    proximityEdgeEdge = true;
    intersectionResolution = true;
    intersectionPass = false;
    selfCollisionTriangleVertex = true;
    selfCollisionEdgeEdge = true;
    avatarTriangleVertex = true;
    avatarVertexTriangle = false;
    avoidanceStiffness = 0.001f;
    layerBasedCollision = true;
    groundCollision = true;
    groundHeight = 0.f;
}

void DeforTessalProperty::CopyFrom(const DeforTessalProperty& other)
{
    timeStep = other.timeStep;
    reservedStiffness = other.reservedStiffness;
    airDamping = other.airDamping;
    for (int k = 0; k < 4; ++k)
        reservedValues[k] = other.reservedValues[k];
    for (int k = 0; k < 3; ++k)
        gravity[k] = other.gravity[k];
    cgIterationCount = other.cgIterationCount;
    selfCollisionIterationCount = other.selfCollisionIterationCount;
    cgFinishCondition = other.cgFinishCondition;
    cgResidual = other.cgResidual;
    proximityVertexTriangle = other.proximityVertexTriangle;
    proximityEdgeEdge = other.proximityEdgeEdge;
    intersectionResolution = other.intersectionResolution;
    intersectionPass = other.intersectionPass;
    selfCollisionTriangleVertex = other.selfCollisionTriangleVertex;
    selfCollisionEdgeEdge = other.selfCollisionEdgeEdge;
    avatarTriangleVertex = other.avatarTriangleVertex;
    avatarVertexTriangle = other.avatarVertexTriangle;
    avoidanceStiffness = other.avoidanceStiffness;
    layerBasedCollision = other.layerBasedCollision;
    wind = other.wind;
    groundCollision = other.groundCollision;
    groundHeight = other.groundHeight;
}

int DeforTessalProperty::Print(FILE* file) const
{
    std::string line;
    auto f = [&line](float value) {
        AppendFloat(line, value);
        line.push_back(' ');
    };
    auto i = [&line](int value) {
        AppendInt(line, value);
        line.push_back(' ');
    };
    f(timeStep);
    f(reservedStiffness);
    f(airDamping);
    for (float value : reservedValues)
        f(value);
    for (float value : gravity)
        f(value);
    i(cgIterationCount);
    i(selfCollisionIterationCount);
    i(cgFinishCondition);
    f(cgResidual);
    for (bool flag : { proximityVertexTriangle, proximityEdgeEdge, intersectionResolution, intersectionPass,
                       selfCollisionTriangleVertex, selfCollisionEdgeEdge, avatarTriangleVertex, avatarVertexTriangle,
                       layerBasedCollision, groundCollision })
        i(flag ? 1 : 0);
    f(groundHeight);
    AppendFloat(line, avoidanceStiffness);
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size())
        return -1;
    return int(line.size());
}

bool DeforTessalProperty::Scan(FILE* file, unsigned version)
{
    DeforTessalProperty read(*this);
    LineReader in(file);
    in.Float(read.timeStep);
    in.Float(read.reservedStiffness);
    in.Float(read.airDamping);
    for (float& value : read.reservedValues)
        in.Float(value);
    for (float& value : read.gravity)
        in.Float(value);
    in.Int(read.cgIterationCount);
    in.Int(read.selfCollisionIterationCount);
    in.Int(read.cgFinishCondition);
    in.Float(read.cgResidual);
    in.Flag(read.proximityVertexTriangle);
    in.Flag(read.proximityEdgeEdge);
    in.Flag(read.intersectionResolution);
    in.Flag(read.intersectionPass);
    in.Flag(read.selfCollisionTriangleVertex);
    in.Flag(read.selfCollisionEdgeEdge);
    in.Flag(read.avatarTriangleVertex);
    if (version >= 2)
        in.Flag(read.avatarVertexTriangle);
    else
        read.avatarVertexTriangle = false;
    in.Flag(read.layerBasedCollision);
    if (version < 3) {
        read.groundCollision = true;
        read.groundHeight = 0.f;
    } else {
        in.Flag(read.groundCollision);
        in.Float(read.groundHeight);
        if (version >= 4)
            in.Float(read.avoidanceStiffness);
    }
    if (!in.ok)
        return false;
    // The line ends with a line break; a formatted read consumes the blanks that follow.
    SkipSpace(file);
    CopyFrom(read);
    return true;
}

} // namespace Tessaly
