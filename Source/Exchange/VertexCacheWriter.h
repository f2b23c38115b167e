#pragma once
// The byte layouts of the three vertex caches a recorded garment animation is exported as: the
// Maya geometry cache (XML description and one-file IFF data, big-endian), POINTCACHE2
// (little-endian) and MDD (big-endian). Every frame carries the same points; the count in the
// headers is the one the first frame's walk produced, and a frame that gives another count stops
// the export with a message instead of writing a cache that lies about its size.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace Tessaly {

// Gives the points (x, y, z each, already mapped for the export) of the k-th frame of the range;
// false when the frame cannot be had.
using CacheFrameSource = std::function<bool(int k, std::vector<float>& points)>;

struct CacheRange
{
    // Seconds of the exported frames, first to last.
    std::vector<float> times;
    float fps = 30.0f;
    float timeScale = 1.0f;
};

// Ticks per frame at 6000 ticks a second.
int MayaTicksPerFrame(float fps);
int MayaTicks(float time, float fps, float timeScale);
// The shape name with "Shape" appended and everything but ASCII letters and digits removed.
QString MayaChannelName(const QString& shapeName);

QByteArray MayaCacheDescription(const CacheRange& range, const QStringList& channelNames);

// Each builds the whole file; false with message set when a frame fails or changes its count.
bool BuildMayaCacheData(const CacheRange& range, const QString& channelName, const CacheFrameSource& frames,
                        QByteArray& out, QString& message);
bool BuildPointCache(const CacheRange& range, const CacheFrameSource& frames, QByteArray& out, QString& message);
bool BuildMddCache(const CacheRange& range, bool restFrame, const CacheFrameSource& frames, QByteArray& out,
                   QString& message);

} // namespace Tessaly
