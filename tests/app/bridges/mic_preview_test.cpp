/*
 * Checks AudioBridge's reference-counted microphone preview against a scripted FakeHost. Each
 * startMicPreview adds a reference and each stopMicPreview drops one, and only the move from zero
 * to one or from one to zero reaches the host, as "micPreviewStart" or "micPreviewStop".
 * Suspending for exclusive input stops the host preview but keeps the count, and resuming starts
 * the preview again. With replies held, each request waits for the previous answer. A bridge with
 * no messenger runs a local monitor instead.
 */
#include "bridge_test_support.h"
#include "support/fake_host.h"

#include "platform/audio_bridge.h"

namespace vlm::app {
namespace {

using test::FakeHost;
using test::finish;
using Names = std::vector<std::string>;

class MicPreviewTest : public ::testing::Test {
protected:
    FakeHost host;
    AudioBridge bridge{&host.appMessenger(), true};
};

// Counts through the test: start 0→1 sends a start, start 1→2 and stop 2→1 send nothing, and stop
// 1→0 sends the stop. A further stop at zero sends nothing and leaves the count at 0 rather than
// going negative.
TEST_F(MicPreviewTest, TwoStartsAndOneStopSendOnlyTheFirstStart)
{
    host.queueSuccess("micPreviewStart", true);
    EXPECT_TRUE(finish(bridge.startMicPreview()));
    // The second start sends no call and still reports true, because the preview is already
    // running.
    EXPECT_TRUE(finish(bridge.startMicPreview()));
    finish(bridge.stopMicPreview());
    EXPECT_EQ(host.methodNames(), (Names{"micPreviewStart"}));
    EXPECT_TRUE(bridge.isMicPreviewActive());

    finish(bridge.stopMicPreview());
    EXPECT_EQ(host.methodNames(), (Names{"micPreviewStart", "micPreviewStop"}));
    EXPECT_FALSE(bridge.isMicPreviewActive());

    finish(bridge.stopMicPreview());
    EXPECT_EQ(host.calls().size(), 2u);
    EXPECT_EQ(bridge.micPreviewReferences(), 0);
}

TEST_F(MicPreviewTest, SuspendStopsTheHostPreviewAndResumeStartsItAgain)
{
    host.queueSuccess("micPreviewStart", true);
    ASSERT_TRUE(finish(bridge.startMicPreview()));

    // The suspend sends a stop even though one reference is still held.
    finish(bridge.suspendMicPreviewForExclusiveInput());
    EXPECT_EQ(host.methodNames(), (Names{"micPreviewStart", "micPreviewStop"}));

    // Another screen wants the meter while the recorder owns the input.
    EXPECT_TRUE(finish(bridge.startMicPreview()));
    EXPECT_EQ(host.calls().size(), 2u);

    // The restart that resume sends is refused, so resume returns false, but both references taken
    // so far are kept.
    host.queueSuccess("micPreviewStart", false);
    EXPECT_FALSE(finish(bridge.resumeMicPreviewAfterExclusiveInput()));
    EXPECT_EQ(host.methodNames(), (Names{"micPreviewStart", "micPreviewStop", "micPreviewStart"}));
    EXPECT_EQ(bridge.micPreviewReferences(), 2);
}

TEST_F(MicPreviewTest, ReleasingTheLastReferenceWhileSuspendedEndsTheSuspensionSilently)
{
    host.queueSuccess("micPreviewStart", true);
    ASSERT_TRUE(finish(bridge.startMicPreview()));
    finish(bridge.suspendMicPreviewForExclusiveInput());
    host.clearCalls();

    // The host preview is already stopped, so dropping the last reference sends nothing and ends
    // the suspension. A later resume then has nothing to restart.
    finish(bridge.stopMicPreview());
    EXPECT_TRUE(host.calls().empty());
    EXPECT_FALSE(bridge.isMicPreviewSuspended());
    EXPECT_FALSE(finish(bridge.resumeMicPreviewAfterExclusiveInput()));
    EXPECT_TRUE(host.calls().empty());

    host.queueSuccess("micPreviewStart", true);
    EXPECT_TRUE(finish(bridge.startMicPreview()));
    EXPECT_EQ(host.methodNames(), (Names{"micPreviewStart"}));
}

TEST_F(MicPreviewTest, SuspendWithoutReferencesDoesNothing)
{
    // Nothing is running, so the bridge does not enter the suspended state and the later resume
    // sends no call.
    finish(bridge.suspendMicPreviewForExclusiveInput());
    EXPECT_FALSE(bridge.isMicPreviewSuspended());
    EXPECT_FALSE(finish(bridge.resumeMicPreviewAfterExclusiveInput()));
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(MicPreviewTest, ARefusedOrFailedStartIsTriedAgainByTheNextStart)
{
    // A false answer, a null answer and a MethodError each leave the preview off with no reference
    // kept. Every following start therefore sends a new request, and four starts give four
    // identical calls.
    host.queueSuccess("micPreviewStart", false);
    EXPECT_FALSE(finish(bridge.startMicPreview()));
    EXPECT_FALSE(bridge.isMicPreviewActive());

    host.queueSuccess("micPreviewStart", engine::EncodableValue());
    EXPECT_FALSE(finish(bridge.startMicPreview()));

    host.queueReply("micPreviewStart", engine::MethodError{"DEVICE", "capture failed", {}});
    EXPECT_FALSE(finish(bridge.startMicPreview()));

    host.queueSuccess("micPreviewStart", true);
    EXPECT_TRUE(finish(bridge.startMicPreview()));
    EXPECT_EQ(host.methodNames(), (Names(4, "micPreviewStart")));
    EXPECT_TRUE(bridge.isMicPreviewActive());
}

TEST_F(MicPreviewTest, ABurstWaitsForEachAnswerAndSendsOnlyTheChangesThatRemain)
{
    // Held replies keep every host answer pending until releaseNext, so the four requests below
    // overlap.
    host.holdReplies(true);
    host.queueSuccess("micPreviewStart", true);
    auto firstStart = bridge.startMicPreview();
    auto firstStop = bridge.stopMicPreview();
    auto secondStart = bridge.startMicPreview();
    auto secondStop = bridge.stopMicPreview();

    ASSERT_TRUE(test::waitUntil([&]() { return host.heldCount() == 1; }));
    // Only the first start is out. The other three wait for its answer, and pumping events shows
    // that no second call slips through.
    test::pumpEvents(20);
    EXPECT_EQ(host.methodNames(), (Names{"micPreviewStart"}));
    EXPECT_FALSE(firstStart.isReady());

    // Once the first answer arrives, the remaining steps net to a single stop. The second start
    // and stop cancel out and never reach the host, so two calls are made in all.
    ASSERT_TRUE(host.releaseNext());
    ASSERT_TRUE(test::waitUntil([&]() { return host.heldCount() == 1 && host.calls().size() == 2; }));
    EXPECT_EQ(host.methodNames(), (Names{"micPreviewStart", "micPreviewStop"}));
    ASSERT_TRUE(host.releaseNext());

    // Each caller reads the state its own step left: on after the first, off after the rest.
    EXPECT_TRUE(finish(firstStart));
    finish(firstStop);
    EXPECT_FALSE(finish(secondStart));
    finish(secondStop);
    test::pumpEvents(20);
    EXPECT_EQ(host.calls().size(), 2u);
    EXPECT_FALSE(bridge.isMicPreviewActive());
}

// A null messenger with false selects the local monitor. Start succeeds without any channel, and
// stop publishes exactly one MicVuEvent, with level 0.0, and no call failure.
TEST(MicPreviewFallback, RunsTheLocalMonitorAndReportsSilenceWhenItStops)
{
    AudioBridge bridge(nullptr, false);
    std::vector<double> levels;
    auto watch = bridge.events().subscribe([&](const AudioEvent& event) {
        if (const auto* level = event.as<MicVuEvent>())
            levels.push_back(level->level);
    });
    std::vector<ChannelFailure> failures;
    auto failureWatch = bridge.callFailures().subscribe([&](const ChannelFailure& f) { failures.push_back(f); });

    EXPECT_TRUE(finish(bridge.startMicPreview()));
    EXPECT_TRUE(bridge.isMicPreviewActive());
    finish(bridge.stopMicPreview());
    EXPECT_FALSE(bridge.isMicPreviewActive());
    EXPECT_EQ(levels, (std::vector<double>{0.0}));
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace vlm::app
