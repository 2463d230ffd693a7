/*
 * Exercises the chips and square buttons of the effects sheet through the shared sheet fixture.
 * Clicking them changes the program effects that fx() reads back, and settle() lets those changes
 * reach the sheet before each check. The tests cover size and corner cycles, bounded size steps,
 * and score taps. They also cover the stream target that starts and stops host screen capture, the
 * output shape locked while live, menus that mark the current choice, and a long slate label cut
 * short.
 */
#include "fx_sheet_fixture.h"

#include <QToolButton>

namespace vlm::app::testing {
namespace {

class FxSheetChips : public FxSheetFixture {
protected:
    // Keeps only the host's screen-capture start and stop calls, in the order made, so other
    // traffic to the host doesn't shift the counts.
    std::vector<vlm::test::FakeHost::Call> captureCalls() const
    {
        std::vector<vlm::test::FakeHost::Call> calls;
        for (const auto& call : host.calls()) {
            if (call.method == "startScreenCapture" || call.method == "stopScreenCapture")
                calls.push_back(call);
        }
        return calls;
    }

    // Reads an int32 argument by key. It returns -1 when the arguments aren't a map, the key is
    // missing, or the value is not an int32, so a bad call fails the comparison instead of
    // crashing.
    static int argument(const vlm::test::FakeHost::Call& call, const char* key)
    {
        const auto* map = call.arguments.get<engine::EncodableMap>();
        const engine::EncodableValue* value = map ? map->find(key) : nullptr;
        const std::int32_t* number = value ? value->get<std::int32_t>() : nullptr;
        return number ? *number : -1;
    }

    QToolButton* itemButton(const char* objectName) const
    {
        // The per-item buttons of image overlays are found by object name under the toolbar's
        // groups widget.
        return toolbar->groups()->findChild<QToolButton*>(QString::fromLatin1(objectName));
    }
};

TEST_F(FxSheetChips, PipSizeCyclesFromWhatItShows)
{
    camera().setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    const struct {
        double scale;
        const char* letter;
        double next;
    } cases[] = {{0.2, "S", 0.34}, {0.27, "S", 0.34}, {0.3, "M", 0.42}, {0.41, "L", 0.26}, {0.45, "L", 0.26}};
    openSheet();
    showTab(FxTab::output);
    // The letter comes from the current scale, not from a remembered step: 0.2 and 0.27 both read
    // as S, 0.3 as M, and 0.41 and 0.45 as L. A click moves to the next size, S to 0.34 and M to
    // 0.42, with L wrapping to 0.26.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        setFx(fx().copyWith({.pipScale = c.scale}));
        // Finding the square by the row's letter is what checks the letter shown.
        QPushButton* size = square(QString::fromLatin1(c.letter));
        ASSERT_NE(size, nullptr);
        size->click();
        settle();
        EXPECT_DOUBLE_EQ(fx().pipScale, c.next);
    }
}

TEST_F(FxSheetChips, CornersCycleInReadingOrder)
{
    camera().setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    setFx(fx().copyWith({.logoEnabled = true, .logoCorner = OverlayCorner::bottomRight, .pipCorner = OverlayCorner::bottomRight}));
    openSheet();
    const struct {
        OverlayCorner corner;
        const char* code;
        double offsetX;
        double offsetY;
    } cycle[] = {{OverlayCorner::topLeft, "TL", -1, -1},
                 {OverlayCorner::topRight, "TR", 1, -1},
                 {OverlayCorner::bottomLeft, "BL", -1, 1},
                 {OverlayCorner::bottomRight, "BR", 1, 1}};
    // Each click moves the corner on in reading order, wrapping from BR back to TL. The square is
    // looked up by the code it showed before the click.
    const char* shown = "BR";
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.code);
        ASSERT_NE(square(QString::fromLatin1(shown)), nullptr);
        square(QString::fromLatin1(shown))->click();
        settle();
        EXPECT_EQ(fx().logoCorner, step.corner);
        EXPECT_EQ(fx().logoOffsetX, step.offsetX);
        // A corner change also snaps the logo offset to the matching edges: -1 for left or top, +1
        // for right or bottom.
        EXPECT_EQ(fx().logoOffsetY, step.offsetY);
        shown = step.code;
    }
    showTab(FxTab::output);
    shown = "BR";
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.code);
        // The PiP corner squares on the output tab carry a "PiP " prefix and cycle the same way,
        // apart from the logo corner.
        QPushButton* corner = square(QStringLiteral("PiP ") + QString::fromLatin1(shown));
        ASSERT_NE(corner, nullptr);
        corner->click();
        settle();
        EXPECT_EQ(fx().pipCorner, step.corner);
        shown = step.code;
    }
}

TEST_F(FxSheetChips, SizeStepsStopAtTheirBounds)
{
    setFx(fx().copyWith({.logoEnabled = true, .logoScale = 0.05}));
    openSheet();
    // At 0.05 Smaller is already off while Bigger still works.
    EXPECT_FALSE(square(QStringLiteral("Smaller"))->isEnabled());
    EXPECT_TRUE(square(QStringLiteral("Bigger"))->isEnabled());
    setFx(fx().copyWith({.logoScale = 0.58}));
    // From 0.58, one Bigger step lands exactly on 0.6 and disables Bigger, so 0.6 is the logo's
    // top size and the subtitle reads 60%.
    square(QStringLiteral("Bigger"))->click();
    settle();
    EXPECT_DOUBLE_EQ(fx().logoScale, 0.6);
    EXPECT_FALSE(square(QStringLiteral("Bigger"))->isEnabled());
    EXPECT_EQ(row(QStringLiteral("Logo"))->subtitle(), QStringLiteral("Size 60% · drag on the monitor or use − +"));

    ProgramImageOverlay picture;
    picture.id = "picture";
    picture.path = "/nowhere.png";
    picture.scale = 0.93;
    setFx(fx().copyWith({.imageOverlays = std::vector<ProgramImageOverlay>{picture}}));
    // Image overlays have their own bounds: 0.93 steps to 0.95, which disables Bigger, and the
    // item text shows the overlay's number and percentage.
    itemButton("fxItemBigger")->click();
    settle();
    EXPECT_DOUBLE_EQ(fx().imageOverlays.front().scale, 0.95);
    EXPECT_FALSE(itemButton("fxItemBigger")->isEnabled());
    EXPECT_EQ(toolbar->groups()->findChild<ElidedLabel*>(QStringLiteral("fxItemText"))->fullText(),
              QStringLiteral("Image 1  ·  95%"));
    picture.scale = 0.1;
    setFx(fx().copyWith({.imageOverlays = std::vector<ProgramImageOverlay>{picture}}));
    // At 0.1 Smaller is off. Remove then deletes the only overlay.
    EXPECT_FALSE(itemButton("fxItemSmaller")->isEnabled());
    itemButton("fxItemRemove")->click();
    settle();
    EXPECT_TRUE(fx().imageOverlays.empty());
}

TEST_F(FxSheetChips, QuickScoreTapsAllCount)
{
    setFx(fx().copyWith({.scoreboardEnabled = true}));
    openSheet();
    showTab(FxTab::graphics);
    // An ampersand in a label shows, rather than marking a shortcut.
    QPushButton* style = square(QStringLiteral("Style && logos"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->accessibleName(), QStringLiteral("Style & logos"));
    // Three clicks before a single settle all count, so taps made faster than the sheet refreshes
    // are not lost.
    for (int tap = 0; tap < 3; ++tap)
        square(QStringLiteral("+1 A"))->click();
    settle();
    EXPECT_EQ(fx().teamAScore, 3);
    EXPECT_EQ(fx().teamBScore, 0);
    // The subtitle puts an en dash between the two scores.
    EXPECT_EQ(row(QStringLiteral("Scoreboard"))->subtitle(), QStringLiteral("A 3–0 B"));
}

TEST_F(FxSheetChips, WhatToStreamDrivesTheHostCaptureOnlyWhileLive)
{
    // A square aspect is set so the capture size can be checked: the start call asks for 720 by
    // 720.
    setFx(fx().copyWith({.aspect = ProgramAspect::square1x1}));
    setChannelActive(true);
    openSheet();
    showTab(FxTab::output);
    const auto target = [&]() { return trailing<FxChip>(QStringLiteral("What to stream")); };
    ASSERT_TRUE(choose(target(), QStringLiteral("Device screen")));
    // The capture call may arrive after choose returns, so the test waits for the count rather
    // than reading it at once.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return captureCalls().size() == 1; }));
    EXPECT_EQ(captureCalls()[0].method, "startScreenCapture");
    EXPECT_EQ(argument(captureCalls()[0], "width"), 720);
    EXPECT_EQ(argument(captureCalls()[0], "height"), 720);
    EXPECT_EQ(fx().captureTarget, ProgramCaptureTarget::deviceScreen);
    // Chosen again, the capture restarts.
    ASSERT_TRUE(choose(target(), QStringLiteral("Device screen")));
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return captureCalls().size() == 2; }));
    // Leaving the device screen for Production stops the capture. A later switch to App screen
    // sends neither call, and the short pump gives a stray call time to show.
    ASSERT_TRUE(choose(target(), QStringLiteral("Production")));
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return captureCalls().size() == 3; }));
    EXPECT_EQ(captureCalls()[2].method, "stopScreenCapture");
    ASSERT_TRUE(choose(target(), QStringLiteral("App screen")));
    vlm::test::pumpEvents(50);
    EXPECT_EQ(captureCalls().size(), 3u);
    EXPECT_EQ(fx().captureTarget, ProgramCaptureTarget::appScreen);

    // Off air the choice is stored and the go-live flow starts the capture.
    setChannelActive(false);
    settle();
    ASSERT_TRUE(choose(target(), QStringLiteral("Device screen")));
    vlm::test::pumpEvents(50);
    EXPECT_EQ(captureCalls().size(), 3u);
    EXPECT_EQ(fx().captureTarget, ProgramCaptureTarget::deviceScreen);
}

TEST_F(FxSheetChips, TheOutputShapeIsLockedWhenTheChoiceApplies)
{
    openSheet();
    showTab(FxTab::output);
    // Off air, the chip is unlocked and opens a menu of aspect choices.
    FxChip* shape = trailing<FxChip>(QStringLiteral("Output shape"));
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->isLocked());
    shape->click();
    ASSERT_NE(shape->menu(), nullptr);
    QAction* portrait = nullptr;
    for (QAction* action : shape->menu()->actions()) {
        if (action->text() == QStringLiteral("Portrait 9:16 (TikTok/Reels)"))
            portrait = action;
    }
    ASSERT_NE(portrait, nullptr);
    // The broadcast starts while the menu of the sheet built off air is open.
    setChannelActive(true);
    // The action was built off air, but triggering it now leaves the aspect at 16:9. The lock is
    // therefore checked when the choice is applied, not when the menu is built.
    portrait->trigger();
    settle();
    EXPECT_EQ(fx().aspect, ProgramAspect::landscape16x9);
    // Going live moved the sheet to the On tab.
    EXPECT_EQ(toolbar->tab(), FxTab::on);
    showTab(FxTab::output);
    // The chip is looked up again on the shown tab rather than reused from before the tab changed.
    shape = trailing<FxChip>(QStringLiteral("Output shape"));
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isLocked());
    EXPECT_EQ(row(QStringLiteral("Output shape"))->subtitle(), QStringLiteral("Locked while live"));
    shape->click();
    // A locked chip opens no menu at all.
    EXPECT_EQ(shape->menu(), nullptr);
}

TEST_F(FxSheetChips, MenusMarkTheCurrentValue)
{
    setFx(fx().copyWith({.filter = ProgramFilter::sepia}));
    openSheet();
    showTab(FxTab::look);
    FxChip* filter = trailing<FxChip>(QStringLiteral("Look filter"));
    EXPECT_EQ(filter->label(), QStringLiteral("Sepia"));
    filter->click();
    QStringList marked;
    for (QAction* action : filter->menu()->actions()) {
        // isCurrent marks the chosen action, and only that action carries an icon.
        if (action->property("isCurrent").toBool())
            marked << action->text();
        EXPECT_EQ(action->icon().isNull(), !action->property("isCurrent").toBool());
    }
    EXPECT_EQ(marked, QStringList{QStringLiteral("Sepia")});
    // Menu items are laid out at least kMenuItemHeight tall.
    EXPECT_GE(filter->menu()->actionGeometry(filter->menu()->actions().front()).height(), FxChip::kMenuItemHeight);
    // The menu is closed first so choose() starts from a closed chip.
    filter->menu()->close();
    ASSERT_TRUE(choose(filter, QStringLiteral("No filter")));
    EXPECT_EQ(fx().filter, ProgramFilter::none);
    // With no filter chosen, the chip falls back to the generic Filter label instead of naming the
    // choice.
    EXPECT_EQ(trailing<FxChip>(QStringLiteral("Look filter"))->label(), QStringLiteral("Filter"));
}

TEST_F(FxSheetChips, ALongSlateTextIsCutAt150Pixels)
{
    setFx(fx().copyWith({.slate = ProgramSlate::custom, .slateText = std::string(400, 'W')}));
    openSheet();
    showTab(FxTab::graphics);
    FxChip* slate = trailing<FxChip>(QStringLiteral("Slate card"));
    // label() keeps the full 400 characters; only the shown label is cut, ending in an ellipsis.
    EXPECT_EQ(slate->label(), QString(400, QLatin1Char('W')));
    EXPECT_TRUE(slate->shownLabel().endsWith(QChar(0x2026)));
    // However long the text, the size hint stays within a fixed margin of kLabelMaxWidth.
    EXPECT_LE(slate->sizeHint().width(), FxChip::kLabelMaxWidth + 60);
}

}  // namespace
}  // namespace vlm::app::testing
