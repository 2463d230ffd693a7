#include "support/isolated_network.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget and event-loop tests need one application object for the whole run; they never
// need a display, so the run (and test discovery at build time) is headless.
int main(int argc, char** argv)
{
    if (vlm::test::refusesToRunHere(argc, argv))
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the studio's main: the recordings preview needs the ffmpeg media backend.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
