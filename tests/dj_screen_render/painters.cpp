/*
 * Paints the DJ screen's waveform and jog wheel off screen, checks chosen pixels against the
 * colours they should have and saves each image under build/screenshots. paintWaveform draws a
 * WaveformPainter onto a 640x56 image filled with the screen's dark background, and looksLike
 * compares pixels channel by channel within a tolerance. The last test starts this program twice,
 * each child running only the disabled test that writes one waveform to the path given in an
 * environment variable, to show that a track id gives the same picture in separate processes and
 * another id a different one.
 */
#include "dj_render_rig.h"

#include "views/screens/dj/dj_colors.h"
#include "views/screens/dj/jog_wheel.h"
#include "views/screens/dj/waveform.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cmath>

namespace vlm::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 56;

QImage paintWaveform(const app::WaveformPainter& painter)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x12, 0x12, 0x2A));
    QPainter canvas(&image);
    painter.paint(canvas, QSizeF(kWidth, kHeight));
    // The painter is ended before the image is handed back, so all drawing has reached it.
    canvas.end();
    return image;
}

QString screenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/dj_") + name + QStringLiteral(".png");
}

bool looksLike(const QColor& pixel, const QColor& expected, int tolerance = 40)
{
    // Alpha is ignored; red, green and blue may each differ by up to the tolerance.
    return std::abs(pixel.red() - expected.red()) <= tolerance && std::abs(pixel.green() - expected.green()) <= tolerance &&
           std::abs(pixel.blue() - expected.blue()) <= tolerance;
}

app::WaveformPainter painterFor(const QString& trackId, double progress)
{
    app::WaveformPainter painter;
    painter.trackId = trackId;
    painter.progress = progress;
    painter.accent = app::DjColors::deckA();
    return painter;
}

TEST(DjPainters, HalfTheTrackLightsThirtyThreeBars)
{
    const QImage image = paintWaveform(painterFor(QStringLiteral("tone-a"), 0.5));
    ASSERT_TRUE(image.save(screenshotPath(QStringLiteral("waveform_half"))));
    // With 64 bars the slot is 10 px, and each bar is sampled at its centre column one pixel below
    // mid-height, e.g. bar 3 at x = 35.
    const double slot = static_cast<double>(kWidth) / app::WaveformPainter::kBars;
    int lit = 0;
    int unlit = 0;
    for (int bar = 0; bar < app::WaveformPainter::kBars; ++bar) {
        const int x = static_cast<int>(bar * slot + slot / 2);
        const QColor pixel = image.pixelColor(x, kHeight / 2 + 1);
        if (looksLike(pixel, app::DjColors::deckA()))
            ++lit;
        else
            ++unlit;
    }
    // Bars 0..32 (i/64 <= 0.5) are lit.
    EXPECT_EQ(lit, 33);
    EXPECT_EQ(unlit, 31);
    // The boundary bar: 32/64 equals 0.5 exactly, while 33/64 is past it.
    EXPECT_TRUE(app::WaveformPainter::isBarLit(32, 0.5));
    EXPECT_FALSE(app::WaveformPainter::isBarLit(33, 0.5));
}

TEST(DjPainters, ACueAtThirtySecondsOfAHundredAndTwentyMarksAQuarter)
{
    app::WaveformPainter painter = painterFor(QStringLiteral("tone-a"), 0.0);
    painter.durationSec = 120.0;
    painter.cues = {app::CuePoint{QStringLiteral("1"), QStringLiteral("CUE 1"), 30.0, 0xFFFF4757},
                    app::CuePoint{QStringLiteral("2"), QStringLiteral("CUE 2"), 500.0, 0xFF2ED573}};
    const QImage image = paintWaveform(painter);
    ASSERT_TRUE(image.save(screenshotPath(QStringLiteral("waveform_cues"))));
    const QColor red = app::colorFromArgb(0xFFFF4757);
    // 30 of 120 seconds is a quarter, so the first cue's line is at x = 160, checked on the top
    // row.
    EXPECT_TRUE(looksLike(image.pixelColor(kWidth / 4, 1), red));
    // The line runs down to the bottom (a 1.5 px line half-covers its pixel columns).
    const QColor low = image.pixelColor(kWidth / 4, kHeight - 2);
    EXPECT_GT(low.red(), low.green() + 60);
    // 8 px to either side is already off the line, so the marker is narrow.
    EXPECT_FALSE(looksLike(image.pixelColor(kWidth / 4 + 8, 1), red));
    EXPECT_FALSE(looksLike(image.pixelColor(kWidth / 4 - 8, 1), red));
    // A cue past the end stands at the right edge.
    EXPECT_TRUE(looksLike(image.pixelColor(kWidth - 1, 1), app::colorFromArgb(0xFF2ED573)));
    // Same painter with only the duration cleared, so the missing marker can only come from the
    // zero duration.
    painter.durationSec = 0.0;
    EXPECT_FALSE(looksLike(paintWaveform(painter).pixelColor(kWidth / 4, 1), red)) << "no markers without a duration";
}

TEST(DjPainters, AQuarterOfTheTrackPutsTheNeedleAtThreeOClock)
{
    // On the screen's dark background, where the white needle shows.
    app::JogWheel wheel(app::DjColors::deckB());
    QPalette dark = wheel.palette();
    dark.setColor(QPalette::Window, QColor(0x12, 0x12, 0x2A));
    wheel.setPalette(dark);
    wheel.setAutoFillBackground(true);
    wheel.setValues(false, 0.25, true);
    const QImage image = wheel.grab().toImage();
    ASSERT_TRUE(image.save(screenshotPath(QStringLiteral("jog_quarter"))));
    const int centre = app::JogWheel::kSize / 2;
    const QColor white(Qt::white);
    // Checked 62 px from the centre: at a quarter the white needle is at three o'clock and not at
    // twelve, and at 0.0 it points straight up.
    EXPECT_TRUE(looksLike(image.pixelColor(centre + 62, centre), white, 50));
    EXPECT_FALSE(looksLike(image.pixelColor(centre, centre - 62), white, 50));
    wheel.setValues(false, 0.0, true);
    const QImage start = wheel.grab().toImage();
    EXPECT_TRUE(looksLike(start.pixelColor(centre, centre - 62), white, 50));
}

// Run in a child process by the test below.
TEST(DjPainters, DISABLED_WritesOneWaveform)
{
    // Run without the variable, as by a plain run of disabled tests, this fails instead of writing
    // nowhere.
    const QString path = qEnvironmentVariable("VELMORANT_DJ_WAVEFORM_PNG");
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(paintWaveform(painterFor(QStringLiteral("deck-A-1765000000000000"), 0.3)).save(path));
}

TEST(DjPainters, OneTrackIdGivesTheSameWaveformInTwoRuns)
{
    QTemporaryDir folder;
    std::vector<QImage> runs;
    for (int run = 0; run < 2; ++run) {
        const QString path = folder.filePath(QStringLiteral("run%1.png").arg(run));
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELMORANT_DJ_WAVEFORM_PNG"), path);
        child.setProcessEnvironment(environment);
        // Each run is a fresh process running only the waveform writer, so state kept inside one
        // process cannot make the two pictures match.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=DjPainters.DISABLED_WritesOneWaveform")});
        ASSERT_TRUE(child.waitForFinished(60000));
        // The child's output goes into the failure message.
        ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        // The image is loaded from the file the child wrote; it is null if the file is missing or
        // unreadable.
        runs.emplace_back(path);
        ASSERT_FALSE(runs.back().isNull());
    }
    // Both are turned into one plain format so that only pixels, not the stored format, decide
    // equality.
    EXPECT_EQ(runs[0].convertToFormat(QImage::Format_ARGB32), runs[1].convertToFormat(QImage::Format_ARGB32));
    // A different id must give a different picture, so the match above is not simply the same
    // output for every id.
    const QImage other = paintWaveform(painterFor(QStringLiteral("deck-B-1765000000000000"), 0.3));
    EXPECT_NE(runs[0].convertToFormat(QImage::Format_ARGB32), other.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace vlm::test
