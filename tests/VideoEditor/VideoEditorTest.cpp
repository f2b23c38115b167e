#include "VideoEditor/VideoEditor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaly;

namespace {

// A clip of n frames at k/30 s whose image names carry the frame number.
std::unique_ptr<VideoObject> Clip(int n, float start = 0.0f)
{
    auto clip = std::make_unique<VideoObject>(QStringLiteral("clip.avi"), QRect(0, 0, 99, 99));
    for (int k = 0; k < n; ++k) {
        Matrix4 m;
        m.m[12] = float(k);
        clip->cameraMatrices.push_back(m);
        clip->frameTimes.push_back(start + float(k) / 30.0f);
        clip->imageFiles.push_back(QString::number(k));
    }
    return clip;
}

} // namespace

TEST(VideoEditor, SplittingAtOneSecondSharesFrameThirty)
{
    VideoEditor editor;
    editor.AddClip(Clip(90));
    editor.UpdateTimeRange();
    editor.currentTime = 1.0f;
    editor.SplitAtCurrentTime();
    const auto clips = editor.GetClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->frameTimes.size(), 31u);
    EXPECT_EQ(clips[0]->imageFiles.back(), QStringLiteral("30"));
    EXPECT_EQ(clips[1]->frameTimes.size(), 60u);
    EXPECT_EQ(clips[1]->imageFiles.front(), QStringLiteral("30"));
    EXPECT_EQ(clips[1]->imageFiles.back(), QStringLiteral("89"));
    EXPECT_EQ(clips[1]->rect, clips[0]->rect);
    EXPECT_EQ(editor.MergeClips()->frameTimes.size(), 91u);
}

TEST(VideoEditor, ASecondSplitAppendsThePartAtTheEnd)
{
    VideoEditor editor;
    editor.AddClip(Clip(90));
    editor.currentTime = 2.0f;
    editor.SplitAtCurrentTime();
    editor.currentTime = 1.0f;
    editor.SplitAtCurrentTime();
    const auto clips = editor.GetClips();
    ASSERT_EQ(clips.size(), 3u);
    const auto merged = editor.MergeClips();
    // A's first part, B, then A's second part.
    EXPECT_EQ(merged->cameraMatrices[0].m[12], 0.0f);
    EXPECT_EQ(merged->cameraMatrices[31].m[12], 60.0f);
    EXPECT_EQ(merged->cameraMatrices.back().m[12], 60.0f);
}

TEST(VideoEditor, ATimeBetweenFramesDoesNotSplit)
{
    VideoEditor editor;
    editor.AddClip(Clip(90));
    editor.currentTime = 1.0f + 1.0f / 60.0f;
    editor.SplitAtCurrentTime();
    EXPECT_EQ(editor.GetClips().size(), 1u);
}

TEST(VideoEditor, DeletingTheFirstClipRetimesTheRestFromZero)
{
    VideoEditor editor;
    int removed = 0;
    editor.onClipsRemoved = [&] { ++removed; };
    editor.AddClip(Clip(10));
    editor.AddClip(Clip(5, 2.0f));
    editor.GetClip(0)->selected = true;
    editor.currentTime = 0.2f;
    editor.DeleteSelectedClip();
    ASSERT_EQ(editor.GetClips().size(), 1u);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(editor.currentTime, 0.0f);
    const std::vector<float> times = editor.GetClip(0)->frameTimes;
    ASSERT_EQ(times.size(), 5u);
    EXPECT_EQ(times[0], 0.0f);
    EXPECT_FLOAT_EQ(times[4], 4.0f / 30.0f);
    EXPECT_FLOAT_EQ(editor.endTime, 4.0f / 30.0f);
    // Nothing selected: nothing happens.
    editor.DeleteSelectedClip();
    EXPECT_EQ(editor.GetClips().size(), 1u);
    editor.ClearClips();
    EXPECT_TRUE(editor.GetClips().empty());
    EXPECT_EQ(editor.MergeClips(), nullptr);
}
