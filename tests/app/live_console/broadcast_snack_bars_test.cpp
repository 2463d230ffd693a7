/*
 * Drives the live console through going live and checks the snack bars that follow. The first test
 * shows that a configuration hint appears once with a Dismiss action and is not shown again until
 * dismissed. The second shows that going live from the Radio sheet takes the console's route,
 * which asks about video. The fixture builds one camera and a single loopback channel with a
 * server URL and stream key, starting disabled.
 */
#include "live_console_fixture.h"
#include "views/screens/live/console/go_live_flow.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/go_live_button.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QPushButton>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class BroadcastSnackBarsTest : public LiveConsoleFixture {
protected:
    void SetUp() override
    {
        LiveConsoleFixture::SetUp();
        beMainWithCameras(1);
        removeAllChannels();
        // value_or gives an empty id if adding fails; the id is used next to disable this channel,
        // the only one after removeAllChannels.
        const QString id = broadcast().addChannel(QStringLiteral("Loopback")).value_or(QString());
        broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
        broadcast().setStreamKey(QStringLiteral("k"));
        launch(broadcast().setChannelEnabled(id, false));
        setProgram(true, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
    }

    // The bar the screen's snack messenger is showing now, which may be null.
    SnackBar* bar() const { return SnackMessenger::of(screen.get())->currentBar(); }

    // Toggles the broadcast, waits for the go-live flow to stop running, then pumps events so the
    // snack bar for the resulting state is in place.
    void goLiveAndSettle()
    {
        screen->toggleBroadcast();
        waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); });
        pumpEvents(20);
    }
};

TEST_F(BroadcastSnackBarsTest, TheSameHintShowsOnceUntilDismissed)
{
    makeConsole(1280);
    goLiveAndSettle();
    // QPointer is used because the bar may be deleted once dismissed; data() then gives null
    // instead of a dangling pointer.
    QPointer<SnackBar> first = bar();
    ASSERT_NE(first, nullptr);
    // The bar text begins with the hint's title and a spaced dash, the same form BroadcastSnack
    // builds.
    EXPECT_TRUE(first->text().startsWith(broadcast().state().hint->title() + QStringLiteral(" — ")));
    ASSERT_NE(first->actionButton(), nullptr);
    EXPECT_EQ(first->actionButton()->text(), QStringLiteral("Dismiss"));

    goLiveAndSettle();
    // Repeating the attempt while the same hint object remains must leave the first bar in place.
    EXPECT_EQ(bar(), first.data()) << "the same hint object shows no second bar";

    first->actionButton()->click();
    pumpEvents(20);
    // Dismissing clears the hint from the broadcast state, so the next attempt yields a new bar,
    // shown with the error tone.
    EXPECT_EQ(broadcast().state().hint, nullptr);
    goLiveAndSettle();
    ASSERT_NE(bar(), nullptr);
    EXPECT_NE(bar(), first.data());
    EXPECT_EQ(bar()->tone(), SnackTone::error);
}

TEST_F(BroadcastSnackBarsTest, GoingLiveFromTheRadioSheetTakesTheConsolesWay)
{
    // Enabling the channel and turning program video off sets up the case where the console asks
    // before going live without video.
    launch(broadcast().setChannelEnabled(broadcast().state().channels.front().id, true));
    setProgram(false, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
    makeConsole(1280);
    screen->showRadioSheet();
    pumpEvents(30);
    auto* radio = screen->window()->findChild<AudioBroadcastScreen*>();
    ASSERT_NE(radio, nullptr);
    radio->controlCard()->goLiveButton()->click();
    pumpEvents(30);
    // The console's question about video, not the Radio page's audio-only start.
    EXPECT_NE(screen->window()->findChild<ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog")), nullptr);
}

}  // namespace
}  // namespace vlm::app::testing
