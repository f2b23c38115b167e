#include "Ingredient/VertexCacheImport.h"

#include "Common/BinaryFile.h"
#include "Common/FileInfoRecord.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Ingredient/Animation.h"
#include "Ingredient/Library.h"
#include "Solver/InteractiveMesh.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Tessaly {

void DeformableBodyAnimation::SetKeys(InteractiveMesh* mesh, std::vector<std::vector<Vector3>> frames,
                                      std::vector<float> times)
{
    keyTarget = mesh;
    const size_t count = std::min(frames.size(), times.size());
    frames.resize(count);
    times.resize(count);
    keyFrames = std::move(frames);
    keyTimes = std::move(times);
}

void DeformableBodyAnimation::ApplyKeys(float localTime)
{
    if (!keyTarget || keyFrames.empty())
        return;
    size_t key = 0;
    while (key + 1 < keyTimes.size() && keyTimes[key + 1] <= localTime)
        ++key;
    const std::vector<Vector3>& frame = keyFrames[key];
    const uint32_t count = std::min<uint32_t>(keyTarget->GetVertexCount(), uint32_t(frame.size()));
    for (uint32_t i = 0; i < count; ++i)
        keyTarget->SetVertex(i, frame[i]);
}

namespace {

// Maya caches count time in ticks.
constexpr int kTicksPerSecond = 6000;
constexpr float kDefaultSecondsPerFrame = 0.03333333f;

void progress(const char* text, int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgressText(QObject::tr(text), std::min(percent, 100));
}

Vector3 mapPoint(const float source[3], const ModelParameter& p)
{
    float out[3];
    for (int c = 0; c < 3; ++c) {
        const int axis = p.sourceAxis[c] >= 0 && p.sourceAxis[c] <= 2 ? p.sourceAxis[c] : c;
        out[c] = (p.negate[c] ? -source[axis] : source[axis]) * p.scale;
    }
    return Vector3 { out[0], out[1], out[2] };
}

uint32_t swapped(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

bool readBigI32(FILE* file, int32_t& value)
{
    uint32_t raw = 0;
    if (!ReadExactly(file, &raw, 4))
        return false;
    raw = swapped(raw);
    std::memcpy(&value, &raw, 4);
    return true;
}

bool readBigF32(FILE* file, float& value)
{
    uint32_t raw = 0;
    if (!ReadExactly(file, &raw, 4))
        return false;
    raw = swapped(raw);
    std::memcpy(&value, &raw, 4);
    return true;
}

// One frame of points, read little- or big-endian; false when the file ends inside it.
bool readFrame(FILE* file, uint32_t pointCount, bool bigEndian, const ModelParameter& p, bool negateZ,
               std::vector<Vector3>& out)
{
    if (!CountFits(file, pointCount, 12))
        return false;
    out.resize(pointCount);
    for (uint32_t i = 0; i < pointCount; ++i) {
        float xyz[3];
        for (float& v : xyz)
            if (bigEndian ? !readBigF32(file, v) : !ReadF32(file, v))
                return false;
        out[i] = mapPoint(xyz, p);
        if (negateZ)
            out[i].z = -out[i].z;
    }
    return true;
}

struct FileCloser
{
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// Opens a cache's data file; a file that cannot be opened is reported and ends the import's progress.
FileHandle openBinary(const QString& path)
{
    FileHandle file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file) {
        ShowMessageBox(QObject::tr("Failed to load file."));
        progress("Complete", 100);
    }
    return file;
}

// Steps 1 to 3 of every import once its data file was read.
void finishImport(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                  VertexCacheFrames& cache, const char* stepText)
{
    Library& library = TheLibrary();
    if (target->GetVertexCount() == cache.pointCount && !cache.frames.empty()) {
        auto* animation = new DeformableBodyAnimation();
        animation->isRecordedGarment = false;
        animation->name = QFileInfo(path).fileName();
        animation->SetKeys(target, std::move(cache.frames), std::move(cache.times));
        AnimationController& controller = library.animationController;
        controller.instances.push_back(AnimationInstance { animation, 0.0f });
        controller.currentTime = controller.startTime;
        progress(stepText, 95);
    } else {
        ShowMessageBox(QObject::tr("Failed to load file. Difference in vertex count. Please check if the vertex "
                                   "counts of Object and Vertex Cache are same."));
    }
    library.currentFiles[CurrentAnimationFile].SetFilePath(path);
    library.lastCacheImport.shapeName = QStringLiteral("PLZ");
    library.lastCacheImport.parameters = parameters;
}

// Start and end ticks from "a-b", "-a-b" or "-a--b"; false for an invalid range. negative tells
// that the question about shifting must be asked, shifted the range it would give.
bool parseRange(const QString& text, int& start, int& end, bool& negative, int& shiftedEnd)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    bool okA = false;
    bool okB = false;
    negative = false;
    if (parts.size() == 2) {
        start = parts[0].toInt(&okA);
        end = parts[1].toInt(&okB);
        return okA || okB;
    }
    if (parts.size() == 3 && parts[0].isEmpty()) {
        const int a = parts[1].toInt(&okA);
        const int b = parts[2].toInt(&okB);
        start = -a;
        end = b;
        negative = true;
        shiftedEnd = b + a;
        return okA && okB;
    }
    if (parts.size() == 4 && parts[0].isEmpty() && parts[2].isEmpty()) {
        const int a = parts[1].toInt(&okA);
        const int b = parts[3].toInt(&okB);
        start = -a;
        end = -b;
        negative = true;
        shiftedEnd = a - b;
        return okA && okB && b < a;
    }
    return false;
}

bool expectTag(FILE* file, const char* tag)
{
    char read[4];
    return ReadExactly(file, read, 4) && std::memcmp(read, tag, 4) == 0;
}

bool skipPadded(FILE* file, int32_t size)
{
    if (size < 0)
        return false;
    const long padded = (long(size) + 3) / 4 * 4;
    return CountFits(file, uint64_t(padded), 1) && std::fseek(file, padded, SEEK_CUR) == 0;
}

} // namespace

void ImportMayaCache(const QString& dataPath, InteractiveMesh* target, const ModelParameter& parameters,
                     float timeScale)
{
    if (!target)
        return;
    progress("Import Maya Cache", 5);
    const QString invalid = QObject::tr("Failed to load XML file. The input data is invalid.");
    QDomDocument description;
    {
        QFile file(ChangeFileExtension(dataPath, QStringLiteral("xml")));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            ShowMessageBox(QObject::tr("XML file not found. Animation data could not be loaded properly."));
        if (!file.isOpen() || !description.setContent(&file, true)) {
            ShowMessageBox(invalid);
            return;
        }
    }
    int startTick = 0;
    int endTick = 0;
    int ticksPerFrame = 0;
    bool haveRange = false;
    const QDomElement root = description.documentElement();
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("time")) {
            bool negative = false;
            int shiftedEnd = 0;
            if (!parseRange(child.attribute(QStringLiteral("Range")), startTick, endTick, negative, shiftedEnd)) {
                ShowMessageBox(invalid);
                return;
            }
            if (negative) {
                const int answer = ShowTypedMessageBox(
                    QObject::tr("Start or end time includes negative value.\nWe only provides non-negative value for "
                                "those time values.\nSo if you want to shift the values to non-negatives, press YES "
                                "button.\nIf not, press NO button and the import process will be aborted."),
                    3);
                if (answer != 0)
                    return;
                startTick = 0;
                endTick = shiftedEnd;
            }
            haveRange = true;
        } else if (child.tagName() == QLatin1String("cacheTimePerFrame")) {
            bool ok = false;
            ticksPerFrame = child.attribute(QStringLiteral("TimePerFrame")).toInt(&ok);
            if (!ok) {
                ShowMessageBox(invalid);
                return;
            }
        }
    }
    // Without a range or a positive frame length there is nothing to play.
    const double framesPerSecond = ticksPerFrame > 0 ? std::floor(double(kTicksPerSecond) / ticksPerFrame + 0.5) : 0.0;
    if (!haveRange || ticksPerFrame <= 0 || framesPerSecond <= 0.0 || endTick < startTick) {
        ShowMessageBox(invalid);
        return;
    }
    const int startFrame = startTick / ticksPerFrame;
    const int endFrame = endTick / ticksPerFrame;
    const double secondsPerFrame = 1.0 / framesPerSecond;

    FileHandle file = openBinary(dataPath);
    if (!file)
        return;
    int32_t size = 0;
    int32_t ignored = 0;
    FILE* f = file.get();
    const bool header = expectTag(f, "FOR4") && readBigI32(f, size) && expectTag(f, "CACH") && expectTag(f, "VRSN")
        && readBigI32(f, size) && skipPadded(f, size) && expectTag(f, "STIM") && readBigI32(f, size)
        && readBigI32(f, ignored) && expectTag(f, "ETIM") && readBigI32(f, size) && readBigI32(f, ignored);
    if (startFrame == endFrame)
        ShowMessageBox(QObject::tr("Failed to load cache data. The start and end times are the same."));
    VertexCacheFrames cache;
    int shift = 0;
    // The frames stop at the end of the file, whatever the description promised.
    for (int frame = startFrame; header && frame <= endFrame; ++frame) {
        int32_t tick = 0;
        int32_t count = 0;
        if (!(expectTag(f, "FOR4") && readBigI32(f, size) && expectTag(f, "MYCH") && expectTag(f, "TIME")
              && readBigI32(f, size) && readBigI32(f, tick) && expectTag(f, "CHNM") && readBigI32(f, size)
              && skipPadded(f, size) && expectTag(f, "SIZE") && readBigI32(f, size) && readBigI32(f, count)
              && count >= 0 && expectTag(f, "FVCA") && readBigI32(f, size)))
            break;
        if (frame == startFrame && tick < 0)
            shift = -tick;
        std::vector<Vector3> points;
        if (!readFrame(f, uint32_t(count), true, parameters, false, points))
            break;
        cache.pointCount = uint32_t(count);
        cache.frames.push_back(std::move(points));
        cache.times.push_back(float(double(tick + shift) / ticksPerFrame * secondsPerFrame * timeScale));
        if (endFrame > startFrame)
            progress("Import Maya Cache", 15 + 75 * (frame - startFrame) / (endFrame - startFrame));
    }
    file.reset();
    TheLibrary().lastCacheImport.timeScale = timeScale;
    finishImport(dataPath, target, parameters, cache, "Import Maya Cache");
    progress("Complete", 100);
}

void ImportPointCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                      float framesPerSecond)
{
    if (!target)
        return;
    progress("Import Point Cache", 5);
    FileHandle file = openBinary(path);
    if (!file)
        return;
    FILE* f = file.get();
    char signature[12];
    int32_t version = 0;
    int32_t pointCount = 0;
    float startFrame = 0.0f;
    float sampleRate = 0.0f;
    int32_t sampleCount = 0;
    VertexCacheFrames cache;
    const bool header = ReadExactly(f, signature, 12) && ReadI32(f, version) && ReadI32(f, pointCount)
        && ReadF32(f, startFrame) && ReadF32(f, sampleRate) && ReadI32(f, sampleCount) && pointCount >= 0;
    const float secondsPerFrame = framesPerSecond < 1e-5f ? kDefaultSecondsPerFrame : 1.0f / framesPerSecond;
    if (header) {
        cache.pointCount = uint32_t(pointCount);
        const float start = startFrame * secondsPerFrame;
        const float step = sampleRate * secondsPerFrame;
        // A cache shorter than its sample count keeps the samples read whole.
        for (int32_t i = 0; i < sampleCount; ++i) {
            std::vector<Vector3> points;
            if (!readFrame(f, uint32_t(pointCount), false, parameters, false, points))
                break;
            cache.frames.push_back(std::move(points));
            cache.times.push_back(start + float(i) * step);
            progress("Import Point Cache", 5 + 85 * i / std::max(sampleCount, 1));
        }
    }
    file.reset();
    TheLibrary().lastCacheImport.framesPerSecond = framesPerSecond;
    finishImport(path, target, parameters, cache, "Import Point Cache");
    progress("Complete", 100);
}

void ImportMddCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters, float timeScale,
                    bool restFrame)
{
    if (!target)
        return;
    progress("Import MDD Cache", 5);
    FileHandle file = openBinary(path);
    if (!file)
        return;
    FILE* f = file.get();
    int32_t frameCount = 0;
    int32_t pointCount = 0;
    VertexCacheFrames cache;
    if (readBigI32(f, frameCount) && readBigI32(f, pointCount) && frameCount >= 0 && pointCount >= 0
        && CountFits(f, uint64_t(frameCount), 4)) {
        cache.pointCount = uint32_t(pointCount);
        for (int32_t i = 0; i < frameCount; ++i) {
            float time = 0.0f;
            if (!readBigF32(f, time))
                break;
            cache.times.push_back(time * timeScale);
            progress("Import MDD Cache", 5 + 35 * i / std::max(frameCount, 1));
        }
        const int32_t toRead = frameCount + (restFrame ? 1 : 0);
        bool complete = true;
        for (int32_t i = 0; i < toRead; ++i) {
            std::vector<Vector3> points;
            if (!readFrame(f, uint32_t(pointCount), true, parameters, true, points)) {
                complete = false;
                break;
            }
            cache.frames.push_back(std::move(points));
            progress("Import MDD Cache", 40 + 50 * i / std::max(frameCount, 1));
        }
        if (restFrame && complete && !cache.frames.empty())
            cache.frames.erase(cache.frames.begin());
    }
    file.reset();
    TheLibrary().lastCacheImport.timeScale = timeScale;
    // A short file plays as many keys as it has both times and frames for.
    finishImport(path, target, parameters, cache, "Import MDD Cache");
    progress("Complete", 100);
}

} // namespace Tessaly
