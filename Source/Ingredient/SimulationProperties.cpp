#include "Ingredient/SimulationProperties.h"

#include "Cloth/ClothController.h"
#include "Common/SaveFile.h"
#include "Solver/DeforTessal.h"
#include "Ingredient/Library.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <omp.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace Tessaly {

namespace {

constexpr float kMinimumStepTime = 0.001f;
constexpr int32_t kMaximumStepCount = 50;
constexpr int32_t kMaximumSelfCollisionIterations = 5;
const char* const kSeparator = "|^^|";

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

void SkipBlanks(FILE* file)
{
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (!std::isspace(c)) {
            std::ungetc(c, file);
            return;
        }
    }
}

bool Expect(FILE* file, const char* text)
{
    for (const char* p = text; *p; ++p) {
        const int c = std::fgetc(file);
        if (c != static_cast<unsigned char>(*p)) {
            if (c != EOF)
                std::ungetc(c, file);
            return false;
        }
    }
    return true;
}

std::string Token(FILE* file)
{
    SkipBlanks(file);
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

template<typename T> bool Number(FILE* file, T& out)
{
    const std::string token = Token(file);
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (begin != end && *begin == '+')
        ++begin;
    T value {};
    const auto result = std::from_chars(begin, end, value);
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        return false;
    out = value;
    return true;
}

// After a record: the separator from version 5, a line feed before.
bool RecordEnd(FILE* file, int version)
{
    if (version > 4)
        return Expect(file, kSeparator);
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') { }
    return true;
}

void AppendFixed(std::string& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

} // namespace

SimulationProperties::SimulationProperties()
{
    name = QStringLiteral("Simulation Property");
    // No garment exists yet (and the Library may itself be under construction).
    threadCount = StartThreads(std::max(1, QThread::idealThreadCount() / 2));
}

SimulationProperties::SimulationProperties(const SimulationProperties& other)
    : SceneObject(other)
    , presetName(other.presetName)
    , stepTime(other.stepTime)
    , subStepCount(other.subStepCount)
    , threadCount(other.threadCount)
    , solverParameters(other.solverParameters)
{ }

SimulationProperties& SimulationProperties::operator=(const SimulationProperties& other)
{
    if (&other == this)
        return *this;
    // The settings only: the object keeps its identity, references and place in the scene.
    name = other.name;
    presetName = other.presetName;
    stepTime = other.stepTime;
    subStepCount = other.subStepCount;
    threadCount = other.threadCount;
    solverParameters = other.solverParameters;
    return *this;
}

SimulationProperties::~SimulationProperties() = default;

int32_t SimulationProperties::LimitThreadCount(int32_t requested, int32_t processors)
{
    return std::max(1, std::min(requested, std::max(1, processors)));
}

int32_t SimulationProperties::StartThreads(int32_t requested)
{
    omp_set_num_threads(LimitThreadCount(requested, QThread::idealThreadCount()));
    return omp_get_max_threads();
}

void SimulationProperties::SetThreadCount(int32_t value)
{
    threadCount = StartThreads(value);
    ClothController* cloth = TheLibrary().currentClothController;
    if (cloth && cloth->solver)
        cloth->solver->SetThreadCount(unsigned(threadCount));
}

void SimulationProperties::SetStepTime(float value)
{
    stepTime = std::max(value, kMinimumStepTime);
}

void SimulationProperties::SetStepCount(int32_t value)
{
    subStepCount = unsigned(std::clamp(value, 1, kMaximumStepCount));
}

void SimulationProperties::SetGravity(float value)
{
    solverParameters.gravity[0] = 0.0f;
    solverParameters.gravity[1] = value;
    solverParameters.gravity[2] = 0.0f;
}

void SimulationProperties::SetCGIterationCount(int32_t value)
{
    solverParameters.cgIterationCount = std::max(1, value);
}

void SimulationProperties::SetSelfCollisionIterationCount(int32_t value)
{
    solverParameters.selfCollisionIterationCount = std::clamp(value, 1, kMaximumSelfCollisionIterations);
}

void SimulationProperties::SetGroundCollision(bool value)
{
    solverParameters.groundCollision = value;
    TheLibrary().groundTriangle.collision = value;
}

void SimulationProperties::SetGroundHeight(float value)
{
    solverParameters.groundHeight = value;
    TheLibrary().groundTriangle.SetHeight(value);
}

QStringList SimulationProperties::CGFinishConditionNames()
{
    return { QStringLiteral("Iteration"), QStringLiteral("Residual") };
}

QStringList SimulationProperties::PresetNames()
{
    QStringList names;
    for (const SimulationProperties& preset : TheLibrary().simulationPresets)
        names << preset.presetName;
    return names;
}

int32_t SimulationProperties::GetPresetIndex() const
{
    return TheLibrary().FindSimulationPresetIndex(presetName);
}

void SimulationProperties::SetPresetIndex(int32_t index)
{
    TheLibrary().ApplySimulationPreset(index);
}

void SimulationProperties::ApplyProperties()
{
    stepTime = std::max(stepTime, kMinimumStepTime);
    subStepCount = std::clamp(subStepCount, 1u, unsigned(kMaximumStepCount));
    solverParameters.cgIterationCount = std::max(1, solverParameters.cgIterationCount);
    solverParameters.selfCollisionIterationCount
        = std::clamp(solverParameters.selfCollisionIterationCount, 1, kMaximumSelfCollisionIterations);
    GroundTriangle& ground = TheLibrary().groundTriangle;
    ground.collision = solverParameters.groundCollision;
    ground.SetHeight(solverParameters.groundHeight);
}

bool SimulationProperties::SavePresetFile(const QString& path) const
{
    std::string text = "Version: 5|^^|";
    AppendFixed(text, double(stepTime));
    text += ' ';
    text += std::to_string(subStepCount);
    text += kSeparator;
    // The solver block prints its own line; it goes through a memory file.
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory)
        return false;
    const int written = solverParameters.Print(memory);
    std::fclose(memory);
    std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    if (written < 0)
        return false;
    text.append(buffer, size);
    return SaveFileContents(path, QByteArray(text.data(), qsizetype(text.size())));
}

bool SimulationProperties::LoadPresetFile(const QString& path)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return false;
    FILE* in = file.get();
    int version = 0;
    SkipBlanks(in);
    if (!Expect(in, "Version:") || !Number(in, version) || !RecordEnd(in, version))
        return false;
    float step = stepTime;
    int count = int(subStepCount);
    if (Number(in, step) && Number(in, count) && RecordEnd(in, version)) {
        stepTime = step;
        subStepCount = unsigned(std::clamp(count, 1, kMaximumStepCount));
    }
    solverParameters.Scan(in, unsigned(std::max(version, 0)));
    presetName = QFileInfo(path).fileName();
    presetName.chop(4);
    ApplyProperties();
    return true;
}

} // namespace Tessaly
