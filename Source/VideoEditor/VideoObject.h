#pragma once
// One recorded piece of video: the 3D camera of every frame with its time, the preview images
// rendered from them, and the AVI writer. Frames are rendered only after the recording.

#include "Common/Matrix.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace Tessaly {

class MainFrameBase;

// Frames per second of a recording and of the files it writes.
inline constexpr int kVideoFrameRate = 30;

class VideoObject
{
public:
    VideoObject();
    VideoObject(const QString& videoPath, const QRect& rect);
    VideoObject(const QString& videoPath, float duration, const QRect& rect, bool clockwise);
    // A split part: the path and rectangle of the other, nothing else.
    explicit VideoObject(const VideoObject* other);
    ~VideoObject();
    VideoObject(const VideoObject&) = delete;
    VideoObject& operator=(const VideoObject&) = delete;

    void Reset();
    // One capture tick; returns the real time accumulated.
    float CaptureFrame(float step, MainFrameBase* window, bool turntable, float elapsed);
    void CaptureTurntableFrame(MainFrameBase* window, float angle, float time);
    static Matrix4 GetCameraMatrix(MainFrameBase* window);
    bool MakePreviewImages(MainFrameBase* window);
    // False (with a message) when the writer cannot be opened or a frame cannot be written; the
    // file at path is then left as it was.
    bool SaveAvi(MainFrameBase* window, const QString& path);

    std::vector<Matrix4> GetCameraMatrices() const { return cameraMatrices; }
    std::vector<float> GetFrameTimes() const { return frameTimes; }
    std::vector<QString> GetImageFiles() const { return imageFiles; }
    float GetEndTime() const { return frameTimes.empty() ? 0.0f : frameTimes.back(); }
    int FindFrame(float time) const;
    QImage GetImageAt(float time) const;

    bool imagesInFallbackFolder = false;
    bool recording = false;
    float videoTime = 0.0f;
    float lastCapturedTime = -1.0f;
    float realTime = 0.0f;
    bool clockwise = true;
    float duration = 0.0f;
    QString videoPath;
    QString imageFolder;
    QRect rect;
    std::vector<Matrix4> cameraMatrices;
    std::vector<float> frameTimes;
    std::vector<QString> imageFiles;
    bool selected = false;
    // The preview images, shared by the recording and the parts split from it: the folder (or,
    // in the fallback folder, the files) goes when the last of them is destroyed.
    struct ImageStore;
    std::shared_ptr<ImageStore> imageStore;
};

} // namespace Tessaly
