/*
 * Checks that MjpegStreamView shows its panel colour while its stream has failed, then the
 * streamed picture once the server answers, and that it holds a stream source only while shown.
 * Views of one address share one source, and a new address gives the remaining view a source for
 * that address.
 */
#include "views/widgets/camera/mjpeg_stream_view.h"

#include "app/services/mjpeg/scripted_mjpeg_server.h"
#include "services/camera/synthetic_frame_pattern.h"
#include "services/mjpeg/mjpeg_frame_source.h"
#include "support/wait_until.h"

#include <QDir>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Writes the grab under the build folder so a run leaves the pictures to inspect; mkpath creates
// the folder on first use and each run overwrites the file of the same name.
void saveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name);
}

TEST(MjpegStreamView, ShowsTheFailedIconThenThePictureOnceTheStreamAnswers)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("notfound-then-stream"), 3));
    MjpegStreamView view(server.url(), Qt::white);
    view.resize(320, 240);
    view.show();
    ASSERT_NE(view.source(), nullptr);
    // The source exists only once the view is shown, so it is checked for null before being polled
    // for the failed state, for at most 3000 ms.
    ASSERT_TRUE(test::waitUntil([&]() { return view.source()->isFailed(); }, 3000));
    const QImage failed = view.grab().toImage();
    saveScreenshot(failed, QStringLiteral("mjpeg_stream_view_failed.png"));
    // Pixel (4, 4) sits near the corner, where the panel colour shows around the failed icon.
    EXPECT_EQ(failed.pixel(4, 4), MjpegStreamView::kPanelColour);

    ASSERT_TRUE(test::waitUntil([&]() { return !view.source()->picture().isNull(); }, 10000));
    // The source can hold a picture before the view has painted it, so pending events are pumped
    // before the grab.
    test::pumpEvents(50);
    const QImage streaming = view.grab().toImage();
    saveScreenshot(streaming, QStringLiteral("mjpeg_stream_view_streaming.png"));
    // The synthetic pattern carries its frame number in its pixels; reading it back from the grab
    // proves the streamed frame reached the screen, and only numbers 100 to 102 pass.
    const std::optional<int> number = SyntheticFramePattern::readFrameNumber(streaming);
    ASSERT_TRUE(number.has_value());
    EXPECT_GE(*number, 100);
    EXPECT_LE(*number, 102);
}

TEST(MjpegStreamView, TilesOfOneAddressShareOneConnectionWhileShown)
{
    const QString url = QStringLiteral("http://127.0.0.1:9/stream.mjpeg");
    MjpegStreamView first(url, Qt::white);
    MjpegStreamView second(url, Qt::white);
    // A view that has never been shown holds no source and opens no connection.
    EXPECT_EQ(first.source(), nullptr);
    first.show();
    second.show();
    ASSERT_NE(first.source(), nullptr);
    EXPECT_EQ(first.source(), second.source());
    // Hiding one view releases only its own hold: the shown view keeps the shared source.
    second.hide();
    EXPECT_EQ(second.source(), nullptr);
    EXPECT_NE(first.source(), nullptr);
    first.setUrl(QStringLiteral("http://127.0.0.1:10/stream.mjpeg"));
    EXPECT_EQ(first.source()->url(), QStringLiteral("http://127.0.0.1:10/stream.mjpeg"));
}

}  // namespace
}  // namespace vlm::app
