#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(OpenCvSmoke, WritesAndReadsBackAShortAvi)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("clip.avi").toStdString();
    const cv::Size size(64, 48);
    {
        cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0, size, true);
        ASSERT_TRUE(writer.isOpened());
        for (int i = 0; i < 5; ++i)
            writer.write(cv::Mat(size, CV_8UC3, cv::Scalar(40 * i, 100, 200)));
    }
    cv::VideoCapture capture(path);
    ASSERT_TRUE(capture.isOpened());
    int frames = 0;
    cv::Mat frame;
    while (capture.read(frame)) {
        EXPECT_EQ(frame.cols, size.width);
        EXPECT_EQ(frame.rows, size.height);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
}
