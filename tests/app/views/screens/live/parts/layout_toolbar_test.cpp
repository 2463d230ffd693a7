/*
 * Tests for the live screen's layout toolbar and the aspect quick bar. ToolbarFixture hosts a
 * LayoutToolbar over the shared view model and reads back the option rows it shows. Tests click
 * mode cards, option rows, switches and clear buttons, then check the view model's layout state
 * and the rows rebuilt after each change. The last tests cover card width arithmetic and the quick
 * bar's locked and unlocked taps.
 */
#include "parts_fixture.h"

#include "views/screens/live/parts/layout/aspect_quick_bar.h"
#include "views/screens/live/parts/layout/layout_mode_card.h"
#include "views/screens/live/parts/layout/layout_modes.h"
#include "views/screens/live/parts/layout/layout_option_row_view.h"
#include "views/screens/live/parts/layout/layout_toolbar.h"
#include "views/widgets/toggle_switch.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickAt;
using vlm::app::testing::clickWidget;
using Mode = CameraPresetLayoutMode;
using Kind = LayoutOptionRow::Kind;

struct ToolbarFixture : PartsFixture {
    LayoutToolbar* toolbar = host(new LayoutToolbar(*viewModel));

    // First row view of the given kind, or nullptr when the current mode or state does not offer
    // it.
    LayoutOptionRowView* rowOf(Kind kind) const
    {
        for (LayoutOptionRowView* view : toolbar->rowViews()) {
            if (view->row().kind == kind)
                return view;
        }
        return nullptr;
    }
    // Kinds of all shown rows in order, compared as a whole against each mode's expected list.
    std::vector<Kind> rowKinds() const
    {
        std::vector<Kind> kinds;
        for (LayoutOptionRowView* view : toolbar->rowViews())
            kinds.push_back(view->row().kind);
        return kinds;
    }
};

TEST(LayoutToolbarTest, EachModeCardSetsItsModeAndShowsItsRows)
{
    // Expected rows per mode, in display order. Every mode ends with roundedCorners, and the
    // frameless row is absent for single and mosaic.
    const struct {
        Mode mode;
        std::vector<Kind> rows;
    } cases[] = {
        // One picture has no gaps to take away.
        {Mode::single, {Kind::roundedCorners}},
        {Mode::pictureInPicture, {Kind::slot, Kind::frameless, Kind::roundedCorners}},
        {Mode::dualPip, {Kind::slot, Kind::slot, Kind::frameless, Kind::roundedCorners}},
        {Mode::sideBySide, {Kind::slot, Kind::orientation, Kind::splitRatio, Kind::frameless, Kind::roundedCorners}},
        {Mode::splitVertical, {Kind::slot, Kind::splitRatio, Kind::frameless, Kind::roundedCorners}},
        {Mode::triple, {Kind::slot, Kind::slot, Kind::orientation, Kind::frameless, Kind::roundedCorners}},
        {Mode::tripleVertical, {Kind::slot, Kind::slot, Kind::frameless, Kind::roundedCorners}},
        {Mode::grid, {Kind::slot, Kind::slot, Kind::slot, Kind::gridArrangement, Kind::frameless, Kind::roundedCorners}},
        {Mode::mosaic, {Kind::slot, Kind::slot, Kind::slot, Kind::roundedCorners}},
    };
    ToolbarFixture fixture;
    // Whatever the mode before, so that each card really changes it.
    fixture.viewModel->setProgramLayoutMode(Mode::mosaic);
    for (const auto& entry : cases) {
        SCOPED_TRACE(layoutModeLabel(entry.mode).toStdString());
        const auto card = std::find_if(fixture.toolbar->modeCards().begin(), fixture.toolbar->modeCards().end(),
                                       [&](LayoutModeCard* c) { return c->mode() == entry.mode; });
        ASSERT_NE(card, fixture.toolbar->modeCards().end());
        clickWidget(*card);
        EXPECT_EQ(fixture.state().programLayoutMode, entry.mode);
        EXPECT_TRUE((*card)->isSelected());
        EXPECT_EQ(fixture.rowKinds(), entry.rows);
    }
    // flushSaves writes pending changes, so the stored preference reflects the last card clicked,
    // mosaic, as the text "mosaic".
    fixture.viewModel->flushSaves();
    EXPECT_EQ(fixture.preferences.getString(LocalCameraStore::kProgramLayoutMode), QStringLiteral("mosaic"));
}

TEST(LayoutToolbarTest, CyclingOptionsComeBackToTheirFirstValue)
{
    // Taps in each case equal the number of values, and the last value listed is the starting one,
    // so the cycle ends where it began. For example, the split ratio goes 70 / 30, then 30 / 70,
    // then back to 50 / 50.
    const struct {
        Mode mode;
        Kind kind;
        int taps;
        std::vector<QString> values;
    } cases[] = {
        {Mode::sideBySide, Kind::splitRatio, 3, {"70 / 30", "30 / 70", "50 / 50"}},
        {Mode::grid, Kind::gridArrangement, 5, {"Left feature", "Top feature", "Right feature", "Bottom feature", "2×2"}},
        {Mode::triple, Kind::orientation, 2, {"Stacked", "Columns"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(int(entry.kind));
        ToolbarFixture fixture;
        fixture.viewModel->setProgramLayoutMode(entry.mode);
        for (int tap = 0; tap < entry.taps; ++tap) {
            // The row is looked up again on each tap instead of being kept, so the check holds
            // even when the toolbar rebuilds its row views after a change.
            LayoutOptionRowView* row = fixture.rowOf(entry.kind);
            ASSERT_NE(row, nullptr);
            clickWidget(row);
            vlm::test::pumpEvents(1);
            ASSERT_NE(fixture.rowOf(entry.kind), nullptr);
            EXPECT_EQ(fixture.rowOf(entry.kind)->row().value, entry.values[std::size_t(tap)]);
        }
    }
}

TEST(LayoutToolbarTest, OptionsChangeTheLookAsItIsWhenTheyApply)
{
    ToolbarFixture fixture;
    fixture.viewModel->setProgramLayoutMode(Mode::sideBySide);
    // Changed elsewhere after the toolbar last drew.
    ProgramFx fx = fixture.state().programFx;
    fx.logoEnabled = true;
    fx.tickerText = "hello";
    fixture.viewModel->setProgramFx(fx);

    clickWidget(fixture.rowOf(Kind::splitRatio));
    // Rounded corners start on and frameless starts off, so one click on each switch flips them to
    // the values checked below.
    fixture.rowOf(Kind::roundedCorners)->switchControl()->click();
    fixture.rowOf(Kind::frameless)->switchControl()->click();
    vlm::test::pumpEvents(1);
    const ProgramFx& after = fixture.state().programFx;
    EXPECT_EQ(after.splitRatio, SplitRatio::primaryLarger);
    EXPECT_FALSE(after.roundedCorners);
    EXPECT_TRUE(after.layoutBorderless);
    EXPECT_TRUE(after.logoEnabled);
    EXPECT_EQ(after.tickerText, "hello");
}

TEST(LayoutToolbarTest, SwapIsOfferedOnlyForACellCameraThatCanCarryAPicture)
{
    // A swap row is offered only for a device camera in a cell. A stream whose address is only
    // whitespace, a still image, or an empty cell gets none.
    const struct {
        const char* name;
        std::function<void(ToolbarFixture&)> fill;
        bool offersSwap;
    } cases[] = {
        {"nothing", [](ToolbarFixture&) {}, false},
        {"device camera",
         [](ToolbarFixture& f) {
             LocalCameraFields device;
             device.name = "Desk";
             device.kind = LocalCameraSourceKind::deviceCamera;
             f.viewModel->addOrUpdateLocalCamera(device);
             // The camera just added is the last local camera; it fills cell 0 under the fixture's
             // own id.
             f.viewModel->setProgramLayoutSlot(0, f.ownId(), f.state().localCameras.back().id);
         },
         true},
        {"stream without address",
         [](ToolbarFixture& f) {
             LocalCameraFields stream;
             stream.name = "Dead";
             stream.kind = LocalCameraSourceKind::externalStream;
             stream.streamUrl = "  ";
             f.viewModel->addOrUpdateLocalCamera(stream);
             f.viewModel->setProgramLayoutSlot(0, f.ownId(), f.state().localCameras.back().id);
         },
         false},
        {"still picture", [](ToolbarFixture& f) { f.viewModel->setProgramLayoutImage(0, "/data/fx_images/1_a.png"); }, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ToolbarFixture fixture;
        fixture.viewModel->setProgramLayoutMode(Mode::pictureInPicture);
        entry.fill(fixture);
        vlm::test::pumpEvents(1);
        EXPECT_EQ(fixture.rowOf(Kind::swap) != nullptr, entry.offersSwap);
    }
}

TEST(LayoutToolbarTest, FilledCellClearsFromItsRow)
{
    ToolbarFixture fixture;
    fixture.viewModel->setProgramLayoutMode(Mode::pictureInPicture);
    fixture.viewModel->setProgramLayoutImage(0, "/data/fx_images/1_a.png");
    LayoutOptionRowView* slot = fixture.rowOf(Kind::slot);
    ASSERT_NE(slot, nullptr);
    // An image in a cell shows the subtitle "Still image" and a clear button on that row.
    EXPECT_EQ(slot->row().subtitle, QStringLiteral("Still image"));
    ASSERT_NE(slot->clearButton(), nullptr);
    slot->clearButton()->click();
    vlm::test::pumpEvents(1);
    // Clearing empties cell 0 and returns the row to its empty-cell prompt.
    EXPECT_FALSE(fixture.state().programLayoutSlot(0).has_value());
    EXPECT_EQ(fixture.rowOf(Kind::slot)->row().subtitle, QStringLiteral("Tap to add a camera or image"));
}

TEST(LayoutToolbarTest, FourCardsFitTheWidth)
{
    // cardWidthFor returns the widest card for which four cards plus 24 fit. For 401, 4 * 94 + 24
    // = 400 fits, while 4 * 95 + 24 = 404 does not, so the width is 94.
    for (const int width : {300, 401, 523, 640}) {
        const int card = LayoutToolbar::cardWidthFor(width);
        EXPECT_LE(4 * card + 24, width) << width;
        EXPECT_GT(4 * (card + 1) + 24, width) << width;
    }
}

TEST(AspectQuickBarTest, LockedBarIgnoresTapsAndUnlockedBarSelects)
{
    std::vector<ProgramAspect> selected;
    QWidget window;
    auto* bar = new AspectQuickBar([&](ProgramAspect aspect) { selected.push_back(aspect); }, &window);
    // The bar gets a fixed geometry and a shown window, so segment rectangles and the clicks at
    // their centres land on real positions.
    bar->setGeometry(0, 0, 360, 36);
    window.show();
    // While locked, taps select nothing and the tooltip explains why the shape can't change.
    bar->setLocked(true);
    clickAt(bar, bar->segmentRect(ProgramAspect::square1x1).center());
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Stop the stream to change the shape"));
    bar->setLocked(false);
    clickAt(bar, bar->segmentRect(ProgramAspect::square1x1).center());
    clickAt(bar, bar->segmentRect(ProgramAspect::landscape16x9).center());
    // Once unlocked, each tapped segment is reported once, in the order it was tapped.
    EXPECT_EQ(selected, (std::vector<ProgramAspect>{ProgramAspect::square1x1, ProgramAspect::landscape16x9}));
}

}  // namespace
}  // namespace vlm::app::test
