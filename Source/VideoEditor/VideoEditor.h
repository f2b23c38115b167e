#pragma once
// The clip list of the video preview: the clips in saving order, the time range they cover, the
// current time and the playback flags. The list owns its clips.

#include "VideoEditor/VideoObject.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tessaly {

class VideoEditor
{
public:
    VideoEditor() = default;

    void AddClip(std::unique_ptr<VideoObject> clip);
    void UpdateTimeRange();
    std::vector<VideoObject*> GetClips() const;
    VideoObject* GetClip(int index) const;
    void DeselectAll();
    void SetCurrentTime(float seconds);
    void SplitAtCurrentTime();
    void DeleteSelectedClip();
    void ClearClips();
    // All clips one after the other, for saving; null without clips.
    std::unique_ptr<VideoObject> MergeClips() const;

    float startTime = 0.0f;
    float endTime = 0.0f;
    float currentTime = 0.0f;
    bool repeat = false;
    bool playing = false;
    // The preview window shows the frame at the new time / takes note that clips went.
    std::function<void()> onTimeChanged;
    std::function<void()> onClipsRemoved;

private:
    std::vector<std::unique_ptr<VideoObject>> clips;
};

} // namespace Tessaly
