#pragma once
// The command packets of the local command socket: a little-endian int32 command id, an int32 total
// length counting the 8 header bytes, and a payload laid out per id. One object per packet waits in
// the 3D view's queue for a tick to run it.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessaly {

class Kizket
{
public:
    // The bounds of a packet's total length, header included.
    static constexpr int32_t kHeaderSize = 8;
    static constexpr int32_t kMaxPacketSize = 65536;

    explicit Kizket(int32_t commandId = 0, int32_t totalLength = kHeaderSize)
        : commandId(commandId)
        , totalLength(totalLength)
    { }
    virtual ~Kizket() = default;

    // Fills the payload fields from the whole packet (header included); false when a field or a
    // string count runs past the end of the packet or a count is negative.
    virtual bool ReadPayload(const QByteArray& packet)
    {
        Q_UNUSED(packet);
        return true;
    }

    int32_t commandId = 0;
    int32_t totalLength = kHeaderSize;
};

// Path commands: open, save, load and import by path.
class FilePathKizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    QString path;
};

// Reads like a path command; no action is taken on it.
class DrapingKizket : public FilePathKizket
{
public:
    using FilePathKizket::FilePathKizket;
};

// One flag before the path: 2003 (ignored), 2336 (whole animation), 3501 (swap cutting and sewing).
class LoadMotionKizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    bool flag = false;
    QString path;
};

class SaveAnimationKizket : public LoadMotionKizket
{
public:
    using LoadMotionKizket::LoadMotionKizket;
};

class ExportDXFKizket : public LoadMotionKizket
{
public:
    using LoadMotionKizket::LoadMotionKizket;
};

class MorphAvatarKizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    float frameCount = 0.0f;
    QString path;
};

// The import options of a model: scale in percent, auto scale, axis sources and inverts.
struct KizketAxisOptions
{
    float scalePercent = 100.0f;
    bool autoScale = false;
    int32_t axisSource[3] = { 0, 1, 2 };
    bool invert[3] = { false, false, false };
};

class LoadScenesPropsKizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    KizketAxisOptions options;
    QString path;
};

class Import_Collada_OBJ_STL_Kizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    // 0 avatar, 1 scene prop, 2 morph target of the current avatar.
    int32_t target = 0;
    KizketAxisOptions options;
    float frameCount = 0.0f;
    QString path;
};

class Import_DXF_ZUR_Kizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    float scale = 0.0f;
    float thirdValue = 0.0f;
    bool swapCuttingAndSewing = false;
    // 1 DXF, 2 ZUR.
    int32_t fileType = 0;
    QString path;
};

class ImportBVHKizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    bool blendIn = false;
    // Auto scale is not part of this layout.
    KizketAxisOptions options;
    QString path;
};

class Import_MayaCache_PointCache_MddCache_Kizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    KizketAxisOptions options;
    float cacheFactorPercent = 100.0f;
    float framesPerSecond = 30.0f;
    QString path;
};

class Export_OBJ_OBJAnimation_Kizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    int32_t numbers[5] = {};
    bool flags[8] = {};
    QString path;
};

class Export_MayaCache_PointCache_MddCache_Kizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    // The whole recorded range (true) or the current play range.
    bool wholeRange = false;
    int32_t numbers[8] = {};
    bool flags[6] = {};
    QString path;
};

class SaveImageKizket : public Kizket
{
public:
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    int32_t width = 0;
    int32_t height = 0;
    int32_t cameraDistance = 0;
    int32_t cameraHeight = 0;
    float angle = 0.0f;
    bool eightDirections = false;
    QString path;
    QString baseName;
};

class AvatarSizeKizket : public Kizket
{
public:
    static constexpr int kSlotCount = 27;
    using Kizket::Kizket;
    bool ReadPayload(const QByteArray& packet) override;
    // The values in the order the value count names (2, 8 or 25 of them); empty for other counts.
    std::vector<float> Values() const;
    float frameCount = 0.0f;
    int32_t valueCount = 0;
    float slotValues[kSlotCount] = {};
};

// The packet object of a command id, with id and length filled in; null for an id no packet class
// takes.
std::unique_ptr<Kizket> CreateKizket(int32_t commandId, int32_t totalLength);

} // namespace Tessaly
