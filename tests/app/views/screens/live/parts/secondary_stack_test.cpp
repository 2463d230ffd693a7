/*
 * Checks the menu sheet's parts: the clock and count texts, the record card's labels and settings
 * button, the session card's rows, and the SecondaryStack opened by showMenuSheet. MenuFixture
 * feeds the sheet its own state notifiers and wraps each action so that it logs its name, adding a
 * suffix when a BottomSheet is visible at the moment it runs. That log lets the tests tell actions
 * that wait for the sheet to close from recording, which runs while the sheet stays open.
 */
#include "parts_fixture.h"

#include "views/screens/live/parts/menu/menu_texts.h"
#include "views/screens/live/parts/menu/record_card.h"
#include "views/screens/live/parts/menu/lan_role_card.h"
#include "views/screens/live/parts/menu/secondary_stack.h"
#include "views/screens/live/parts/menu/segmented_tabs.h"
#include "views/screens/live/parts/menu/live_session_card.h"
#include "theme/view_style.h"
#include "views/widgets/bottom_sheet.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickAt;

// Below an hour the clock is zero-padded MM:SS; from 3600 on it becomes H:MM:SS, so 3723 gives
// 1:02:03; negative seconds show 00:00.
TEST(MenuTextsTest, ClockCountsMinutesThenHours)
{
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {307, "05:07"}, {3599, "59:59"}, {3600, "1:00:00"}, {3723, "1:02:03"}, {-5, "00:00"}};
    for (const auto& entry : cases)
        EXPECT_EQ(formatClock(entry.seconds), QString::fromUtf8(entry.text)) << entry.seconds;
}

TEST(MenuTextsTest, OneRecordingIsSingular)
{
    // Only a count of exactly 1 takes the singular; 0 is plural.
    EXPECT_EQ(recordingCountText(1), QStringLiteral("1 recording"));
    EXPECT_EQ(recordingCountText(0), QStringLiteral("0 recordings"));
    EXPECT_EQ(recordingCountText(4), QStringLiteral("4 recordings"));
}

TEST(RecordCardTest, ErrorOffersSettingsOnlyWhenTheMicrophoneNeedsThem)
{
    // Empty actions are enough, since this test only reads the card.
    RecordCard card({});
    RecordingVmState state;
    state.isRecording = true;
    state.elapsedSeconds = 3;
    card.setState(state);
    // A recording state shows the elapsed clock, the REC pill and a stop label.
    EXPECT_EQ(card.clockText(), QStringLiteral("00:03"));
    EXPECT_EQ(card.pillText(), QStringLiteral("REC"));
    EXPECT_EQ(card.toggleButton()->text(), QStringLiteral("Stop recording"));
    // Resetting clears isRecording, so the button is back to "Start recording" below.
    state = {};
    state.lastError = "Failed to start recording — mic in use?";
    card.setState(state);
    // isVisibleTo the card works although the card itself is never shown.
    EXPECT_FALSE(card.settingsButton()->isVisibleTo(&card));
    state.needsMicSettings = true;
    card.setState(state);
    EXPECT_TRUE(card.settingsButton()->isVisibleTo(&card));
    EXPECT_EQ(card.toggleButton()->text(), QStringLiteral("Start recording"));
}

TEST(SessionCardTest, RowsNameWhatIsOnAir)
{
    LiveSessionCard card({});
    // With no camera state set, the rows show placeholders and a grey dot.
    EXPECT_EQ(card.programRow()->value(), QStringLiteral("-"));
    EXPECT_EQ(card.programRow()->dotColour(), ViewStyle::kGrey);
    EXPECT_EQ(card.rtmpRow()->value(), QStringLiteral("0/0"));
    EXPECT_EQ(card.microphoneRow()->value(), QStringLiteral("Mic off"));

    LocalCameraVmState state;
    state.role = LocalCameraRole::main;
    state.localNodeId = "own";
    LocalCameraSource desk;
    desk.id = "desk";
    desk.name = "Desk";
    state.localCameras = {desk};
    state.localLiveEnabled = true;
    state.programNodeId = "own";
    // node-b is added before node-a and both have the mic on, yet the microphone row names
    // node-a's desk.
    for (const char* id : {"node-b", "node-a"}) {
        LocalCameraNode node;
        node.id = id;
        node.name = std::string(id) + " desk";
        node.address = id == std::string("node-a") ? "10.0.0.2" : "10.0.0.3";
        node.micEnabled = true;
        state.remoteNodes.upsert(node);
    }
    card.setCamera(state);
    // Program on the own node with local live enabled names the own camera and turns the dot red.
    EXPECT_EQ(card.programRow()->value(), QStringLiteral("Desk"));
    EXPECT_EQ(card.programRow()->dotColour(), ViewStyle::kRed);
    EXPECT_EQ(card.microphoneRow()->value(), QStringLiteral("node-a desk"));
}

struct MenuFixture : PartsFixture {
    // These notifiers are handed to showMenuSheet next to the view model.
    StateNotifier<BroadcastVmState> broadcast;
    StateNotifier<AudioState> audio;
    StateNotifier<RecordingVmState> recording;
    // Log of actions run, each with " with the sheet open" appended when a BottomSheet was visible
    // at that moment.
    std::vector<std::string> trail;

    SecondaryStack::Actions actions()
    {
        SecondaryStack::Actions actions;
        // Builds an action that logs its name, checking the sheet when the action runs rather than
        // when it is built.
        const auto noting = [this](const char* name) {
            return [this, name]() { trail.push_back(std::string(name) + (sheetOpen() ? " with the sheet open" : "")); };
        };
        actions.openRecordings = noting("recordings");
        actions.toggleRecording = noting("toggle recording");
        actions.setRole = [this](LocalCameraRole role) {
            trail.push_back("role " + std::to_string(int(role)) + (sheetOpen() ? " with the sheet open" : ""));
        };
        // Quick slots use the view model's real actions rather than logging.
        actions.quickSlots = QuickPresetCard::Actions::forCamera(*viewModel);
        return actions;
    }
    bool sheetOpen() const
    {
        auto* sheet = window->findChild<BottomSheet*>();
        return sheet && sheet->isVisible();
    }
    // Starts the menu coroutine into running, which the caller must finish, and waits for a
    // visible SecondaryStack; if the wait times out the result is null or a hidden stack.
    SecondaryStack* openMenu(QCoro::Task<>& running)
    {
        running = showMenuSheet(window.get(), {*viewModel, broadcast, audio, recording}, actions(), nullptr, nullptr);
        SecondaryStack* stack = nullptr;
        vlm::test::waitUntil([&]() {
            stack = window->findChild<SecondaryStack*>();
            return stack && stack->isVisible();
        });
        return stack;
    }
};

TEST(SecondaryStackTest, OpensOnSourcesEachTime)
{
    MenuFixture fixture;
    fixture.host(new QWidget);
    QCoro::Task<> first;
    SecondaryStack* stack = fixture.openMenu(first);
    ASSERT_NE(stack, nullptr);
    // The stack opens on tab 0.
    EXPECT_EQ(stack->tab(), 0);
    clickAt(stack->tabs(), stack->tabs()->tabRect(2).center());
    EXPECT_EQ(stack->tab(), 2);
    // Dismissing closes the sheet so the first task can finish before the menu opens again.
    fixture.window->findChild<BottomSheet*>()->dismiss();
    vlm::test::finish(first);

    QCoro::Task<> second;
    stack = fixture.openMenu(second);
    ASSERT_NE(stack, nullptr);
    // The second opening starts on tab 0 again, not on tab 2 left by the first.
    EXPECT_EQ(stack->tab(), 0);
    fixture.window->findChild<BottomSheet*>()->dismiss();
    vlm::test::finish(second);
}

TEST(SecondaryStackTest, LeavingActionsRunOnlyAfterTheSheetClosed)
{
    // Each row presses a control that leaves the menu and expects its logged action without the
    // sheet suffix; role off logs as "role 0".
    const struct {
        const char* name;
        std::function<void(SecondaryStack*)> act;
        std::string expected;
    } cases[] = {
        {"role off", [](SecondaryStack* s) { s->roleCard()->roleButton(LocalCameraRole::off)->click(); }, "role 0"},
        {"files", [](SecondaryStack* s) { s->recordCard()->findChild<QPushButton*>(QStringLiteral("recordFiles"))->click(); },
         "recordings"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        MenuFixture fixture;
        fixture.host(new QWidget);
        QCoro::Task<> running;
        SecondaryStack* stack = fixture.openMenu(running);
        ASSERT_NE(stack, nullptr);
        entry.act(stack);
        // Finishing the task lets the sheet close and the deferred action run.
        vlm::test::finish(running);
        EXPECT_EQ(fixture.trail, std::vector<std::string>{entry.expected});
    }

    // Recording is done in place: the sheet stays.
    MenuFixture fixture;
    fixture.host(new QWidget);
    QCoro::Task<> running;
    SecondaryStack* stack = fixture.openMenu(running);
    ASSERT_NE(stack, nullptr);
    stack->recordCard()->toggleButton()->click();
    EXPECT_EQ(fixture.trail, std::vector<std::string>{"toggle recording with the sheet open"});
    // The sheet is still open after recording, so the test dismisses it before finishing.
    fixture.window->findChild<BottomSheet*>()->dismiss();
    vlm::test::finish(running);
}

}  // namespace
}  // namespace vlm::app::test
