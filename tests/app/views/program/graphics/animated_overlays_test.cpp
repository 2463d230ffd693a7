/*
 * Tests the time-driven program overlays: the news ticker, the clock and countdown pill, the
 * standby card and the TikTok-style overlay. Some tests call the overlays' static helpers
 * directly, such as lap duration, text formatting, clock face and remaining time. Others render a
 * snapshot with renderGraphics at chosen times after kNow and compare whole frames or look for lit
 * pixels in a region. Equal frames a whole period apart show that an animation repeats, and
 * different frames at a fraction of the period show that it moves.
 */
#include "graphics_frame.h"
#include "views/program/graphics/emoji_burst_overlay.h"
#include "views/program/graphics/news_ticker.h"
#include "views/program/graphics/program_clock_overlay.h"
#include "views/program/graphics/standby_overlay.h"
#include "views/program/graphics/tiktok_overlay.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace vlm::app {
namespace {

using test::kNow;
using test::renderGraphics;

// The ticker starts at kNow, so the time elapsed in the ticker is the render time minus kNow.
ProgramSnapshot tickerSnapshot(const QString& text)
{
    ProgramSnapshot snapshot;
    snapshot.state.programFx.tickerEnabled = true;
    snapshot.state.programFx.tickerText = text.toStdString();
    snapshot.animation.tickerStartMs = kNow;
    return snapshot;
}

// The left edge of the lit text inside the ticker bar, in logical pixels; -1 when none shows.
double tickerTextLeft(const QImage& frame)
{
    // Pixel row just below the top edge of the bar, so the bar's own edge does not count as text.
    const int barTop = static_cast<int>(test::logicalToPixels(test::kCanvas.height() - NewsTicker::kBarHeight)) + 1;
    const QRect lit = test::litBounds(frame, QRect(0, barTop, frame.width(), frame.height() - barTop), 60);
    // Converts the pixel column back to logical units by scaling with canvas width over frame
    // width.
    return lit.isEmpty() ? -1 : lit.left() * test::kCanvas.width() / test::kFrameWidth;
}

TEST(NewsTicker, LapTimeFollowsTheTrimmedLength)
{
    struct Case {
        int characters;
        std::int64_t lapMs;
    };
    // The cases fit 160 ms per trimmed character, held between 6,000 and 40,000 ms. For example,
    // 60 characters give 9,600 ms, 10 characters would give 1,600 ms and so get 6,000, and 250
    // characters reach the 40,000 cap.
    for (const Case& c : {Case{10, 6000}, Case{100, 16000}, Case{400, 40000}, Case{1, 6000}, Case{250, 40000},
                          Case{60, 9600}}) {
        // Leading and trailing spaces are added to show that they are not counted: 65 characters
        // with 60 x's still give 9,600 ms.
        const QString text = QStringLiteral("   ") + QString(c.characters, u'x') + QStringLiteral("  ");
        EXPECT_EQ(NewsTicker::durationFor(text), c.lapMs) << c.characters;
    }
}

TEST(NewsTicker, TextCrossesBarAndTextWidthPerLapAndRepeats)
{
    for (const int characters : {10, 100, 400}) {
        QString text;
        // Cycling letters put ink all along the text, so its lit left edge is its real left edge.
        for (int index = 0; index < characters; ++index)
            text += QChar(u'A' + index % 26);
        const ProgramSnapshot snapshot = tickerSnapshot(text);
        const std::int64_t lap = NewsTicker::durationFor(text);
        const double textWidth = NewsTicker::textWidthOf(text);
        // In one lap the text travels its own width plus the canvas width, entering at one edge
        // and leaving at the other.
        const double travel = textWidth + test::kCanvas.width();
        // Two moments while the text's left edge is on screen.
        const double early = 0.05;
        // The fraction of a lap in which the text travels a quarter of the canvas width, since
        // later × travel = 0.25 × width.
        const double later = 0.25 * test::kCanvas.width() / travel;
        const double leftEarly = tickerTextLeft(renderGraphics(snapshot, kNow + std::llround(early * lap)));
        const double leftLater = tickerTextLeft(renderGraphics(snapshot, kNow + std::llround(later * lap)));
        ASSERT_GE(leftEarly, 0) << characters;
        ASSERT_GE(leftLater, 0) << characters;
        // The left edge moves (later − early) × travel between the two moments, within 1.5 logical
        // pixels, so the speed is travel per lap.
        EXPECT_NEAR(leftEarly - leftLater, (later - early) * travel, 1.5) << characters;

        // An arbitrary moment inside the first lap.
        const std::int64_t probe = kNow + lap / 7;
        const QImage frame = renderGraphics(snapshot, probe);
        EXPECT_EQ(frame, renderGraphics(snapshot, probe + lap)) << characters;
        EXPECT_EQ(frame, renderGraphics(snapshot, probe + 3 * lap)) << characters;
        // 100 ms before or after a whole lap the frame differs, so the text visibly moves within
        // 100 ms.
        EXPECT_NE(frame, renderGraphics(snapshot, probe + lap - 100)) << characters;
        EXPECT_NE(frame, renderGraphics(snapshot, probe + lap + 100)) << characters;
    }
}

TEST(NewsTicker, BlankTextOrSwitchedOffDrawsNoBar)
{
    // Reference frame with no overlay enabled.
    const QImage black = renderGraphics(ProgramSnapshot{}, kNow);
    // Text of spaces only draws no bar even though the ticker is enabled.
    EXPECT_EQ(renderGraphics(tickerSnapshot(QStringLiteral("     ")), kNow + 500), black);
    ProgramSnapshot off = tickerSnapshot(QStringLiteral("Breaking news"));
    off.state.programFx.tickerEnabled = false;
    EXPECT_EQ(renderGraphics(off, kNow + 500), black);
    // The bar itself darkens a grey picture; check it is there with text too.
    EXPECT_NE(renderGraphics(tickerSnapshot(QStringLiteral("Breaking news")), kNow + 500), black);
}

TEST(FmtDuration, WritesMinutesThenHours)
{
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // Below an hour the format is mm:ss, with seconds truncated, so 7,999 ms gives 00:07. From an
    // hour on it is hh:mm:ss, and hours may exceed 99. Negative input gives 00:00.
    for (const Case& c : {Case{0, "00:00"}, Case{7'000, "00:07"}, Case{7'999, "00:07"}, Case{3'599'000, "59:59"},
                          Case{3'600'000, "01:00:00"}, Case{360'000'000, "100:00:00"}, Case{-5'000, "00:00"}}) {
        EXPECT_EQ(fmtDuration(c.ms), QString::fromLatin1(c.text)) << c.ms;
    }
}

TEST(ProgramClockOverlay, CountdownTurnsRedForTheLastTenSecondsAndStopsAtZeroOnBlack)
{
    struct Case {
        std::int64_t leftMs;
        const char* text;
        bool red;
    };
    // 11,200 ms left shows 00:11 in the normal colour, while 10,999 ms shows 00:10 in red. Red
    // lasts down to 1 ms; at 0 or below the pill shows 00:00 and is dark again.
    for (const Case& c : {Case{11'200, "00:11", false}, Case{10'999, "00:10", true}, Case{10'400, "00:10", true},
                          Case{1, "00:00", true}, Case{0, "00:00", false}, Case{-4'000, "00:00", false},
                          Case{61'000, "01:01", false}}) {
        ProgramSnapshot snapshot;
        snapshot.state.programFx.clockMode = ProgramClockMode::countdown;
        snapshot.state.programFx.countdownEndMs = kNow + c.leftMs;
        const ProgramClockOverlay::Face face = ProgramClockOverlay::faceAt(snapshot.state.programFx, kNow);
        EXPECT_EQ(face.text, QString::fromLatin1(c.text)) << c.leftMs;
        // The pill's own fill, left of its icon.
        const QRectF pill = ProgramClockOverlay::pillBox(face, test::kCanvas);
        const QImage frame = renderGraphics(snapshot, kNow);
        // Samples 4 logical pixels inside the pill's left edge, at its vertical centre.
        const QRgb fill = frame.pixel(static_cast<int>(test::logicalToPixels(pill.left() + 4)),
                                      static_cast<int>(test::logicalToPixels(pill.center().y())));
        // Red means strong red with little green, for example a red channel above 180 and green
        // below 90.
        EXPECT_EQ(qRed(fill) > 180 && qGreen(fill) < 90, c.red) << c.leftMs << " " << qRed(fill);
        EXPECT_EQ(test::isDark(fill), !c.red) << c.leftMs;
        // Pinned 8 from the top and right edges.
        EXPECT_NEAR(pill.right(), test::kCanvas.width() - 8, 1e-9);
        EXPECT_NEAR(pill.top(), 8, 1e-9);
    }
}

TEST(ProgramClockOverlay, ClockShowsLocalWallTimeAndNoneDrawsNothing)
{
    ProgramFx fx;
    fx.clockMode = ProgramClockMode::clock;
    // 700 ms past the second is dropped from the display.
    const QDateTime wall(QDate(2026, 12, 15), QTime(9, 5, 3, 700));
    EXPECT_EQ(ProgramClockOverlay::faceAt(fx, wall.toMSecsSinceEpoch()).text, QStringLiteral("09:05:03"));
    fx.clockMode = ProgramClockMode::none;
    // With no clock mode the face has no text, so nothing is drawn.
    EXPECT_TRUE(ProgramClockOverlay::faceAt(fx, wall.toMSecsSinceEpoch()).text.isEmpty());
}

TEST(StandbyOverlay, RemainingRoundsUpAndStandsAtZero)
{
    struct Case {
        std::int64_t endMs;
        std::int64_t nowMs;
        const char* text;
    };
    // The remaining time rounds up to whole seconds: 90,500 ms gives 91 s, shown as 01:31, and
    // 299,001 ms gives 05:00 while 299,000 ms gives 04:59. An end time of 0 or below means no
    // countdown and gives an empty string, and a past end gives 00:00. Minutes run past 60, as in
    // 120:30, and the 999,999-second case stops at 5999:59.
    for (const Case& c : {Case{kNow + 90'500, kNow, "01:31"}, Case{0, kNow, ""}, Case{-7, kNow, ""},
                          Case{kNow + 300'000, kNow, "05:00"}, Case{kNow + 299'001, kNow, "05:00"},
                          Case{kNow + 299'000, kNow, "04:59"}, Case{kNow - 60'000, kNow, "00:00"},
                          Case{kNow + 7'230'000, kNow, "120:30"}, Case{kNow + 999'999'000, kNow, "5999:59"}}) {
        EXPECT_EQ(StandbyOverlay::remaining(c.endMs, c.nowMs), QString::fromUtf8(c.text)) << c.endMs - c.nowMs;
    }
}

TEST(StandbyOverlay, CountdownShowsUnderTheHeadlineOnlyWhenSet)
{
    ProgramSnapshot headlineOnly;
    headlineOnly.state.programFx.standbyEnabled = true;
    ProgramSnapshot counting = headlineOnly;
    counting.state.programFx.standbyCountdownEndMs = kNow + 90'500;
    const QImage plain = renderGraphics(headlineOnly, kNow);
    const QImage withCountdown = renderGraphics(counting, kNow);
    // The card's dark fill covers the frame in both.
    EXPECT_EQ(QColor(plain.pixel(5, 5)).rgb(), QColor(withCountdown.pixel(5, 5)).rgb());
    // A blue channel above 15 shows the card's fill rather than black.
    EXPECT_GT(qBlue(plain.pixel(5, 5)), 15);
    // The region from 40 pixels below the middle down to the bottom edge, where only the countdown
    // may draw.
    const QRect lowerHalf(0, test::kFrameHeight / 2 + 40, test::kFrameWidth, test::kFrameHeight / 2 - 40);
    EXPECT_TRUE(test::litBounds(plain, lowerHalf, 120).isEmpty());
    EXPECT_FALSE(test::litBounds(withCountdown, lowerHalf, 120).isEmpty());
    // The countdown changes a second later, the headline-only card does not.
    EXPECT_NE(withCountdown, renderGraphics(counting, kNow + 1000));
    // Without a countdown, nothing on the card changes with time.
    EXPECT_EQ(plain, renderGraphics(headlineOnly, kNow + 1000));
}

TEST(TikTokOverlay, HandleAndSoundLines)
{
    // Handles are trimmed and get exactly one leading @; a blank handle gives an empty line.
    EXPECT_EQ(TikTokOverlay::handleLine(QStringLiteral(" studio ")), QStringLiteral("@studio"));
    EXPECT_EQ(TikTokOverlay::handleLine(QStringLiteral("@studio")), QStringLiteral("@studio"));
    EXPECT_EQ(TikTokOverlay::handleLine(QStringLiteral("   ")), QString());
    // A blank sound name falls back to "original sound", and any other name is trimmed.
    EXPECT_EQ(TikTokOverlay::soundLine(QStringLiteral("  ")), QStringLiteral("original sound"));
    EXPECT_EQ(TikTokOverlay::soundLine(QStringLiteral(" Song A ")), QStringLiteral("Song A"));
}

TEST(TikTokOverlay, DiscTurnsOnceEverySixSecondsAndTheRailCanBeLeftOut)
{
    ProgramSnapshot snapshot;
    snapshot.state.programFx.tiktokEnabled = true;
    snapshot.state.programFx.tiktokHandle = "studio";
    const QImage frame = renderGraphics(snapshot, kNow);
    // A whole disc turn later the frame is identical, and an eighth of a turn later it differs.
    EXPECT_EQ(frame, renderGraphics(snapshot, kNow + TikTokOverlay::kDiscTurnMs));
    EXPECT_NE(frame, renderGraphics(snapshot, kNow + TikTokOverlay::kDiscTurnMs / 8));
    snapshot.state.programFx.tiktokActionRail = false;
    const QImage railless = renderGraphics(snapshot, kNow);
    // Without the rail the frame does not change over time, so the turning disc is drawn only on
    // the rail.
    EXPECT_EQ(railless, renderGraphics(snapshot, kNow + TikTokOverlay::kDiscTurnMs / 8));
    // The rightmost 100 pixels of the frame, where the rail is drawn.
    const QRect railArea(test::kFrameWidth - 100, 0, 100, test::kFrameHeight);
    EXPECT_TRUE(test::litBounds(railless, railArea, 60).isEmpty());
    EXPECT_FALSE(test::litBounds(frame, railArea, 60).isEmpty());
}

}  // namespace
}  // namespace vlm::app
