/*
 * Drives the first-run coach-mark tour over the live console through ShellFixture, which builds
 * the shell window with makeShell. A tour starts only when the seen flag in Preferences is absent
 * or not a bool and the shell belongs to the Main camera. It appears as a CoachOverlay child that
 * dims the window, cuts a hole around each step's control and shows a CoachCard. Tests step
 * through with Next, Skip, clicks and keys, check when the flag is saved, and check
 * placeCoachCaption's geometry on its own.
 */
#include "shell_fixture.h"
#include "views/screens/live/live_video_screen.h"
#include "views/shell/rail_reveal_handle.h"
#include "views/tour/coach_caption.h"
#include "views/tour/coach_card.h"
#include "views/tour/coach_overlay.h"
#include "views/widgets/named_widgets.h"

#include <QElapsedTimer>
#include <QPushButton>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class CoachMarksTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Removing the seen flag makes each test start as a first run.
        providers.read<Preferences>().remove(kLiveCoachMarksSeenKey);
        // The shell is the Main's window; the console starts the tour only there.
        publish(LocalCameraRole::main, camera().state().localNodeId, true);
    }

    Preferences& preferences() { return providers.read<Preferences>(); }

    // Null both before a shell exists and after the tour's overlay is gone.
    CoachOverlay* overlay() const { return shell ? shell->findChild<CoachOverlay*>() : nullptr; }

    // The overlay once its current step is spotlighted.
    CoachOverlay* shownStep(int timeoutMs = 3000)
    {
        // Returns null if no overlay finished revealing within the timeout, so callers assert on
        // the result.
        waitUntil([&]() { return overlay() != nullptr && !overlay()->isRevealing(); }, timeoutMs);
        return overlay() != nullptr && !overlay()->isRevealing() ? overlay() : nullptr;
    }

    void next()
    {
        const int index = overlay()->index();
        overlay()->card()->nextButton()->click();
        // Done when the last step closed the overlay or when a later index has finished revealing;
        // without the wait the next check would read a step still animating.
        waitUntil([&]() { return overlay() == nullptr || (overlay()->index() > index && !overlay()->isRevealing()); });
    }

    static QRect windowRect(const QString& label)
    {
        QWidget* widget = NamedWidgets::find(label);
        // Maps the widget's origin into its window's coordinates, the space the overlay's hole
        // uses; the label must name an existing widget.
        return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
    }

    void settleTourEnd()
    {
        pumpEvents(20);
        // Deferred deletes are delivered explicitly so an overlay scheduled for deletion is gone
        // before overlay() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(CoachMarksTest, TheFirstStepDimsTheWindowAroundTheHandleAbout650MsAfterTheConsolesFirstFrame)
{
    QElapsedTimer sinceShown;
    sinceShown.start();
    makeShell(1280, 800);
    ASSERT_TRUE(waitUntil([&]() { return overlay() != nullptr; }, 3000));
    const qint64 started = sinceShown.elapsed();
    // The timer started before the shell was built, so the overlay can appear no sooner than
    // kLiveCoachMarksDelayMs after it.
    EXPECT_GE(started, kLiveCoachMarksDelayMs);
    EXPECT_TRUE(isLiveCoachMarksActive());
    CoachOverlay* step = shownStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->geometry(), shell->rect());
    EXPECT_EQ(step->card()->title(), QStringLiteral("Show the menu"));
    EXPECT_EQ(step->card()->counterText(), QStringLiteral("1/4"));
    ASSERT_TRUE(step->hole().has_value());
    const QRect handle = windowRect(NamedWidgets::kCoachReveal);
    // The hole is the reveal handle's window rectangle grown by 8 px on every side.
    EXPECT_EQ(*step->hole(), QRectF(handle).adjusted(-8, -8, 8, 8));
    // Dim outside the hole, the console itself inside it.
    const QImage picture = shell->grab().toImage();
    // A red channel under 80 at a point outside the hole shows the dim is painted there.
    EXPECT_LT(qRed(picture.pixel(640, 60)), 80);
    // Inside the hole the window pixel equals the handle's own rendering, so nothing is drawn over
    // it.
    EXPECT_EQ(picture.pixel(handle.center()), shell->revealHandle()->grab().toImage().pixel(handle.center() - handle.topLeft()));
    // The flag is written only when the tour finishes, not when it starts.
    EXPECT_FALSE(preferences().contains(kLiveCoachMarksSeenKey));
}

TEST_F(CoachMarksTest, NextLeadsThroughTheFourStepsToGotItWhichSavesTheFlagOnce)
{
    makeShell();
    ASSERT_NE(shownStep(), nullptr);
    const std::vector<std::tuple<QString, QString, QString>> steps{
        {QStringLiteral("Show the menu"), QStringLiteral("1/4"), NamedWidgets::kCoachReveal},
        {QStringLiteral("Your cameras"), QStringLiteral("2/4"), NamedWidgets::kCoachSources},
        {QStringLiteral("Go live"), QStringLiteral("3/4"), NamedWidgets::kCoachGoLive},
        {QStringLiteral("Layouts & graphics"), QStringLiteral("4/4"), NamedWidgets::kCoachTools},
    };
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const auto& [title, counter, target] = steps[index];
        ASSERT_NE(overlay(), nullptr) << index;
        EXPECT_EQ(overlay()->card()->title(), title);
        EXPECT_EQ(overlay()->card()->counterText(), counter);
        ASSERT_TRUE(overlay()->hole().has_value()) << index;
        EXPECT_TRUE(overlay()->hole()->contains(QRectF(windowRect(target)))) << index;
        EXPECT_EQ(overlay()->card()->nextButton()->text(),
                  index + 1 == steps.size() ? QStringLiteral("Got it") : QStringLiteral("Next"));
        if (index + 1 < steps.size())
            next();
    }
    EXPECT_FALSE(preferences().contains(kLiveCoachMarksSeenKey));
    // Got it on the last step finishes the tour, the point where the flag is saved.
    overlay()->card()->nextButton()->click();
    settleTourEnd();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(isLiveCoachMarksActive());
    EXPECT_TRUE(preferences().getBool(kLiveCoachMarksSeenKey, false));

    // Seen: a new console starts no tour.
    makeShell();
    // Waiting past the start delay leaves time for a tour that must not come.
    pumpEvents(kLiveCoachMarksDelayMs + 300);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(CoachMarksTest, AStepWhoseControlIsNotShownIsDroppedFromTheCount)
{
    makeShell();
    // The pane opened before the tour starts hides the handle.
    clickWidget(shell->revealHandle());
    CoachOverlay* step = shownStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->card()->title(), QStringLiteral("Your cameras"));
    EXPECT_EQ(step->card()->counterText(), QStringLiteral("1/3"));
}

TEST_F(CoachMarksTest, SkipFinishesAtOnceAndSavesTheFlag)
{
    makeShell();
    ASSERT_NE(shownStep(), nullptr);
    overlay()->card()->skipButton()->click();
    settleTourEnd();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(preferences().getBool(kLiveCoachMarksSeenKey, false));
}

TEST_F(CoachMarksTest, AClickOnTheDimOrInTheHoleAdvancesAndReachesNothingBeneath)
{
    makeShell();
    CoachOverlay* step = shownStep();
    ASSERT_NE(step, nullptr);
    // In the hole, on the handle itself: the tour moves on, the pane stays hidden.
    clickAt(step, QRectF(windowRect(NamedWidgets::kCoachReveal)).center());
    ASSERT_TRUE(waitUntil([&]() { return step->index() == 1; }));
    EXPECT_EQ(shell->pane(), nullptr);
    // On the dim, over the go-live control of the next step but one.
    ASSERT_TRUE(waitUntil([&]() { return !step->isRevealing(); }));
    clickAt(step, QPointF(640, 30));
    ASSERT_TRUE(waitUntil([&]() { return step->index() == 2; }));
    clickAt(step, QRectF(windowRect(NamedWidgets::kCoachGoLive)).center());
    ASSERT_TRUE(waitUntil([&]() { return step->index() == 3; }));
    EXPECT_EQ(shell->selected(), NavId::live) << "the go-live control did not react";
    // A click on the card outside its buttons does nothing.
    clickAt(step->card(), QPointF(6, 6));
    pumpEvents(20);
    EXPECT_EQ(step->index(), 3);
    // On the last step a click finishes.
    clickAt(step, QPointF(640, 30));
    settleTourEnd();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(preferences().getBool(kLiveCoachMarksSeenKey, false));
}

TEST_F(CoachMarksTest, KeyPressesGoToTheTourWhateverHasTheFocus)
{
    makeShell();
    auto* console = qobject_cast<LiveVideoScreen*>(shell->liveScreen());
    ASSERT_NE(console, nullptr);
    console->goLiveControl()->setFocus();
    ASSERT_NE(shownStep(), nullptr);
    // Qt hands every key event to the keyboard grabber.
    EXPECT_EQ(QWidget::keyboardGrabber(), overlay());
    overlay()->card()->skipButton()->click();
    settleTourEnd();
    // Finishing the tour releases the keyboard grab.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(CoachMarksTest, OverlappingStartsGiveOneTourAndAStoredNonBoolCountsAsNotSeen)
{
    preferences().setString(kLiveCoachMarksSeenKey, QStringLiteral("yes"));
    makeShell();
    // makeShell starts one tour and these two calls ask for two more while it is pending; a single
    // overlay afterwards shows overlapping starts collapse into one tour.
    launch(maybeStartLiveCoachMarks(shell->liveScreen(), preferences()));
    launch(maybeStartLiveCoachMarks(shell->liveScreen(), preferences()));
    ASSERT_NE(shownStep(), nullptr);
    pumpEvents(300);
    EXPECT_EQ(shell->findChildren<CoachOverlay*>().size(), 1);
}

TEST_F(CoachMarksTest, ATourThatSurvivesAScreenSwitchKeepsRunningAndAWindowGoneMidTourSavesNothing)
{
    makeShell();
    ASSERT_NE(shownStep(), nullptr);
    next();
    // A switch the user did not make (a console action) leaves the tour on top.
    qobject_cast<LiveVideoScreen*>(shell->liveScreen())->openMenu();
    pumpEvents(20);
    // invokeMethod calls click on the playlist button found by object name, switching screens as a
    // console action would.
    QMetaObject::invokeMethod(shell->findChild<QPushButton*>(QStringLiteral("radioOpenPlaylist")), "click");
    ASSERT_TRUE(waitUntil([&]() { return shell->selected() == NavId::playlist; }));
    pumpEvents(200);
    ASSERT_NE(overlay(), nullptr);
    // With its control gone the step loses its hole, but the overlay stays up.
    EXPECT_FALSE(overlay()->hole().has_value()) << "its control has gone";
    EXPECT_TRUE(overlay()->isVisible());

    // Destroying the shell mid-tour ends it without saving the flag, so a new shell shows the tour
    // again.
    shell.reset();
    EXPECT_FALSE(isLiveCoachMarksActive());
    EXPECT_FALSE(preferences().contains(kLiveCoachMarksSeenKey));
    makeShell();
    EXPECT_NE(shownStep(), nullptr) << "the tour comes back";
}

TEST(CoachCaption, PlacesTheCardBelowAboveOrCentred)
{
    struct Case {
        const char* name;
        QSizeF window;
        std::optional<QRectF> hole;
        qreal width;
        std::optional<QPointF> topLeft;
    };
    // Cards sit 14 px below the hole and 16 px from the window edge: a hole ending at 442 puts the
    // card at y 456, a hole at the right edge gives x 1280 − 16 − 360 = 904, and a 300-wide window
    // narrows the card to 300 − 2 × 16 = 268.
    const std::vector<Case> cases{
        {"below the target", {1280, 800}, QRectF(0, 368, 44, 74), 360, QPointF(16, 456)},
        {"above a target 30 px from the bottom", {1280, 800}, QRectF(600, 722, 80, 56), 360, QPointF(460, 498)},
        {"centred without room", {1280, 400}, QRectF(600, 150, 80, 100), 360, std::nullopt},
        {"no target", {1280, 800}, std::nullopt, 360, std::nullopt},
        {"narrow window", {300, 800}, QRectF(100, 100, 40, 40), 268, QPointF(16, 154)},
        {"right edge", {1280, 800}, QRectF(1250, 100, 30, 30), 360, QPointF(904, 144)},
    };
    for (const Case& check : cases) {
        const CoachCaptionPlacement placement = placeCoachCaption(check.window, check.hole);
        EXPECT_DOUBLE_EQ(placement.width, check.width) << check.name;
        EXPECT_EQ(placement.topLeft, check.topLeft) << check.name;
    }
}

}  // namespace
}  // namespace vlm::app::testing
