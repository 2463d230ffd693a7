/*
 * Tests how pictures are drawn: the logo, user image overlays, and any picture that cannot be
 * used. Frames come from `renderGraphics` and are measured in pixels with `litBounds` or single
 * pixel reads. Sizes and positions follow from the 1280 × 720 frame. `overlayBoxes` is checked to
 * report the same images in logical canvas units, and to report nothing it would not draw. The
 * fallback test renders each picture use without a picture and requires the broken cases to give
 * exactly that frame and box count.
 */
#include "graphics_frame.h"
#include "views/program/graphics/draggable_image_overlays.h"
#include "views/program/graphics/draggable_logo_overlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vlm::app {
namespace {

using test::kNow;
using test::renderGraphics;

// A 160 × 90 picture by default, 16:9 like the frame.
QImage solid(QRgb colour, QSize size = QSize(160, 90))
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// The lit bounds use limit 2. 179 pixels is 0.14 × 1280, and the logo sits 16 pixels in from the
// right and bottom edges.
TEST(LogoOverlay, DefaultLogoIsFourteenPercentWideInTheBottomRightCorner)
{
    ProgramSnapshot snapshot;
    snapshot.state.programFx.logoEnabled = true;
    const QRect lit = test::litBounds(renderGraphics(snapshot, kNow), QRect(0, 0, test::kFrameWidth, test::kFrameHeight), 2);
    ASSERT_FALSE(lit.isEmpty());
    EXPECT_NEAR(lit.width(), 179, 1);
    EXPECT_NEAR(lit.height(), 179, 1);
    EXPECT_NEAR(test::kFrameWidth - 1 - lit.right(), 16, 1);
    EXPECT_NEAR(test::kFrameHeight - 1 - lit.bottom(), 16, 1);
}

// A 200 × 100 white picture at offsets (-1, -1) goes to the top-left corner. It keeps the
// 179-pixel width and its 2:1 shape, so it is about 90 pixels high. White over black at 92 %
// opacity reads about 235 in red.
TEST(LogoOverlay, CustomPictureIsBlendedAtNinetyTwoPercentAndKeepsItsProportions)
{
    ProgramSnapshot snapshot;
    snapshot.state.programFx.logoEnabled = true;
    snapshot.state.programFx.logoCustomPath = "/pictures/logo.png";
    snapshot.state.programFx.logoOffsetX = -1;
    snapshot.state.programFx.logoOffsetY = -1;
    snapshot.pictures.insert(QStringLiteral("/pictures/logo.png"), solid(0xFFFFFFFF, QSize(200, 100)));
    const QImage frame = renderGraphics(snapshot, kNow);
    const QRect lit = test::litBounds(frame, frame.rect(), 2);
    EXPECT_NEAR(lit.width(), 179, 1);
    EXPECT_NEAR(lit.height(), 90, 1.5);
    EXPECT_NEAR(lit.left(), 16, 1);
    EXPECT_NEAR(lit.top(), 16, 1);
    EXPECT_NEAR(qRed(frame.pixel(lit.center())), 0.92 * 255, 2);
}

// `logoWidth` multiplies scale by canvas width, never going under 24 units or over 60 % of the
// width. For example, 0.05 × 200 = 10 becomes 24, and 0.9 × 624 becomes 0.6 × 624 = 374.4.
TEST(LogoOverlay, WidthIsClampedBetweenTwentyFourAndSixtyPercent)
{
    struct Case {
        double scale;
        double canvasWidth;
        double width;
    };
    for (const Case& c : {Case{0.14, 1000, 140}, Case{0.05, 1000, 50}, Case{0.05, 200, 24}, Case{0.6, 624, 374.4},
                          Case{0.9, 624, 374.4}}) {
        EXPECT_NEAR(DraggableLogoOverlay::logoWidth(c.scale, c.canvasWidth), c.width, 1e-9) << c.scale;
    }
}

// Each picture is 30 % of the frame wide, 384 pixels, and 216 pixels high, keeping the 16:9 shape.
// An offset maps from -1 at one edge to 1 at the other. At -0.4 the left edge is (1280 − 384) ×
// 0.3 = 268.8 and the top is (720 − 216) × 0.3 = 151.2.
TEST(ImageOverlays, ThreeAddedPicturesSitOnTheDiagonalAtTheirShareOfTheWidth)
{
    ProgramSnapshot snapshot;
    const std::vector<std::pair<double, QRgb>> placed = {{-0.4, 0xFFFF0000}, {-0.2, 0xFF00FF00}, {0.0, 0xFF0000FF}};
    for (std::size_t index = 0; index < placed.size(); ++index) {
        ProgramImageOverlay overlay;
        overlay.id = std::to_string(index);
        overlay.path = "/pictures/" + std::to_string(index) + ".png";
        overlay.offsetX = overlay.offsetY = placed[index].first;
        snapshot.state.programFx.imageOverlays.push_back(overlay);
        snapshot.pictures.insert(QString::fromStdString(overlay.path), solid(placed[index].second));
    }
    const QImage frame = renderGraphics(snapshot, kNow);
    // Each picture is checked 4 pixels inside its top-left corner.
    for (const auto& [offset, colour] : placed) {
        const double width = 384;
        const double height = 216;
        const double left = (test::kFrameWidth - width) * (offset + 1) / 2;
        const double top = (test::kFrameHeight - height) * (offset + 1) / 2;
        // The top-left corner of each is never covered by a later one.
        EXPECT_EQ(frame.pixel(int(left + 4), int(top + 4)), colour) << offset;
    }
    // The later picture is drawn over the earlier where they overlap.
    EXPECT_EQ(frame.pixel(400, 300), 0xFF00FF00u);
    // Boxes come back in logical units, in the order the overlays were added. 187.2 logical units
    // are 384 pixels.
    const auto boxes = ProgramGraphics::overlayBoxes(snapshot, test::kCanvas);
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        EXPECT_EQ(boxes[index].kind, ProgramLayoutPass::OverlayKind::imageOverlay);
        EXPECT_EQ(boxes[index].id, QString::number(index));
        EXPECT_NEAR(test::logicalToPixels(boxes[index].box.width()), 384, 0.5);
    }
}

// A picture with `shown` set to false leaves the frame exactly as an empty snapshot draws it, and
// gives no box to grab.
TEST(ImageOverlays, HiddenOverlayIsNeitherDrawnNorGrabbable)
{
    ProgramSnapshot snapshot;
    ProgramImageOverlay overlay;
    overlay.id = "a";
    overlay.path = "/pictures/a.png";
    overlay.shown = false;
    snapshot.state.programFx.imageOverlays = {overlay};
    snapshot.pictures.insert(QStringLiteral("/pictures/a.png"), solid(0xFFFF0000));
    EXPECT_EQ(renderGraphics(snapshot, kNow), renderGraphics(ProgramSnapshot{}, kNow));
    EXPECT_TRUE(ProgramGraphics::overlayBoxes(snapshot, test::kCanvas).empty());
}

// Every use of a picture file, with the picture cache having nothing readable for it.
TEST(BadPictures, EveryUseDrawsItsFallback)
{
    // Each use pairs a setter that points one picture field at a path with a setup that leaves
    // that picture out. The second render is the expected fallback.
    struct Use {
        const char* name;
        std::function<void(ProgramFx&, const std::string&)> set;
        std::function<void(ProgramFx&)> without;
    };
    const std::vector<Use> uses = {
        {"logo", [](ProgramFx& fx, const std::string& path) { fx.logoEnabled = true; fx.logoCustomPath = path; },
         [](ProgramFx& fx) { fx.logoEnabled = true; fx.logoCustomPath.clear(); }},
        {"image overlay",
         [](ProgramFx& fx, const std::string& path) {
             ProgramImageOverlay overlay;
             overlay.id = "bad";
             overlay.path = path;
             fx.imageOverlays = {overlay};
         },
         [](ProgramFx& fx) { fx.imageOverlays.clear(); }},
        {"team logo in esports",
         [](ProgramFx& fx, const std::string& path) {
             fx.scoreboardEnabled = true;
             fx.scoreboardStyle = ScoreboardStyle::esports;
             fx.teamALogoPath = path;
         },
         [](ProgramFx& fx) {
             fx.scoreboardEnabled = true;
             fx.scoreboardStyle = ScoreboardStyle::esports;
         }},
        {"team logo in the pill",
         [](ProgramFx& fx, const std::string& path) {
             fx.scoreboardEnabled = true;
             fx.teamBLogoPath = path;
         },
         [](ProgramFx& fx) { fx.scoreboardEnabled = true; }},
    };
    // Absent from the cache (missing, unreadable, refused) or decoded to nothing.
    const std::vector<std::optional<QImage>> pictures = {std::nullopt, QImage(), QImage(0, 0, QImage::Format_ARGB32)};
    // Four uses times three broken pictures give twelve cases. The fallback frame is rendered once
    // per use.
    for (const Use& use : uses) {
        ProgramSnapshot fallback;
        use.without(fallback.state.programFx);
        const QImage expected = renderGraphics(fallback, kNow);
        for (const auto& picture : pictures) {
            ProgramSnapshot snapshot;
            use.set(snapshot.state.programFx, "/pictures/broken.png");
            if (picture)
                snapshot.pictures.insert(QStringLiteral("/pictures/broken.png"), *picture);
            EXPECT_EQ(renderGraphics(snapshot, kNow), expected) << use.name;
            // A broken picture must not add or remove a grabbable box compared with the fallback.
            EXPECT_EQ(ProgramGraphics::overlayBoxes(snapshot, test::kCanvas).size(),
                      ProgramGraphics::overlayBoxes(fallback, test::kCanvas).size())
                << use.name;
        }
    }
}

}  // namespace
}  // namespace vlm::app
