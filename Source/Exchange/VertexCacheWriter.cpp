#include "Exchange/VertexCacheWriter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace Tessaly {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VertexCacheWriter", text);
}

void putTag(QByteArray& out, const char* tag)
{
    out.append(tag, 4);
}

void putBig32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void putLittle32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Frame k's points, checked against the count of frame 0.
bool framePoints(const CacheFrameSource& frames, int k, std::size_t& count, std::vector<float>& points,
                 QString& message)
{
    points.clear();
    if (!frames(k, points) || points.size() % 3 != 0) {
        message = tr("The animation frame could not be read. The vertex cache was not written.");
        return false;
    }
    if (k == 0)
        count = points.size() / 3;
    else if (points.size() / 3 != count) {
        message = tr("The recorded animation does not match the garment's vertices. Record the animation again "
                     "before exporting the vertex cache.");
        return false;
    }
    return true;
}

} // namespace

int MayaTicksPerFrame(float fps)
{
    if (!(fps > 0.0f))
        return 0;
    return int(std::floor(6000.0 / double(fps) + 0.5));
}

int MayaTicks(float time, float fps, float timeScale)
{
    const float frame = std::floor(fps * time * timeScale + 0.5f);
    return int(frame * float(MayaTicksPerFrame(fps)));
}

QString MayaChannelName(const QString& shapeName)
{
    static const QRegularExpression other(QStringLiteral("([^0-9a-zA-Z])"));
    QString name = shapeName + QStringLiteral("Shape");
    return name.remove(other);
}

QByteArray MayaCacheDescription(const CacheRange& range, const QStringList& channelNames)
{
    const int start = range.times.empty() ? 0 : MayaTicks(range.times.front(), range.fps, range.timeScale);
    const int end = range.times.empty() ? 0 : MayaTicks(range.times.back(), range.fps, range.timeScale);
    const int perFrame = MayaTicksPerFrame(range.fps);
    QByteArray out = "<?xml version=\"1.0\"?>\n<Autodesk_Cache_File>\n";
    out += "  <cacheType Type=\"OneFile\" Format=\"mcc\"/>\n";
    out += "  <time Range=\"" + QByteArray::number(start) + "-" + QByteArray::number(end) + "\"/>\n";
    out += "  <cacheTimePerFrame TimePerFrame=\"" + QByteArray::number(perFrame) + "\"/>\n";
    out += "  <cacheVersion Version=\"2.0\"/>\n";
    out += "  <extra>Kizline Inc.</extra>\n  <extra>Tessaly</extra>\n";
    for (int c = 0; c < channelNames.size(); ++c)
        out += "  <Channels>\n    <channel" + QByteArray::number(c) + " ChannelName=\""
               + channelNames[c].toHtmlEscaped().toUtf8()
               + "\" ChannelType=\"FloatVectorArray\" ChannelInterpretation=\"positions\" SamplingType=\"Regular\" "
                 "SamplingRate=\""
               + QByteArray::number(perFrame) + "\" StartTime=\"" + QByteArray::number(start) + "\" EndTime=\""
               + QByteArray::number(end) + "\"/>\n  </Channels>\n";
    out += "</Autodesk_Cache_File>\n";
    return out;
}

bool BuildMayaCacheData(const CacheRange& range, const QString& channelName, const CacheFrameSource& frames,
                        QByteArray& out, QString& message)
{
    out.clear();
    if (range.times.empty())
        return false;
    const int start = MayaTicks(range.times.front(), range.fps, range.timeScale);
    const int end = MayaTicks(range.times.back(), range.fps, range.timeScale);
    putTag(out, "FOR4");
    putBig32(out, 40);
    putTag(out, "CACH");
    putTag(out, "VRSN");
    putBig32(out, 4);
    out.append("0.1\0", 4);
    putTag(out, "STIM");
    putBig32(out, 4);
    putBig32(out, uint32_t(start));
    putTag(out, "ETIM");
    putBig32(out, 4);
    putBig32(out, uint32_t(end));

    const QByteArray name = channelName.toLatin1();
    const uint32_t nameLength = uint32_t(name.size()) + 1;
    const uint32_t padded = (nameLength + 3) / 4 * 4;
    std::size_t count = 0;
    std::vector<float> points;
    for (std::size_t k = 0; k < range.times.size(); ++k) {
        if (!framePoints(frames, int(k), count, points, message))
            return false;
        const uint32_t n = uint32_t(count);
        putTag(out, "FOR4");
        putBig32(out, 44 + padded + 12 * n);
        putTag(out, "MYCH");
        putTag(out, "TIME");
        putBig32(out, 4);
        putBig32(out, uint32_t(MayaTicks(range.times[k], range.fps, range.timeScale)));
        putTag(out, "CHNM");
        putBig32(out, nameLength);
        out += name;
        out.append(QByteArray(qsizetype(padded - nameLength + 1), '\0'));
        putTag(out, "SIZE");
        putBig32(out, 4);
        putBig32(out, n);
        putTag(out, "FVCA");
        putBig32(out, 12 * n);
        for (const float value : points)
            putBig32(out, floatBits(value));
    }
    return true;
}

bool BuildPointCache(const CacheRange& range, const CacheFrameSource& frames, QByteArray& out, QString& message)
{
    out.clear();
    if (range.times.empty())
        return false;
    std::size_t count = 0;
    std::vector<float> points;
    QByteArray samples;
    for (std::size_t k = 0; k < range.times.size(); ++k) {
        if (!framePoints(frames, int(k), count, points, message))
            return false;
        for (const float value : points)
            putLittle32(samples, floatBits(value));
    }
    out.append("POINTCACHE2\0", 12);
    putLittle32(out, 1);
    putLittle32(out, uint32_t(count));
    putLittle32(out, floatBits(std::floor(range.fps * range.times.front() + 0.5f)));
    putLittle32(out, floatBits(1.0f));
    putLittle32(out, uint32_t(range.times.size()));
    out += samples;
    return true;
}

bool BuildMddCache(const CacheRange& range, bool restFrame, const CacheFrameSource& frames, QByteArray& out,
                   QString& message)
{
    out.clear();
    if (range.times.empty())
        return false;
    std::size_t count = 0;
    std::vector<float> points;
    QByteArray blocks;
    for (std::size_t k = 0; k < range.times.size(); ++k) {
        if (!framePoints(frames, int(k), count, points, message))
            return false;
        QByteArray block;
        for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
            putBig32(block, floatBits(points[i]));
            putBig32(block, floatBits(points[i + 1]));
            putBig32(block, floatBits(-points[i + 2]));
        }
        if (k == 0 && restFrame)
            blocks += block;
        blocks += block;
    }
    putBig32(out, uint32_t(range.times.size()));
    putBig32(out, uint32_t(count));
    for (const float time : range.times)
        putBig32(out, floatBits(time * range.timeScale));
    out += blocks;
    return true;
}

} // namespace Tessaly
