#include "VideoEditor/VideoObject.h"

#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/TempFolder.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "VideoEditor/CaptureHost.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace Tessaly {

struct VideoObject::ImageStore
{
    QString folder;
    bool fallback = false;
    std::vector<QString> files;
    ~ImageStore()
    {
        if (fallback) {
            for (const QString& file : files)
                QFile::remove(file);
        } else if (!folder.isEmpty()) {
            QDir(folder).removeRecursively();
        }
    }
};

namespace {

constexpr float kFrameTolerance = 1e-5f;

QString Tr(const char* text)
{
    return QCoreApplication::translate("VideoObject", text);
}

CaptureHost* HostOf(MainFrameBase* window)
{
    return dynamic_cast<CaptureHost*>(window);
}

QImage RenderFrame(MainFrameBase* window, View3DBase* view, const Matrix4& camera, QSize size = QSize())
{
    view->camera.localMatrix = camera;
    CaptureHost* host = HostOf(window);
    if (!size.isValid())
        size = QSize(view->GetWidth(), view->GetHeight());
    return host ? host->RenderTiled3DImage(size.width(), size.height(), false, true) : QImage();
}

void ShowProgress(const QString& text, int percent)
{
    if (g_progressManager && g_progressManager->IsShown())
        g_progressManager->SetProgressText(text, percent);
}

} // namespace

VideoObject::VideoObject()
{
    Reset();
}

VideoObject::VideoObject(const QString& path, const QRect& area)
{
    Reset();
    videoPath = path;
    rect = area;
}

VideoObject::VideoObject(const QString& path, float seconds, const QRect& area, bool turnClockwise)
{
    Reset();
    videoPath = path;
    duration = seconds;
    rect = area;
    clockwise = turnClockwise;
}

VideoObject::VideoObject(const VideoObject* other)
{
    Reset();
    if (other) {
        videoPath = other->videoPath;
        rect = other->rect;
        imageStore = other->imageStore;
    }
}

VideoObject::~VideoObject() = default;

void VideoObject::Reset()
{
    videoTime = 0.0f;
    duration = 0.0f;
    recording = false;
    selected = false;
    clockwise = true;
    rect = QRect(QPoint(0, 0), QPoint(-1, -1));
    cameraMatrices.clear();
    frameTimes.clear();
    imageFiles.clear();
    imagesInFallbackFolder = false;
    imageFolder.clear();
    realTime = 0.0f;
    lastCapturedTime = -1.0f;
}

Matrix4 VideoObject::GetCameraMatrix(MainFrameBase* window)
{
    View3DBase* view = window ? window->Get3DView() : nullptr;
    return view ? view->camera.localMatrix : Matrix4::Identity();
}

float VideoObject::CaptureFrame(float step, MainFrameBase* window, bool turntable, float elapsed)
{
    if (std::fabs(lastCapturedTime - videoTime) > kFrameTolerance) {
        if (turntable) {
            const float angle = duration > 0.0f ? 360.0f / (duration * 30.0f) : 0.0f;
            CaptureTurntableFrame(window, clockwise ? -angle : angle, videoTime);
        } else {
            cameraMatrices.push_back(GetCameraMatrix(window));
            frameTimes.push_back(videoTime);
            lastCapturedTime = videoTime;
        }
    }
    realTime += elapsed;
    if (videoTime + step <= realTime)
        videoTime += step;
    return realTime;
}

void VideoObject::CaptureTurntableFrame(MainFrameBase* window, float angle, float time)
{
    View3DBase* view = window ? window->Get3DView() : nullptr;
    if (view)
        view->Repaint(false);
    cameraMatrices.push_back(GetCameraMatrix(window));
    frameTimes.push_back(time);
    lastCapturedTime = time;
    if (view)
        view->camera.RotateAround(angle * 3.1415927f / 180.0f, { 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f });
}

bool VideoObject::MakePreviewImages(MainFrameBase* window)
{
    View3DBase* view = window ? window->Get3DView() : nullptr;
    if (window)
        window->SetIconPanelState(false);
    if (!view || frameTimes.empty() || cameraMatrices.empty() || rect.width() <= 3 || rect.height() <= 3) {
        if (window)
            window->SetIconPanelState(true);
        return false;
    }
    auto store = std::make_shared<ImageStore>();
    if (!GetWritableTempFolder(store->folder)) {
        store->folder = GetProcessTempFolder();
        store->fallback = true;
    }
    imageFolder = store->folder;
    imagesInFallbackFolder = store->fallback;
    imageStore = store;
    imageFiles.clear();
    const size_t n = std::min(frameTimes.size(), cameraMatrices.size());
    for (size_t i = 0; i < n; ++i) {
        const QString file = imageFolder + QString::number(frameTimes[i], 'g', 6) + QStringLiteral(".png");
        const QImage frame = RenderFrame(window, view, cameraMatrices[i]);
        frame.scaled(800, 600, Qt::KeepAspectRatio, Qt::FastTransformation).save(file, "PNG");
        imageFiles.push_back(file);
        store->files.push_back(file);
        ShowProgress(Tr("Making the preview video..."), int(i * 100 / n));
    }
    window->SetIconPanelState(true);
    return true;
}

bool VideoObject::SaveAvi(MainFrameBase* window, const QString& path)
{
    View3DBase* view = window ? window->Get3DView() : nullptr;
    if (!view || path.isEmpty())
        return false;
    // 4:2:0 pictures have even sides: the writer would scale an odd frame down to the even size,
    // so the frames are rendered at that size to begin with.
    const cv::Size size(view->GetWidth() & ~1, view->GetHeight() & ~1);
    // The clip is written beside the target and renamed over it only once it is complete.
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName()
                             + QStringLiteral(".XXXXXX.avi"));
    temporary.setAutoRemove(true);
    if (!temporary.open()) {
        ShowMessageBox(Tr("Failed to save the Video file - Codec Error."));
        return false;
    }
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    cv::VideoWriter writer;
    bool opened = false;
    try {
        opened = size.width > 0 && size.height > 0
            && writer.open(QFile::encodeName(temporaryPath).toStdString(), cv::CAP_FFMPEG,
                           cv::VideoWriter::fourcc('I', 'Y', 'U', 'V'), 30.0, size, true);
    } catch (const cv::Exception&) {
        opened = false;
    }
    if (!opened) {
        ShowMessageBox(Tr("Failed to save the Video file - Codec Error."));
        return false;
    }
    bool written = true;
    const size_t n = std::min(frameTimes.size(), cameraMatrices.size());
    for (size_t i = 0; i < n && written; ++i) {
        QImage frame = RenderFrame(window, view, cameraMatrices[i], QSize(size.width, size.height));
        if (frame.isNull())
            continue;
        frame = frame.convertToFormat(QImage::Format_RGB32);
        if (frame.size() != QSize(size.width, size.height))
            frame = frame.scaled(size.width, size.height);
        try {
            const cv::Mat bgra(frame.height(), frame.width(), CV_8UC4, frame.bits(), size_t(frame.bytesPerLine()));
            cv::Mat bgr;
            cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
            writer.write(bgr);
        } catch (const cv::Exception&) {
            written = false;
        }
        ShowProgress(Tr("Saving video..."), int(i * 100 / n));
    }
    writer.release();
    written = written && QFileInfo(temporaryPath).size() > 0;
    if (!written || std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporaryPath);
        ShowMessageBox(Tr("Failed to save the Video file."));
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

int VideoObject::FindFrame(float time) const
{
    for (size_t i = 0; i < frameTimes.size(); ++i)
        if (std::fabs(frameTimes[i] - time) <= kFrameTolerance)
            return int(i);
    return -1;
}

QImage VideoObject::GetImageAt(float time) const
{
    const int frame = FindFrame(time);
    if (frame < 0 || size_t(frame) >= imageFiles.size())
        return QImage();
    return QImage(imageFiles[size_t(frame)]);
}

} // namespace Tessaly
