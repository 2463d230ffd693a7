/*
 * Checks the recording card on the radio screen through the shared radio fixture. It covers where
 * the card sits among the cards in the wide and the stacked layout, and how its button, elapsed
 * label, file count and error label follow the recording view model. It also checks that the
 * record button keeps its place as the state changes. The card only learns of recording state
 * through the host's recording event channel, so each test scripts host replies, clicks, and then
 * pushes state or elapsed events through sendRecording.
 */
#include "radio_fixture.h"

#include "views/screens/radio/logs_card.h"
#include "views/screens/radio/recording_control_card.h"
#include "views/screens/sound_pads/sound_pad_deck.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

class RecordingCardTest : public RadioScreenFixture {
protected:
    // Pushes one event map onto the recording event channel, then pumps the loop so the bridge,
    // view model and card have all handled it before the test checks anything.
    void sendRecording(Map event)
    {
        host.sendEvent(RecordingBridge::kEventChannel, engine::EncodableValue(std::move(event)));
        test::pumpEvents(10);
    }
};

TEST_F(RecordingCardTest, StandsBetweenThePadDeckAndTheLogInBothLayouts)
{
    // 1000 and 899 fall on either side of the screen's layout switch, so the card order is checked
    // in both the wide and the stacked arrangement.
    for (const int width : {1000, 899}) {
        openScreen(width);
        const QList<QWidget*> order = screen->cardOrder();
        const auto card = order.indexOf(find<RecordingControlCard>(QStringLiteral("recordingControlCard")));
        ASSERT_GE(card, 0) << width;
        EXPECT_EQ(order.indexOf(screen->logsCard()), card + 1) << width;
        ASSERT_GE(card, 1) << width;
        // In one layout the pad deck may sit inside a wrapper widget, so the widget just before
        // the recorder passes if it is the deck or contains it.
        EXPECT_TRUE(order[card - 1] == screen->padDeck() || order[card - 1]->isAncestorOf(screen->padDeck()))
            << width << ": the pad deck comes right before the recorder";
        EXPECT_LT(order.indexOf(screen->levelsCard()), card) << width;
    }
}

TEST_F(RecordingCardTest, RecordsAndStopsThroughTheViewModelAndShowsTimeCountAndError)
{
    bool opened = false;
    // Built by hand rather than with openScreen so the last constructor argument can be a callback
    // that records that the count button asked to open the recordings list.
    screen = std::make_unique<AudioBroadcastScreen>(providers, broadcastBridge, nullptr, [&opened]() { opened = true; });
    screen->resize(1000, 1400);
    screen->show();
    test::pumpEvents(30);
    auto* card = find<RecordingControlCard>(QStringLiteral("recordingControlCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->recordButton()->text(), QStringLiteral("Tap to record"));
    EXPECT_FALSE(card->elapsedLabel()->isVisible());
    EXPECT_FALSE(card->countButton()->isVisible());

    // A true reply to start only says the host accepted; the button turns to Stop once the state
    // event below arrives.
    host.queueSuccess("start", engine::EncodableValue(true));
    click(card->recordButton());
    EXPECT_EQ(methods(), std::vector<std::string>{"start"});
    sendRecording(Map{{"type", "state"}, {"isRecording", true}});
    // 65 seconds shows as 1:05: whole minutes, then the remaining seconds padded to two digits.
    sendRecording(Map{{"type", "elapsed"}, {"seconds", 65}});
    EXPECT_EQ(card->recordButton()->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(card->elapsedLabel()->isVisible());
    EXPECT_EQ(card->elapsedLabel()->text(), QStringLiteral("1:05"));

    // After the stop the view model lists the files; this default reply holds one entry, so the
    // count button shows 1.
    host.setDefaultSuccess("listFiles", engine::EncodableValue(engine::EncodableList{engine::EncodableValue(
                                             Map{{"filePath", "/r/a.wav"}, {"fileName", "a.wav"}, {"sizeBytes", 44}, {"createdAtMs", 1}})}));
    click(card->recordButton());
    sendRecording(Map{{"type", "state"}, {"isRecording", false}});
    EXPECT_TRUE(test::waitUntil([card]() { return card->countButton()->isVisible(); }));
    EXPECT_EQ(card->countButton()->text(), QStringLiteral("1"));
    EXPECT_FALSE(card->elapsedLabel()->isVisible());
    click(card->countButton());
    EXPECT_TRUE(opened);

    // A false reply to start counts as a refused start: the card shows the error text and keeps
    // its idle label.
    host.queueSuccess("start", engine::EncodableValue(false));
    click(card->recordButton());
    EXPECT_TRUE(test::waitUntil([card]() { return card->errorLabel()->isVisible(); }));
    EXPECT_EQ(card->errorLabel()->text(), QStringLiteral("Failed to start recording — mic in use?"));
    EXPECT_EQ(card->recordButton()->text(), QStringLiteral("Tap to record"));
}

// A second click on the spot of the first must hit the button again, whatever the first
// click changed above it.
TEST_F(RecordingCardTest, TheRecordButtonKeepsItsPlaceInEveryState)
{
    // Screenshots of each state are saved here; mkpath also succeeds when the folder already
    // exists.
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/faults");
    ASSERT_TRUE(QDir().mkpath(folder));
    openScreen();
    // The bundled pad sounds are copied on a worker; the pad deck above the card grows when
    // they arrive, which is not a move of the card's own making.
    ASSERT_TRUE(test::waitUntil([&]() {
        auto* lastBundled = screen->findChild<QWidget*>(QStringLiteral("deckChip6"));
        return lastBundled && lastBundled->isVisible();
    }));
    auto* card = find<RecordingControlCard>(QStringLiteral("recordingControlCard"));
    ASSERT_NE(card, nullptr);
    QPushButton* button = card->recordButton();
    // Place of the button in the screen's coordinates, so a shift of anything above it inside the
    // screen shows up, not only a move within the card.
    const auto place = [&]() { return QRect(button->mapTo(screen.get(), QPoint(0, 0)), button->size()); };
    const auto shoot = [&](const char* state) {
        const QString path = folder + QStringLiteral("/radio_recording_card_%1.png").arg(QLatin1String(state));
        EXPECT_TRUE(card->grab().save(path)) << path.toStdString();
    };
    const QRect idle = place();
    shoot("idle");

    host.queueSuccess("start", engine::EncodableValue(true));
    click(card->recordButton());
    sendRecording(Map{{"type", "state"}, {"isRecording", true}});
    sendRecording(Map{{"type", "elapsed"}, {"seconds", 4}});
    ASSERT_EQ(card->recordButton()->text(), QStringLiteral("Stop"));
    ASSERT_TRUE(card->elapsedLabel()->isVisible());
    // Extra pumping lets any relayout caused by the new button text and the elapsed label finish
    // before the place is compared.
    test::pumpEvents(20);
    EXPECT_EQ(place(), idle) << "recording";
    shoot("recording");

    host.setDefaultSuccess("listFiles", engine::EncodableValue(engine::EncodableList{engine::EncodableValue(
                                             Map{{"filePath", "/r/a.wav"}, {"fileName", "a.wav"}, {"sizeBytes", 44}, {"createdAtMs", 1}})}));
    click(card->recordButton());
    sendRecording(Map{{"type", "state"}, {"isRecording", false}});
    ASSERT_TRUE(test::waitUntil([card]() { return card->countButton()->isVisible(); }));
    test::pumpEvents(20);
    EXPECT_EQ(place(), idle) << "stopped, with a saved file";
}

}  // namespace
}  // namespace vlm::app::testing
