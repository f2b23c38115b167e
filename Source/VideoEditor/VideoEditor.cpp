#include "VideoEditor/VideoEditor.h"

#include <algorithm>
#include <limits>

namespace Tessaly {

void VideoEditor::AddClip(std::unique_ptr<VideoObject> clip)
{
    if (clip)
        clips.push_back(std::move(clip));
}

void VideoEditor::UpdateTimeRange()
{
    if (clips.empty())
        return;
    float smallest = std::numeric_limits<float>::max();
    float largest = std::numeric_limits<float>::min();
    for (const auto& clip : clips) {
        smallest = std::min(smallest, clip->frameTimes.empty() ? 0.0f : clip->frameTimes.front());
        largest = std::max(largest, clip->GetEndTime());
    }
    startTime = smallest;
    endTime = largest;
}

std::vector<VideoObject*> VideoEditor::GetClips() const
{
    std::vector<VideoObject*> list;
    for (const auto& clip : clips)
        list.push_back(clip.get());
    return list;
}

VideoObject* VideoEditor::GetClip(int index) const
{
    if (clips.empty() || index < 0 || size_t(index) >= clips.size())
        return nullptr;
    return clips[size_t(index)].get();
}

void VideoEditor::DeselectAll()
{
    for (const auto& clip : clips)
        clip->selected = false;
}

void VideoEditor::SetCurrentTime(float seconds)
{
    currentTime = seconds;
    if (onTimeChanged)
        onTimeChanged();
}

void VideoEditor::SplitAtCurrentTime()
{
    for (const auto& clip : clips) {
        const int k = clip->FindFrame(currentTime);
        if (k < 0)
            continue;
        auto part = std::make_unique<VideoObject>(clip.get());
        const size_t cut = size_t(k);
        auto split = [cut](auto& whole, auto& tail) {
            if (cut < whole.size()) {
                tail.assign(whole.begin() + std::ptrdiff_t(cut), whole.end());
                whole.resize(cut + 1);
            }
        };
        split(clip->cameraMatrices, part->cameraMatrices);
        split(clip->frameTimes, part->frameTimes);
        split(clip->imageFiles, part->imageFiles);
        part->recording = false;
        clips.push_back(std::move(part));
        break;
    }
    UpdateTimeRange();
}

void VideoEditor::DeleteSelectedClip()
{
    auto found = std::find_if(clips.begin(), clips.end(), [](const auto& clip) { return clip->selected; });
    if (found == clips.end())
        return;
    clips.erase(found);
    float t = 0.0f;
    const float step = 1.0f / 30.0f;
    for (const auto& clip : clips) {
        // A clip without preview images keeps its own frame count.
        const size_t count = clip->imageFiles.empty() ? clip->frameTimes.size() : clip->imageFiles.size();
        clip->frameTimes.resize(std::max(count, clip->frameTimes.size()));
        for (size_t i = 0; i < count; ++i)
            clip->frameTimes[i] = t + float(i) * step;
        clip->frameTimes.resize(count);
        if (count > 0)
            t = clip->frameTimes.back();
    }
    currentTime = 0.0f;
    if (onClipsRemoved)
        onClipsRemoved();
    UpdateTimeRange();
}

void VideoEditor::ClearClips()
{
    clips.clear();
    if (onClipsRemoved)
        onClipsRemoved();
}

std::unique_ptr<VideoObject> VideoEditor::MergeClips() const
{
    if (clips.empty())
        return nullptr;
    auto merged = std::make_unique<VideoObject>();
    merged->rect = clips.front()->rect;
    for (const auto& clip : clips) {
        const size_t n = std::min(clip->cameraMatrices.size(), clip->frameTimes.size());
        for (size_t i = 0; i < n; ++i) {
            merged->cameraMatrices.push_back(clip->cameraMatrices[i]);
            merged->frameTimes.push_back(clip->frameTimes[i]);
        }
    }
    return merged;
}

} // namespace Tessaly
