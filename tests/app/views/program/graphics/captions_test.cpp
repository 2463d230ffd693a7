/*
 * Tests lower-third captions, the overlay colour helpers and the scoreboard bar. Layout is read
 * from DraggableLowerThirds::itemsOf, DraggableScoreboardOverlay::boxOf and
 * ProgramGraphics::overlayBoxes in logical canvas units. The snapshot is then drawn with
 * renderGraphics, and pixels are sampled inside those boxes after conversion with pixelsOf. Colour
 * checks mostly count pixels near an expected colour rather than demand exact values, since
 * anti-aliased text and edges blend.
 */
#include "graphics_frame.h"
#include "views/program/graphics/draggable_lower_thirds.h"
#include "views/program/graphics/draggable_scoreboard_overlay.h"
#include "views/program/graphics/overlay_colors.h"
#include "views/program/graphics/scoreboard_bar.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vlm::app {
namespace {

using test::kNow;
using test::renderGraphics;

// An accent of 0 leaves the colour to the style's fallback.
ProgramLowerThird lowerThird(const std::string& id, LowerThirdStyle style, std::int64_t accent = 0)
{
    ProgramLowerThird item;
    item.id = id;
    item.title = "Host name";
    item.subtitle = "On air";
    item.style = style;
    item.accentColor = accent;
    return item;
}

// Converts each edge and size separately and truncates it to an int. The result is clipped to the
// frame, so loops over it never read outside the image.
QRect pixelsOf(const QRectF& logical)
{
    return QRect(int(test::logicalToPixels(logical.left())), int(test::logicalToPixels(logical.top())),
                 int(test::logicalToPixels(logical.width())), int(test::logicalToPixels(logical.height())))
        .intersected(QRect(0, 0, test::kFrameWidth, test::kFrameHeight));
}

// QRect's right and bottom are inclusive, so the loops use <=.
int countPixels(const QImage& frame, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(frame.pixel(x, y)) ? 1 : 0;
    return count;
}

TEST(OverlayColors, ZeroTakesTheFallbackAndTextFollowsLuminance)
{
    // A zero colour takes the fallback accent, and a non-zero one is kept as is, including its
    // 0x80 alpha.
    EXPECT_EQ(overlayColor(0, OverlayColors::kDefaultAccent).rgba(), 0xFF6C5CE7u);
    EXPECT_EQ(overlayColor(0x80112233, OverlayColors::kDefaultAccent).rgba(), 0x80112233u);
    // Each accent paired with the text colour expected on it: white on the default purple and on
    // near-black, black on all the others.
    const std::map<std::int64_t, QRgb> expected = {
        {0xFF6C5CE7, 0xFFFFFFFF}, {0xFF00CEC9, 0xFF000000}, {0xFFFF4757, 0xFF000000}, {0xFF2F80ED, 0xFF000000},
        {0xFF27AE60, 0xFF000000}, {0xFFF2994A, 0xFF000000}, {0xFFF2C94C, 0xFF000000}, {0xFFEB5CBB, 0xFF000000},
        {0xFFFFFFFF, 0xFF000000}, {0xFF141414, 0xFFFFFFFF},
    };
    for (const auto& [value, text] : expected)
        EXPECT_EQ(fgOn(overlayColor(value, 0)).rgba(), text) << std::hex << value;
}

TEST(LowerThirds, CaptionsFollowTheQueueWithoutWrapping)
{
    AudioState audio;
    audio.playlist = {{QStringLiteral("1"), QStringLiteral("Intro"), QStringLiteral("  "), {}},
                      {QStringLiteral("2"), QStringLiteral("Song"), QStringLiteral("Band"), {}}};
    // With no current track, the first track is up next. Its blank artist leaves the title alone
    // as the caption.
    audio.currentTrackIndex = -1;
    EXPECT_EQ(trackCaption(upNextTrack(audio)), QStringLiteral("Intro"));
    audio.currentTrackIndex = 0;
    // With an artist, the caption reads artist, dash, title.
    EXPECT_EQ(trackCaption(upNextTrack(audio)), QStringLiteral("Band — Song"));
    audio.currentTrackIndex = 1;
    audio.loopMode = TrackLoopMode::playlist;
    // On the last track the caption is empty even with playlist looping, so the queue does not
    // wrap.
    EXPECT_EQ(trackCaption(upNextTrack(audio)), QString());
    EXPECT_EQ(trackCaption(nullptr), QString());
}

TEST(LowerThirds, PlacedByOffsetsAndMagnifiedAboutTheirCentre)
{
    ProgramSnapshot snapshot;
    // A white title box on black: the lit pixels are the caption's top, left and right edges
    // (the second line's box is dark).
    snapshot.state.programFx.lowerThirds = {lowerThird("a", LowerThirdStyle::boxed, 0xFFFFFFFF)};
    // With the default offsets, the caption sits in the bottom-left corner.
    const QRectF corner = DraggableLowerThirds::itemsOf(snapshot, test::kCanvas).at(0).box;
    EXPECT_DOUBLE_EQ(corner.left(), 0);
    EXPECT_DOUBLE_EQ(corner.bottom(), test::kCanvas.height());
    // Offsets of 0 centre the caption on the canvas.
    snapshot.state.programFx.lowerThirds[0].offsetX = 0;
    snapshot.state.programFx.lowerThirds[0].offsetY = 0;
    const QRectF centred = DraggableLowerThirds::itemsOf(snapshot, test::kCanvas).at(0).box;
    // Scale 2 doubles the box about its centre, which stays put.
    snapshot.state.programFx.lowerThirds[0].scale = 2;
    const QRectF doubled = DraggableLowerThirds::itemsOf(snapshot, test::kCanvas).at(0).box;
    EXPECT_NEAR(centred.center().x(), test::kCanvas.width() / 2, 1e-9);
    EXPECT_NEAR(doubled.center().y(), centred.center().y(), 1e-9);
    EXPECT_NEAR(doubled.width(), 2 * centred.width(), 1e-9);
    // The drawn caption fills its box less its magnified 8-pixel margin.
    const QRect lit = test::litBounds(renderGraphics(snapshot, kNow), QRect(0, 0, test::kFrameWidth, test::kFrameHeight), 2);
    // The 8-pixel margin at scale 2 becomes 16.
    EXPECT_NEAR(lit.left(), test::logicalToPixels(doubled.left() + 16), 2);
    EXPECT_NEAR(lit.right(), test::logicalToPixels(doubled.right() - 16), 2);
    EXPECT_NEAR(lit.top(), test::logicalToPixels(doubled.top() + 16), 2);
}

TEST(LowerThirds, BlankOrHiddenDrawsNothingAndLaterOnesAreOnTop)
{
    ProgramSnapshot snapshot;
    ProgramLowerThird blank = lowerThird("blank", LowerThirdStyle::bar);
    blank.title = "   ";
    blank.subtitle = "";
    ProgramLowerThird hidden = lowerThird("hidden", LowerThirdStyle::boxed);
    hidden.shown = false;
    snapshot.state.programFx.lowerThirds = {blank, hidden};
    // A caption with a blank title and subtitle, and a hidden one, draw nothing and get no boxes.
    EXPECT_EQ(renderGraphics(snapshot, kNow), renderGraphics(ProgramSnapshot{}, kNow));
    EXPECT_TRUE(ProgramGraphics::overlayBoxes(snapshot, test::kCanvas).empty());

    snapshot.state.programFx.lowerThirds = {lowerThird("under", LowerThirdStyle::bar),
                                            lowerThird("over", LowerThirdStyle::boxed, 0xFFFF4757)};
    snapshot.state.programFx.scoreboardEnabled = true;
    // Boxes come in list order with the scoreboard after the captions, and later boxes are drawn
    // on top.
    const auto boxes = ProgramGraphics::overlayBoxes(snapshot, test::kCanvas);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].id, QStringLiteral("under"));
    EXPECT_EQ(boxes[1].id, QStringLiteral("over"));
    EXPECT_EQ(boxes[2].kind, ProgramLayoutPass::OverlayKind::scoreboard);
    // Red of the later boxed caption covers the bar's corner.
    const QImage frame = renderGraphics(snapshot, kNow);
    // A point 10 logical pixels inside the top-left corner of the later caption, where it overlaps
    // the bar.
    const QPoint corner(int(test::logicalToPixels(boxes[1].box.left() + 10)), int(test::logicalToPixels(boxes[1].box.top() + 10)));
    EXPECT_GT(qRed(frame.pixel(corner)), 200);
}

TEST(LowerThirds, AccentsAndTheTextOnThem)
{
    struct Case {
        LowerThirdStyle style;
        std::int64_t accent;
        // Inside the caption: pixels close to this colour must show.
        QRgb expected;
    };
    // Bar and gradient styles with accent 0 show the default purple. Boxed captions show black
    // text on white and white on near-black. Minimal shows the accent itself.
    const std::vector<Case> cases = {
        {LowerThirdStyle::bar, 0, 0xFF6C5CE7},
        {LowerThirdStyle::boxed, 0xFFFFFFFF, 0xFF000000},
        {LowerThirdStyle::boxed, 0xFF141414, 0xFFFFFFFF},
        {LowerThirdStyle::minimal, 0xFF00CEC9, 0xFF00CEC9},
        {LowerThirdStyle::gradient, 0, 0xFF6C5CE7},
    };
    for (const Case& c : cases) {
        ProgramSnapshot snapshot;
        ProgramLowerThird item = lowerThird("a", c.style, c.accent);
        item.subtitle = "";
        // Centred, with no subtitle, so the box holds a single line.
        item.offsetX = 0;
        item.offsetY = 0;
        snapshot.state.programFx.lowerThirds = {item};
        const QRectF box = DraggableLowerThirds::itemsOf(snapshot, test::kCanvas).at(0).box;
        const QImage frame = renderGraphics(snapshot, kNow);
        // Looks inside the 8-pixel margin for pixels within 24 of the expected colour on each
        // channel.
        const int close = countPixels(frame, pixelsOf(box.adjusted(8, 8, -8, -8)), [&](QRgb pixel) {
            return std::abs(qRed(pixel) - qRed(c.expected)) < 24 && std::abs(qGreen(pixel) - qGreen(c.expected)) < 24
                && std::abs(qBlue(pixel) - qBlue(c.expected)) < 24;
        });
        // More than 20 such pixels are needed, so a few stray blended pixels cannot pass.
        EXPECT_GT(close, 20) << int(c.style) << " " << std::hex << c.accent;
    }
}

TEST(Scoreboard, OffDrawsNothingAndDefaultsToTopCentre)
{
    ProgramSnapshot snapshot;
    snapshot.state.programFx.teamAName = "Lions";
    // The scoreboard has no box while it is off, even with a team name set.
    EXPECT_FALSE(DraggableScoreboardOverlay::boxOf(snapshot, test::kCanvas));
    EXPECT_EQ(renderGraphics(snapshot, kNow), renderGraphics(ProgramSnapshot{}, kNow));
    snapshot.state.programFx.scoreboardEnabled = true;
    const QRectF box = *DraggableScoreboardOverlay::boxOf(snapshot, test::kCanvas);
    // Turned on, it sits at the top edge, centred across the canvas.
    EXPECT_DOUBLE_EQ(box.top(), 0);
    EXPECT_NEAR(box.center().x(), test::kCanvas.width() / 2, 1e-9);
}

TEST(Scoreboard, LongNamesStopGrowingAtTheirStyleWidth)
{
    for (const ScoreboardStyle style : {ScoreboardStyle::pill, ScoreboardStyle::boxScore, ScoreboardStyle::broadcast,
                                        ScoreboardStyle::esports, ScoreboardStyle::minimal}) {
        ProgramFx fx;
        fx.scoreboardStyle = style;
        // No team logos, so the width depends only on the names and the style.
        const QHash<QString, QImage> none;
        const auto widthWith = [&](const std::string& name) {
            fx.teamAName = name;
            // 608 is the width the bar may use at most.
            return ScoreboardBar(fx, none, 608).size().width();
        };
        const double shortName = widthWith("AB");
        const double longName = widthWith(std::string(60, 'W'));
        // Sixty and ninety W's give the same width, so the name stops growing the bar at some
        // point.
        EXPECT_DOUBLE_EQ(longName, widthWith(std::string(90, 'W'))) << int(style);
        // For the other styles a long name must also widen the bar by more than 40.
        if (style != ScoreboardStyle::esports && style != ScoreboardStyle::boxScore) {
            EXPECT_GT(longName, shortName + 40) << int(style);
        }
        // Box score stops at 380, and the other styles at the full 608.
        EXPECT_LE(longName, style == ScoreboardStyle::boxScore ? 380 : 608) << int(style);
    }
}

TEST(Scoreboard, DefaultTeamColoursAndTextOnAWhiteTab)
{
    ProgramSnapshot snapshot;
    ProgramFx& fx = snapshot.state.programFx;
    fx.scoreboardEnabled = true;
    fx.scoreboardStyle = ScoreboardStyle::broadcast;
    fx.scoreboardOffsetY = 0;
    const QRectF box = *DraggableScoreboardOverlay::boxOf(snapshot, test::kCanvas);
    const QImage frame = renderGraphics(snapshot, kNow);
    const QRect inner = pixelsOf(box.adjusted(8, 8, -8, -8));
    // Three pixels in from each inner edge, at mid height, are exactly the default colours of team
    // A and team B.
    EXPECT_EQ(frame.pixel(inner.left() + 3, inner.center().y()), 0xFF6C5CE7u);
    EXPECT_EQ(frame.pixel(inner.right() - 3, inner.center().y()), 0xFF00CEC9u);

    fx.teamAColor = 0xFFFFFFFF;
    const QImage white = renderGraphics(snapshot, kNow);
    // Team A's tab, 24 logical pixels wide at the inner box's left.
    const QRect tab(inner.left(), inner.top(), int(test::logicalToPixels(24)), inner.height());
    // More than 10 dark pixels on the white tab show that its text turned dark.
    EXPECT_GT(countPixels(white, tab, [](QRgb pixel) { return test::isDark(pixel, 40); }), 10);
}

TEST(Scoreboard, EsportsInitialCircleShowsAQuestionMarkForABlankName)
{
    const auto circleOf = [](const std::string& name) {
        ProgramSnapshot snapshot;
        snapshot.state.programFx.scoreboardEnabled = true;
        snapshot.state.programFx.scoreboardStyle = ScoreboardStyle::esports;
        snapshot.state.programFx.teamAName = name;
        const QRectF box = *DraggableScoreboardOverlay::boxOf(snapshot, test::kCanvas);
        // Team A's circle: centred in the 96-wide panel, under the stripe.
        const QRectF circle(box.left() + 8 + 48 - 15, box.top() + 8 + 9, 30, 30);
        return renderGraphics(snapshot, kNow).copy(pixelsOf(circle));
    };
    // A blank name draws the same circle as "?".
    EXPECT_EQ(circleOf("   "), circleOf("?"));
    EXPECT_NE(circleOf("   "), circleOf("zeta"));
    // Lower- and upper-case initials draw alike, so the initial is upper-cased.
    EXPECT_EQ(circleOf("zeta"), circleOf("Zulu"));
    // Two emoji that share their first code unit: half of either draws the same broken glyph.
    EXPECT_NE(circleOf("\U0001F600 Lions"), circleOf("\U0001F389 Tigers"));
    // Only the first whole character decides the circle; the rest of the name does not.
    EXPECT_EQ(circleOf("\U0001F600 Lions"), circleOf("\U0001F600"));
}

TEST(Scoreboard, EsportsInitialIsTheFirstWholeCharacter)
{
    // The initial is the first whole character after trimming, upper-cased, or "?" for a blank
    // name. A base letter keeps the marks joined to it, as the accented e and the Thai consonant
    // with its vowel show.
    const struct {
        const char* name;
        const char* initial;
    } cases[] = {
        {"  zeta ", "Z"},
        {"", "?"},
        {" \t ", "?"},
        {"\U0001F600 Lions", "\U0001F600"},
        // A skin tone, a joined family and a flag are one character each.
        {"\U0001F44D\U0001F3FD Team", "\U0001F44D\U0001F3FD"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 Home", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"\U0001F1F9\U0001F1ED Thai", "\U0001F1F9\U0001F1ED"},
        // A letter keeps its combining accent.
        {"e\u0301quipe", "E\u0301"},
        {"\u0E01\u0E35\u0E2C\u0E32", "\u0E01\u0E35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreboardBar::initial(QString::fromUtf8(c.name)), QString::fromUtf8(c.initial)) << c.name;
}

}  // namespace
}  // namespace vlm::app
