/*
 * Drives the effects view model against a fake audio bridge and in-memory preferences. It covers
 * loading the saved JSON and sending it to the host, setters that send at once and save later, the
 * reset flow, and the save on dispose. The fake can hold its answers or fail one method, so a test
 * can stop a load or reset midway and change values while it waits. Each test builds the view
 * model through make(), and TearDown disposes it.
 */
#include "platform/memory_preferences.h"
#include "support/fake_audio_bridge.h"
#include "support/finish_task.h"
#include "support/wait_until.h"
#include "viewmodels/effects_view_model.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlm::app::testing {
namespace {

using test::AudioCall;

// The bridge methods in the order the view model sends the seven values, which is also the key
// order of the saved JSON.
const char* const kOrder[] = {"setEqBass", "setEqMid", "setEqTreble", "setReverbMix",
                              "setDelayTime", "setDelayFeedback", "setDelayMix"};

// Builds the expected calls for the first values.size() methods of kOrder, so fewer than seven
// values describe a send that stopped partway. More than seven would read past kOrder.
std::vector<AudioCall> sevenCalls(const std::vector<double>& values)
{
    std::vector<AudioCall> calls;
    for (std::size_t index = 0; index < values.size(); ++index)
        calls.push_back(AudioCall{kOrder[index], {values[index]}, {}});
    return calls;
}

class EffectsViewModelTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Disposing also writes any save still waiting, as DisposeWritesAPendingSave shows.
        if (viewModel)
            viewModel->dispose();
    }

    EffectsViewModel& make()
    {
        // Each call destroys the previous view model and replaces it. The bridge and preferences
        // stay shared, so recorded calls and saved keys persist until a test clears them.
        viewModel = std::make_unique<EffectsViewModel>(bridge, preferences);
        return *viewModel;
    }

    test::FakeAudioBridge bridge;
    MemoryPreferences preferences;
    // Declared last, the view model is destroyed before the bridge and preferences it was given.
    std::unique_ptr<EffectsViewModel> viewModel;
};

TEST_F(EffectsViewModelTest, LoadTable)
{
    struct Row {
        const char* name;
        std::optional<QString> saved;
        EffectsState state;
        std::vector<AudioCall> calls;
        bool setAside;
    };
    EffectsState bassOnly;
    bassOnly.bass = 0.5;
    EffectsState all{-1, 0.25, 1, 0.3, 500, 0.475, 0.5};
    EffectsState unclamped;
    unclamped.reverb = 5;
    const std::vector<Row> rows{
        {"nothing saved", std::nullopt, {}, {}, false},
        {"bass only", QStringLiteral(R"({"bass":0.5})"), bassOnly, sevenCalls({0.5, 0, 0, 0, 0, 0, 0}), false},
        {"all seven",
         QStringLiteral(R"({"bass":-1,"mid":0.25,"treble":1,"reverb":0.3,"delayTimeMs":500,"delayFeedback":0.475,"delayMix":0.5})"),
         all, sevenCalls({-1, 0.25, 1, 0.3, 500, 0.475, 0.5}), false},
        {"nulls read as zero", QStringLiteral(R"({"bass":null,"mid":0.25})"), EffectsState{0, 0.25}, sevenCalls({0, 0.25, 0, 0, 0, 0, 0}),
         false},
        {"not clamped", QStringLiteral(R"({"reverb":5})"), unclamped, sevenCalls({0, 0, 0, 5, 0, 0, 0}), false},
        {"not an object", QStringLiteral("[0.5]"), {}, {}, true},
        {"not JSON", QStringLiteral("bass=0.5"), {}, {}, true},
        {"a text value", QStringLiteral(R"({"bass":"x"})"), {}, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both the state key and its set-aside copy are removed so one row's saved or unreadable
        // text doesn't carry into the next.
        preferences.remove(EffectsViewModel::kStateKey);
        preferences.remove(EffectsViewModel::kStateKey + EffectsViewModel::kUnreadableSuffix);
        if (row.saved)
            preferences.setString(EffectsViewModel::kStateKey, *row.saved);
        bridge.calls.clear();
        make();
        // Missing keys and nulls read as 0, and values are not clamped. Whenever readable state
        // was saved, all seven values go out in kOrder. Text that is not a JSON object of numbers
        // leaves the state at zero, sends nothing, and is copied under the state key plus
        // kUnreadableSuffix.
        test::finish(viewModel->waitUntilLoaded());
        EXPECT_EQ(viewModel->state(), row.state);
        EXPECT_EQ(bridge.calls, row.calls);
        EXPECT_EQ(preferences.contains(EffectsViewModel::kStateKey + EffectsViewModel::kUnreadableSuffix), row.setAside);
        viewModel->dispose();
    }
}

TEST_F(EffectsViewModelTest, AFailedSendEndsTheLoadAndKeepsWhatWasSent)
{
    preferences.setString(EffectsViewModel::kStateKey, QStringLiteral(R"({"bass":0.5,"mid":0.25,"treble":0.1})"));
    // The failed setEqMid is still recorded and the load then stops. Treble is never sent, but the
    // state still holds the saved 0.1.
    bridge.failNext("setEqMid");
    make();
    test::finish(viewModel->waitUntilLoaded());
    EXPECT_EQ(bridge.calls, sevenCalls({0.5, 0.25}));
    EXPECT_EQ(viewModel->state().treble, 0.1);
}

// A slider moved while the saved values are still being sent wins: the host ends with the
// user's value and never gets the saved one after it.
TEST_F(EffectsViewModelTest, AChangeMadeBeforeTheLoadEndsWins)
{
    preferences.setString(EffectsViewModel::kStateKey, QStringLiteral(R"({"bass":0.5,"mid":0.25})"));
    // With answers held, the load waits on the bass call before sending the next value, so only
    // one call is out when make returns.
    bridge.setHoldingAnswers(true);
    make();
    ASSERT_EQ(bridge.calls, sevenCalls({0.5}));
    // The setter sends -0.75 at once. When the load resumes it sends the current mid rather than
    // the saved 0.25, which is why setEqMid -0.75 appears twice and the host ends on the user's
    // value.
    viewModel->setMid(-0.75);
    bridge.setHoldingAnswers(false);
    bridge.releaseAll();
    test::finish(viewModel->waitUntilLoaded());
    const std::vector<AudioCall> expected{{"setEqBass", {0.5}, {}},    {"setEqMid", {-0.75}, {}},   {"setEqMid", {-0.75}, {}},
                                          {"setEqTreble", {0}, {}},    {"setReverbMix", {0}, {}},   {"setDelayTime", {0}, {}},
                                          {"setDelayFeedback", {0}, {}}, {"setDelayMix", {0}, {}}};
    EXPECT_EQ(bridge.calls, expected);
    EXPECT_EQ(viewModel->state().mid, -0.75);
    EXPECT_EQ(viewModel->state().bass, 0.5);
}

TEST_F(EffectsViewModelTest, ASetterPublishesSendsAtOnceAndSavesAfter300Ms)
{
    make();
    int publications = 0;
    // changed fires once per setter, before anything is saved.
    QObject::connect(viewModel.get(), &StateNotifierBase::changed, [&publications]() { ++publications; });
    viewModel->setTreble(-0.5);
    viewModel->setDelayTime(250);
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(bridge.calls, (std::vector<AudioCall>{{"setEqTreble", {-0.5}, {}}, {"setDelayTime", {250}, {}}}));
    EXPECT_FALSE(preferences.contains(EffectsViewModel::kStateKey));
    // The save comes later, within the 1000 ms wait. The JSON keeps kOrder's key order and writes
    // every value as a double, zeros included.
    ASSERT_TRUE(test::waitUntil([this]() { return preferences.contains(EffectsViewModel::kStateKey); }, 1000));
    EXPECT_EQ(preferences.getString(EffectsViewModel::kStateKey),
              QStringLiteral(R"({"bass":0.0,"mid":0.0,"treble":-0.5,"reverb":0.0,"delayTimeMs":250.0,"delayFeedback":0.0,"delayMix":0.0})"));
}

TEST_F(EffectsViewModelTest, ResetSendsZerosInOrderSavesAtOnceAndDropsChangesMeanwhile)
{
    preferences.setString(EffectsViewModel::kStateKey, QStringLiteral(R"({"bass":0.5,"reverb":0.3})"));
    make();
    test::finish(viewModel->waitUntilLoaded());
    bridge.calls.clear();
    bridge.setHoldingAnswers(true);
    // resetAll zeroes the state at once and sends the seven zeros one after another, so held
    // answers keep it running.
    auto reset = viewModel->resetAll();
    EXPECT_EQ(viewModel->state(), EffectsState{});
    // Changes made while a reset runs are dropped: bass 0.9 never reaches the state or the host. A
    // second resetAll returns an already finished result without sending again.
    viewModel->setBass(0.9);
    auto second = viewModel->resetAll();
    EXPECT_TRUE(second.isReady());
    bridge.setHoldingAnswers(false);
    bridge.releaseAll();
    test::finish(reset);
    EXPECT_EQ(bridge.calls, sevenCalls({0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(viewModel->state(), EffectsState{});
    // The zeros are saved by the time the reset finishes, with no wait for the delayed save.
    EXPECT_EQ(EffectsState::fromJson(preferences.getString(EffectsViewModel::kStateKey)).value, EffectsState{});
    // Over: setters act again.
    viewModel->setBass(0.2);
    EXPECT_EQ(viewModel->state().bass, 0.2);
}

TEST_F(EffectsViewModelTest, DisposeWritesAPendingSave)
{
    make();
    viewModel->setReverb(0.4);
    viewModel->dispose();
    // Nothing waited for the delayed save; dispose wrote the pending 0.4 itself.
    EXPECT_EQ(EffectsState::fromJson(preferences.getString(EffectsViewModel::kStateKey)).value->reverb, 0.4);
}

}  // namespace
}  // namespace vlm::app::testing
