/*
 * Checks the program layout in two ways. ProgramLayout tests call ProgramRenderer::layout on a
 * canvas and compare the primary area and the three cells with rectangles worked out by hand,
 * using 3-unit gaps between areas, 8-unit inset margins and an inset width of pipScale × (canvas
 * width − 16). ProgramLayoutPicture tests render the scene's 1280 x 720 frame and sample pixels
 * for the slot colours, dark gaps, inset frames, rounded corners and empty areas. Table-driven
 * cases run under SCOPED_TRACE so that a failure names its case.
 */
#include "program_scene.h"

#include <QPainter>

#include <limits>
#include <optional>
#include <vector>

namespace vlm::app::test {
namespace {

using Mode = CameraPresetLayoutMode;

// Rectangles of the 640 x 360 frame worked out by hand from the layout rules.
struct GeometryCase {
    const char* name;
    Mode mode;
    SplitDirection direction;
    SplitRatio ratio;
    GridArrangement arrangement;
    double pipScale;
    QRectF primary;
    std::vector<QRectF> cells;
};

// Worked numbers for 640 x 360: two areas side by side share 640 − 3 = 637, so 318.5 each, or
// 424.67 and 212.33 at 2:1. Three areas share 634, so 211.33 each. The 0.34 inset is 0.34 × 624 =
// 212.16 wide and 212.16 × 9/16 = 119.34 tall, placed 8 in from the right and bottom: 640 − 8 −
// 212.16 = 419.84 and 360 − 8 − 119.34 = 232.66.
TEST(ProgramLayout, PlacesThePrimaryAreaAndCellsOfEveryExampleFrame)
{
    // The width each of three columns gets from 640 after two 3-unit gaps.
    const double third = 634.0 / 3;
    const std::vector<GeometryCase> cases = {
        {"single", Mode::single, SplitDirection::horizontal, SplitRatio::even, GridArrangement::quad, 0.34,
         {0, 0, 640, 360}, {}},
        {"side by side, even", Mode::sideBySide, SplitDirection::horizontal, SplitRatio::even, GridArrangement::quad,
         0.34, {0, 0, 318.5, 360}, {{321.5, 0, 318.5, 360}}},
        {"side by side, 2:1", Mode::sideBySide, SplitDirection::horizontal, SplitRatio::primaryLarger,
         GridArrangement::quad, 0.34, {0, 0, 637.0 * 2 / 3, 360}, {{637.0 * 2 / 3 + 3, 0, 637.0 / 3, 360}}},
        {"side by side vertical, 1:2", Mode::sideBySide, SplitDirection::vertical, SplitRatio::secondaryLarger,
         GridArrangement::quad, 0.34, {0, 0, 640, 119}, {{0, 122, 640, 238}}},
        {"split vertical ignores the direction", Mode::splitVertical, SplitDirection::horizontal,
         SplitRatio::secondaryLarger, GridArrangement::quad, 0.34, {0, 0, 640, 119}, {{0, 122, 640, 238}}},
        {"picture in picture 0.34", Mode::pictureInPicture, SplitDirection::horizontal, SplitRatio::even,
         GridArrangement::quad, 0.34, {0, 0, 640, 360}, {{419.84, 232.66, 212.16, 119.34}}},
        {"picture in picture 0.5", Mode::pictureInPicture, SplitDirection::horizontal, SplitRatio::even,
         GridArrangement::quad, 0.5, {0, 0, 640, 360}, {{320, 176.5, 312, 175.5}}},
        {"grid quad", Mode::grid, SplitDirection::horizontal, SplitRatio::even, GridArrangement::quad, 0.34,
         {0, 0, 318.5, 178.5}, {{321.5, 0, 318.5, 178.5}, {0, 181.5, 318.5, 178.5}, {321.5, 181.5, 318.5, 178.5}}},
        {"grid left feature", Mode::grid, SplitDirection::horizontal, SplitRatio::even, GridArrangement::leftFeature,
         0.34, {0, 0, 637.0 * 2 / 3, 360},
         {{637.0 * 2 / 3 + 3, 0, 637.0 / 3, 118}, {637.0 * 2 / 3 + 3, 121, 637.0 / 3, 118},
          {637.0 * 2 / 3 + 3, 242, 637.0 / 3, 118}}},
        {"grid right feature", Mode::grid, SplitDirection::horizontal, SplitRatio::even, GridArrangement::rightFeature,
         0.34, {637.0 / 3 + 3, 0, 637.0 * 2 / 3, 360},
         {{0, 0, 637.0 / 3, 118}, {0, 121, 637.0 / 3, 118}, {0, 242, 637.0 / 3, 118}}},
        {"grid top feature", Mode::grid, SplitDirection::horizontal, SplitRatio::even, GridArrangement::topFeature,
         0.34, {0, 0, 640, 238}, {{0, 241, third, 119}, {third + 3, 241, third, 119}, {2 * third + 6, 241, third, 119}}},
        {"grid bottom feature", Mode::grid, SplitDirection::horizontal, SplitRatio::even,
         GridArrangement::bottomFeature, 0.34, {0, 122, 640, 238},
         {{0, 0, third, 119}, {third + 3, 0, third, 119}, {2 * third + 6, 0, third, 119}}},
        {"triple", Mode::triple, SplitDirection::horizontal, SplitRatio::even, GridArrangement::quad, 0.34,
         {0, 0, third, 360}, {{third + 3, 0, third, 360}, {2 * third + 6, 0, third, 360}}},
        {"triple vertical ignores the direction", Mode::tripleVertical, SplitDirection::horizontal, SplitRatio::even,
         GridArrangement::quad, 0.34, {0, 0, 640, 118}, {{0, 121, 640, 118}, {0, 242, 640, 118}}},
        {"mosaic has no gaps", Mode::mosaic, SplitDirection::horizontal, SplitRatio::even, GridArrangement::quad, 0.34,
         {0, 0, 320, 180}, {{320, 0, 320, 180}, {0, 180, 320, 180}, {320, 180, 320, 180}}},
        {"dual picture in picture", Mode::dualPip, SplitDirection::horizontal, SplitRatio::even,
         GridArrangement::quad, 0.34, {0, 0, 640, 360},
         {{419.84, 232.66, 212.16, 119.34}, {8, 232.66, 212.16, 119.34}}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so settings from the previous case can't leak in.
        ProgramScene scene;
        scene.snapshot.state.programLayoutMode = c.mode;
        scene.fx().splitDirection = c.direction;
        scene.fx().splitRatio = c.ratio;
        scene.fx().gridArrangement = c.arrangement;
        scene.fx().pipScale = c.pipScale;
        // dualPip keeps its corners whatever the setting says.
        scene.fx().pipCorner = c.mode == Mode::dualPip ? OverlayCorner::topLeft : OverlayCorner::bottomRight;
        const ProgramLayoutPass pass = ProgramRenderer::layout(scene.snapshot, QSizeF(640, 360));
        // A tolerance of 0.01 absorbs the repeating decimals of the thirds written in the table.
        auto expectRect = [](const QRectF& actual, const QRectF& expected) {
            EXPECT_NEAR(actual.x(), expected.x(), 0.01);
            EXPECT_NEAR(actual.y(), expected.y(), 0.01);
            EXPECT_NEAR(actual.width(), expected.width(), 0.01);
            EXPECT_NEAR(actual.height(), expected.height(), 0.01);
        };
        expectRect(pass.primary, c.primary);
        // Every mode listed must yield three cells, and cells a mode doesn't use must be empty.
        ASSERT_EQ(pass.cells.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            if (i < c.cells.size())
                expectRect(pass.cells[i], c.cells[i]);
            else
                EXPECT_TRUE(pass.cells[i].isEmpty());
        }
    }
}

TEST(ProgramLayout, CanvasIsTheWideConsolesBoxWidthAtEveryAspect)
{
    // The width stays 624 and the height follows the aspect: 624 × 9/16 = 351 for landscape, 624
    // for square, and 624 × 16/9 ≈ 1109.33 for portrait.
    EXPECT_EQ(ProgramRenderer::canvasFor(ProgramAspect::landscape16x9), QSizeF(624, 351));
    EXPECT_EQ(ProgramRenderer::canvasFor(ProgramAspect::square1x1), QSizeF(624, 624));
    EXPECT_NEAR(ProgramRenderer::canvasFor(ProgramAspect::portrait9x16).height(), 624.0 * 16 / 9, 1e-9);
}

TEST(ProgramLayout, BorderlessInsetsTouchTheEdgesAndGapsClose)
{
    ProgramScene scene;
    scene.fx().layoutBorderless = true;
    scene.snapshot.state.programLayoutMode = Mode::pictureInPicture;
    scene.fx().pipCorner = OverlayCorner::topLeft;
    // Borderless drops the 8-unit margin, so the inset sits at (0, 0) and its width is 0.34 × 640
    // = 217.6, against 0.34 × 624 with borders.
    auto pass = ProgramRenderer::layout(scene.snapshot, QSizeF(640, 360));
    EXPECT_EQ(pass.cells[0].topLeft(), QPointF(0, 0));
    EXPECT_NEAR(pass.cells[0].width(), 0.34 * 640, 1e-9);
    scene.snapshot.state.programLayoutMode = Mode::sideBySide;
    pass = ProgramRenderer::layout(scene.snapshot, QSizeF(640, 360));
    // Without the 3-unit gap, the two halves meet at 320.
    EXPECT_DOUBLE_EQ(pass.primary.right(), 320);
    EXPECT_DOUBLE_EQ(pass.cells[0].left(), 320);
}

TEST(ProgramLayout, InsetScalesOutsideTheirRangeAreHeldToIt)
{
    struct ScaleCase {
        double pipScale;
        double width;
    };
    // Out-of-range scales are held to the range: 0.05 gives 0.2 × 624 = 124.8 and 0.9 gives 0.5 ×
    // 624 = 312, while NaN and infinity fall back to 0.34.
    const std::vector<ScaleCase> cases = {{0.05, 0.2 * 624},
                                          {0.9, 0.5 * 624},
                                          {std::numeric_limits<double>::quiet_NaN(), 0.34 * 624},
                                          {std::numeric_limits<double>::infinity(), 0.34 * 624}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.pipScale);
        ProgramScene scene;
        scene.snapshot.state.programLayoutMode = Mode::pictureInPicture;
        scene.fx().pipScale = c.pipScale;
        EXPECT_NEAR(ProgramRenderer::layout(scene.snapshot, QSizeF(640, 360)).cells[0].width(), c.width, 1e-9);
        // And it draws: the inset's middle shows the slot's camera.
        const QImage frame = scene.frame();
        // 2.05 approximates the 1280 / 624 scale from canvas to frame. The x is 16 px (8 units) in
        // from the right edge, less half the inset's width: for 124.8, int(127.92) = 127 gives x =
        // 1137. The y is 20 px above the inset's bottom edge.
        EXPECT_EQ(frame.pixel(1280 - 16 - int(c.width * 2.05 / 2), 720 - 16 - 20), kGreen);
    }
}

TEST(ProgramLayout, OutsideTheMainRoleOnlyThePrimaryAreaTakesTaps)
{
    ProgramScene scene;
    // Outside the main role the primary area spans the whole canvas and every cell is empty, even
    // in grid mode.
    scene.snapshot.isMain = false;
    scene.snapshot.state.programLayoutMode = Mode::grid;
    const auto pass = ProgramRenderer::layout(scene.snapshot, QSizeF(624, 351));
    EXPECT_EQ(pass.primary, QRectF(0, 0, 624, 351));
    for (const QRectF& cell : pass.cells)
        EXPECT_TRUE(cell.isEmpty());
}

// Where each colour must show on the 1280 x 720 broadcast frame, as fractions of it, and the
// boundaries between neighbours (x when vertical, else y) where a gap shows unless borderless.
struct Probe {
    double x;
    double y;
    QRgb colour;
};
struct Boundary {
    // True for a vertical line, where at is an x fraction and along a y fraction; false swaps the
    // two.
    bool isVertical;
    double at;
    // The other coordinate of the probe along the boundary.
    double along;
};
struct PictureCase {
    const char* name;
    Mode mode;
    SplitDirection direction;
    SplitRatio ratio;
    GridArrangement arrangement;
    std::vector<Probe> probes;
    std::vector<Boundary> boundaries;
};

// Boundary fractions come from the 624 x 351 canvas. The left feature's primary is (624 − 3) × 2/3
// = 414 wide, so its gap's middle is at 415.5. Three stacked rows are (351 − 6)/3 = 115 tall,
// putting the gap middles at 116.5 and 234.5.
std::vector<PictureCase> pictureCases()
{
    using D = SplitDirection;
    using R = SplitRatio;
    using G = GridArrangement;
    std::vector<PictureCase> cases = {
        {"single", Mode::single, D::horizontal, R::even, G::quad, {{0.5, 0.5, kRed}, {0.9, 0.9, kRed}}, {}},
        {"mosaic", Mode::mosaic, D::horizontal, R::even, G::quad,
         {{0.25, 0.25, kRed}, {0.75, 0.25, kGreen}, {0.25, 0.75, kBlue}, {0.75, 0.75, kYellow}}, {}},
        {"quad", Mode::grid, D::horizontal, R::even, G::quad,
         {{0.25, 0.25, kRed}, {0.75, 0.25, kGreen}, {0.25, 0.75, kBlue}, {0.75, 0.75, kYellow}},
         {{true, 0.5, 0.25}, {true, 0.5, 0.75}, {false, 0.5, 0.25}, {false, 0.5, 0.75}}},
        {"left feature", Mode::grid, D::horizontal, R::even, G::leftFeature,
         {{0.33, 0.5, kRed}, {0.83, 0.16, kGreen}, {0.83, 0.5, kBlue}, {0.83, 0.84, kYellow}},
         {{true, 415.5 / 624, 0.5}, {false, 116.5 / 351, 0.83}, {false, 234.5 / 351, 0.83}}},
        {"right feature", Mode::grid, D::horizontal, R::even, G::rightFeature,
         {{0.67, 0.5, kRed}, {0.17, 0.16, kGreen}, {0.17, 0.5, kBlue}, {0.17, 0.84, kYellow}},
         {{true, 208.5 / 624, 0.5}, {false, 116.5 / 351, 0.17}}},
        {"top feature", Mode::grid, D::horizontal, R::even, G::topFeature,
         {{0.5, 0.33, kRed}, {0.17, 0.83, kGreen}, {0.5, 0.83, kBlue}, {0.83, 0.83, kYellow}},
         {{false, 233.5 / 351, 0.5}, {true, 207.5 / 624, 0.83}, {true, 416.5 / 624, 0.83}}},
        {"bottom feature", Mode::grid, D::horizontal, R::even, G::bottomFeature,
         {{0.5, 0.67, kRed}, {0.17, 0.17, kGreen}, {0.5, 0.17, kBlue}, {0.83, 0.17, kYellow}},
         {{false, 117.5 / 351, 0.5}}},
    };
    // Each case below is built for both split directions. at() swaps the along and across
    // coordinates for columns, length is 624 for a row and 351 for a column, and a row's boundary
    // is a vertical line. For 2:1 in a row: ((624 − 3) × 2/3 + 1.5) / 624 = 415.5 / 624.
    for (const D direction : {D::horizontal, D::vertical}) {
        const bool isRow = direction == D::horizontal;
        auto at = [isRow](double along, double across) { return isRow ? std::pair(along, across) : std::pair(across, along); };
        auto probe = [&](double along, QRgb colour) {
            const auto [x, y] = at(along, 0.5);
            return Probe{x, y, colour};
        };
        const double length = isRow ? 624 : 351;
        cases.push_back({"side by side even", Mode::sideBySide, direction, R::even, G::quad,
                         {probe(0.25, kRed), probe(0.75, kGreen)}, {{isRow, 0.5, 0.5}}});
        cases.push_back({"side by side 2:1", Mode::sideBySide, direction, R::primaryLarger, G::quad,
                         {probe(0.33, kRed), probe(0.84, kGreen)}, {{isRow, ((length - 3) * 2 / 3 + 1.5) / length, 0.5}}});
        cases.push_back({"side by side 1:2", Mode::sideBySide, direction, R::secondaryLarger, G::quad,
                         {probe(0.16, kRed), probe(0.67, kGreen)}, {{isRow, ((length - 3) / 3 + 1.5) / length, 0.5}}});
        cases.push_back({"triple", Mode::triple, direction, R::even, G::quad,
                         {probe(0.16, kRed), probe(0.5, kGreen), probe(0.84, kBlue)},
                         {{isRow, ((length - 6) / 3 + 1.5) / length, 0.5}, {isRow, ((length - 6) * 2 / 3 + 4.5) / length, 0.5}}});
        // These two stack whatever the direction says.
        cases.push_back({"triple vertical", Mode::tripleVertical, direction, R::even, G::quad,
                         {{0.5, 0.16, kRed}, {0.5, 0.5, kGreen}, {0.5, 0.84, kBlue}},
                         {{false, 116.5 / 351, 0.5}, {false, 234.5 / 351, 0.5}}});
        cases.push_back({"split vertical 2:1", Mode::splitVertical, direction, R::primaryLarger, G::quad,
                         {{0.5, 0.33, kRed}, {0.5, 0.84, kGreen}}, {{false, 233.5 / 351, 0.5}}});
    }
    return cases;
}

TEST(ProgramLayoutPicture, EveryLayoutShowsItsCellsAndDarkGapsOnTheBroadcastFrame)
{
    // Each case runs with and without borders; the probes must pass both ways, and only the gaps
    // change.
    for (const PictureCase& c : pictureCases()) {
        for (const bool borderless : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (c.direction == SplitDirection::vertical ? " vertical" : "") +
                         (borderless ? " borderless" : ""));
            ProgramScene scene;
            scene.snapshot.state.programLayoutMode = c.mode;
            scene.fx().splitDirection = c.direction;
            scene.fx().splitRatio = c.ratio;
            scene.fx().gridArrangement = c.arrangement;
            scene.fx().layoutBorderless = borderless;
            const QImage frame = scene.frame();
            // Compares the mean colour around each probe point with the slot colour using isNear
            // at tolerance 2.
            for (const Probe& p : c.probes)
                EXPECT_TRUE(isNear(meanAround(frame, int(p.x * 1280), int(p.y * 720)), QColor::fromRgba(p.colour), 2))
                    << "at " << p.x << "," << p.y;
            for (const Boundary& b : c.boundaries) {
                // Converts the fractions to frame pixels: across is the line's position and along
                // is a point on it.
                const int across = int(b.at * (b.isVertical ? 1280 : 720));
                const int along = int(b.along * (b.isVertical ? 720 : 1280));
                const QColor middle = b.isVertical ? frame.pixelColor(across, along) : frame.pixelColor(along, across);
                // A 3-unit gap is six pixels wide at this size: its middle is black; borderless,
                // the neighbours meet and the middle pixel is one of their colours.
                EXPECT_EQ(isDark(middle), !borderless) << "boundary at " << b.at;
            }
        }
    }
}

// At about 2.05 px per unit, the quad's 3-unit gaps cover x 637 to 642 and y 357 to 362 around the
// frame's middle, with the slot colours two pixels to either side.
TEST(ProgramLayoutPicture, ProductionQuadGapsLieAtTheirPixels)
{
    ProgramScene scene;
    scene.snapshot.state.programLayoutMode = Mode::grid;
    const QImage frame = scene.frame();
    for (int x = 637; x <= 642; ++x)
        EXPECT_TRUE(isDark(frame.pixelColor(x, 180))) << x;
    for (int y = 357; y <= 362; ++y)
        EXPECT_TRUE(isDark(frame.pixelColor(320, y))) << y;
    EXPECT_EQ(frame.pixel(635, 180), kRed);
    EXPECT_EQ(frame.pixel(644, 180), kGreen);
    EXPECT_EQ(frame.pixel(320, 355), kRed);
    EXPECT_EQ(frame.pixel(320, 364), kBlue);
}

// The first and last column (or row) along a line through the image where the colour shows.
std::pair<int, int> extentOf(const QImage& frame, QRgb colour, int fixed, bool alongX)
{
    // Returns −1, −1 when the colour never appears; isNear at tolerance 8 lets antialiased edge
    // pixels count.
    int first = -1, last = -1;
    const int length = alongX ? frame.width() : frame.height();
    for (int i = 0; i < length; ++i) {
        const QColor c = alongX ? frame.pixelColor(i, fixed) : frame.pixelColor(fixed, i);
        if (isNear(c, QColor::fromRgba(colour), 8)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

TEST(ProgramLayoutPicture, ProductionInsetSitsBottomRightWithItsFrame)
{
    ProgramScene scene;
    scene.snapshot.state.programLayoutMode = Mode::pictureInPicture;
    const QImage frame = scene.frame();
    // 424 x 239 at (840, 465): the frame's stroke takes its outer three pixels.
    const auto [left, right] = extentOf(frame, kGreen, 584, true);
    // Row 584 and column 1052 both pass through the inset, so the extents measure its green body.
    const auto [top, bottom] = extentOf(frame, kGreen, 1052, false);
    EXPECT_NEAR(left, 843, 1);
    EXPECT_NEAR(right, 1260, 1);
    EXPECT_NEAR(top, 468, 1);
    EXPECT_NEAR(bottom, 700, 1);
    // Red just left of and just above the inset shows the main camera around it, while x 841 falls
    // on the white frame.
    EXPECT_EQ(frame.pixel(837, 584), kRed);
    EXPECT_GT(frame.pixelColor(841, 584).blue(), 180) << "white frame";
    EXPECT_EQ(frame.pixel(1052, 462), kRed);
}

TEST(ProgramLayoutPicture, HalfScaleInsetOfTheExampleFrameAtDoubleSize)
{
    ProgramScene scene;
    scene.snapshot.state.programLayoutMode = Mode::pictureInPicture;
    scene.fx().pipScale = 0.5;
    scene.fx().roundedCorners = false;
    // Painting directly into a black image with render lets the test choose the scale and time
    // itself instead of going through scene.frame().
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        // Scaling the painter by 2 draws the 640 x 360 layout at 1280 x 720, which turns the
        // half-scale inset of 312 x 175.5 at (320, 176.5) into 624 x 351 at (640, 353).
        painter.scale(2, 2);
        ProgramRenderer::render(painter, scene.snapshot, QSizeF(640, 360), 1000);
    }
    // 624 x 351 at (640, 353); square corners, so the frame runs to the very corner.
    EXPECT_EQ(frame.pixel(637, 500), kRed);
    EXPECT_GT(frame.pixelColor(641, 355).blue(), 180);
    EXPECT_EQ(frame.pixel(645, 358), kGreen);
    EXPECT_EQ(frame.pixel(1258, 698), kGreen);
    // The inset ends at (1264, 704), so (1270, 710) lies past its bottom-right corner and shows
    // the camera behind it.
    EXPECT_EQ(frame.pixel(1270, 710), kRed);
}

TEST(ProgramLayoutPicture, InsetsStaySixteenByNineInPortraitAndSquare)
{
    // Both frames are 720 wide; the sampled row is 83 px above the bottom, inside the inset.
    for (const QSize size : {QSize(720, 1280), QSize(720, 720)}) {
        SCOPED_TRACE(size.height());
        ProgramScene scene;
        scene.snapshot.state.programLayoutMode = Mode::pictureInPicture;
        scene.fx().roundedCorners = false;
        const QImage frame = scene.frame(1000, size);
        // A row and a column through the inset's middle.
        const int row = size.height() - 16 - 67;
        const auto [left, right] = extentOf(frame, kGreen, row, true);
        const int column = (left + right) / 2;
        const auto [top, bottom] = extentOf(frame, kGreen, column, false);
        ASSERT_GT(right, left);
        const double width = right - left + 1 + 2 * 1.7;
        const double height = bottom - top + 1 + 2 * 1.7;
        EXPECT_NEAR(width / height, 16.0 / 9.0, 0.04);
        // The inset is 0.34 × (624 − 16) canvas units wide, scaled to the frame: 0.34 × 608 × 720
        // / 624 ≈ 238.5 px for both sizes.
        EXPECT_NEAR(width, 0.34 * 608 * size.width() / 624.0, 2);
    }
}

TEST(ProgramLayoutPicture, ABroadcastShowsPlainDarkAreasWhereNothingIsAssigned)
{
    for (const Mode mode : {Mode::single, Mode::grid}) {
        SCOPED_TRACE(int(mode));
        ProgramScene scene;
        // With no program camera and no slots, every area is unassigned.
        scene.snapshot.state.programNodeId.reset();
        scene.snapshot.state.programLayoutSlots = {};
        scene.snapshot.state.programLayoutMode = mode;
        scene.snapshot.broadcastActive = true;
        const QImage frame = scene.frame();
        // Samples one point in each quadrant; during a broadcast, every one must be the bare dark
        // fill.
        for (const auto& [x, y] : {std::pair(320, 180), std::pair(960, 540), std::pair(960, 180), std::pair(100, 620)})
            EXPECT_EQ(frame.pixel(x, y), 0xFF101216u) << x << "," << y;
        // Without a broadcast the hints ask for a tap: something is drawn at the centres.
        scene.snapshot.broadcastActive = false;
        const QImage hinted = scene.frame();
        // The hint is looked for around (640, 300) in single mode and at the top-left cell's
        // middle (320, 180) in grid mode; any pixel other than the fill within ±30 px counts.
        const QPoint centre = mode == Mode::single ? QPoint(640, 300) : QPoint(320, 180);
        bool hasMark = false;
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx)
                hasMark = hasMark || hinted.pixel(centre.x() + dx, centre.y() + dy) != 0xFF101216u;
        EXPECT_TRUE(hasMark);
    }
}

TEST(ProgramLayoutPicture, RoundedCornersAreBlackAndOpaqueOnTheBroadcast)
{
    for (const bool rounded : {true, false}) {
        SCOPED_TRACE(rounded);
        ProgramScene scene;
        scene.fx().roundedCorners = rounded;
        const QImage frame = scene.frame();
        // The frame must be RGBA8888, and each corner sample must be fully opaque, dark when the
        // corners are rounded and not dark when they are square.
        EXPECT_EQ(frame.format(), QImage::Format_RGBA8888);
        // (2, 717) sits just inside the bottom-left corner, still within the rounding.
        for (const QPoint corner : {QPoint(0, 0), QPoint(1279, 0), QPoint(0, 719), QPoint(1279, 719), QPoint(2, 717)}) {
            EXPECT_EQ(frame.pixelColor(corner).alpha(), 255);
            EXPECT_EQ(isDark(frame.pixelColor(corner)), rounded) << corner.x() << "," << corner.y();
        }
        // Red at (20, 360) shows the camera still reaches the frame's left edge.
        EXPECT_EQ(frame.pixel(20, 360), kRed);
    }
}

TEST(ProgramLayoutPicture, OutsideTheMainRoleOnlyTheProgramCameraIsDrawnUnfiltered)
{
    ProgramScene scene;
    scene.snapshot.isMain = false;
    scene.snapshot.state.programLayoutMode = CameraPresetLayoutMode::grid;
    // Grid mode, the mono filter and a slate are all set. With isMain false, the frame still shows
    // the red program camera in the top-right and bottom-left quadrants, so none of them is
    // applied.
    scene.fx().filter = ProgramFilter::mono;
    scene.fx().slate = ProgramSlate::beRightBack;
    const QImage frame = scene.frame();
    EXPECT_EQ(frame.pixel(960, 180), kRed);
    EXPECT_EQ(frame.pixel(320, 540), kRed);
}

}  // namespace
}  // namespace vlm::app::test
