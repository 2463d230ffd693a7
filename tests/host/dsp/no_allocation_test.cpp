/*
 * Counts every allocation by replacing the global operator new and delete, keeping one count per
 * thread and one for the whole process. The first test runs effect processing and parameter
 * changes on this thread and compares the thread-local count before and after. The second test
 * starts the engine on null devices, which are chosen through environment variables. It turns on
 * every source, effect, tap and sidechain through the method channel and waits for events from
 * both device threads. Then it compares the process-wide count across a sleep, during which only
 * the render and capture threads do work.
 */
#include "tone_meter.h"

#include "audio/audio_channel_host.h"
#include "audio/engine/audio_engine.h"
#include "audio/dsp/deck_filter.h"
#include "audio/dsp/microphone_filter.h"
#include "audio/dsp/reverb.h"
#include "audio/dsp/soft_clip.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"
#include "channels/event_channel.h"
#include "channels/messenger_pair.h"
#include "channels/method_channel.h"
#include "protocol/channel_names.h"
#include "recorder/wav_writer.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

// Counts the allocations of this thread, so that other threads of the test program cannot
// disturb the count.
thread_local long allocationCount = 0;
// Every thread's, for the device threads that the test cannot run on its own thread.
std::atomic<long> processAllocationCount{0};

}  // namespace

// Each call bumps both counters, then calls malloc. A size of 0 is rounded up to 1 so that a
// distinct non-null pointer comes back. If malloc fails, std::bad_alloc is thrown.
void* operator new(std::size_t size)
{
    ++allocationCount;
    processAllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Memory comes from malloc, so both forms of delete hand it back with free.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace vlm {
namespace {

TEST(NoAllocation, ProcessingAndParameterChangesAllocateNothing)
{
    ThreeBandEq eq;
    DeckFilter deck;
    StereoDelay delay;
    Reverb reverb;
    MicrophoneFilter microphone;
    const auto signal = test::sineWave(440.0, 0.9, 4800);

    // The baseline is taken after the objects and the test signal exist, so only set() and
    // process() calls fall inside the counted window.
    const long before = allocationCount;
    eq.set(0.5f, -0.5f, 1.0f);
    deck.set(0.2f);
    delay.set(250.0f, 0.5f, 0.5f);
    reverb.wet = 0.5f;
    // Adding every output into sink uses the results of all processing calls, and the final
    // isfinite check reads sink.
    float sink = 0.0f;
    for (int block = 0; block < 10; ++block) {
        for (int frame = 0; frame < 480; ++frame) {
            float left = signal[block * 480 + frame];
            float right = -left;
            eq.process(left, right);
            reverb.process(left, right);
            delay.process(left, right);
            deck.process(left, right);
            sink += softClip(left) + softClip(right) + microphone.process(left);
        }
        // Alternating the deck knob between 0.9 (high-pass) and 0.1 (low-pass) on every block puts
        // coefficient changes inside the counted window.
        deck.set(block % 2 == 0 ? 0.9f : 0.1f);
    }
    EXPECT_EQ(before, allocationCount);
    EXPECT_TRUE(std::isfinite(sink));
}

using engine::EncodableMap;
using engine::EncodableValue;

// Writes interleaved 16-bit frames with the same sawtooth on every channel: (frame mod period)·400
// − 8000. With period 40 the values run from −8000 to 7600. Returns false if open, write or
// finalize fails.
bool writeTone(const QString& path, int channels, int frames, int period)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (std::size_t index = 0; index < samples.size(); ++index)
        samples[index] = static_cast<std::int16_t>(((index / channels) % period) * 400 - 8000);
    WavWriter writer;
    return writer.open(path, 48000, static_cast<std::uint16_t>(channels))
           && writer.write(samples.data(), samples.size()) && writer.finalize();
}

// The real render and capture threads of the null devices run the engine with every source
// playing, a program-bus tap, the effects and the sidechain on, and someone listening on the
// event channel; while this thread only sleeps, no thread of the process may allocate.
TEST(NoAllocation, RenderAndCaptureBlocksAllocateNothingWithListenersAndEverySourceOn)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString music = folder.filePath(QStringLiteral("music.wav"));
    const QString voice = folder.filePath(QStringLiteral("voice.wav"));
    ASSERT_TRUE(writeTone(music, 2, 48000 * 4, 40));
    ASSERT_TRUE(writeTone(voice, 1, 48000, 48));
    // These variables are set before the engine is built, so it picks null devices and a
    // microphone that reads voice.wav.
    const test::ScopedEnvironment audio("VELMORANT_AUDIO", "null");
    const test::ScopedEnvironment microphone("VELMORANT_NULL_MIC", voice.toStdString());
    const test::ScopedEnvironment output("VELMORANT_NULL_OUT", std::nullopt);

    engine::MessengerPair messengers;
    auto engine = std::make_unique<AudioEngine>();
    AudioChannelHost* drained = nullptr;
    DrainSignal engineReports([&drained] {
        if (drained)
            drained->drainEvents();
    });
    AudioChannelHost host(messengers.host(), *engine, engineReports);
    drained = &host;
    ASSERT_TRUE(engine->startRenderDevice());
    std::set<std::string> seen;
    engine::EventChannel events(messengers.app(), protocol::kAudioEvents);
    // Records the "type" string of each event. An event that is not a map, or has no string type,
    // is ignored.
    events.listen({[&seen](const EncodableValue& event) {
                       const auto* map = event.get<EncodableMap>();
                       const auto* type = map ? map->find("type") : nullptr;
                       if (const auto* text = type ? type->get<std::string>() : nullptr)
                           seen.insert(*text);
                   },
                   {},
                   {}});
    engine::MethodChannel methods(messengers.app(), protocol::kAudioMethods);
    // Sends the call and waits for any reply, without reading its content. It returns false if
    // waitUntil gives up.
    const auto call = [&methods](const std::string& method, EncodableMap args) {
        bool answered = false;
        methods.invokeMethod(method, EncodableValue(std::move(args)), [&answered](engine::MethodReply) { answered = true; });
        return test::waitUntil([&answered] { return answered; });
    };
    const std::string path = music.toStdString();
    ASSERT_TRUE(call("loadTrack", {{"filePath", path}}));
    ASSERT_TRUE(call("play", {}));
    for (const char* deck : {"A", "B"}) {
        ASSERT_TRUE(call("deckLoad", {{"deck", deck}, {"filePath", path}}));
        ASSERT_TRUE(call("deckPlay", {{"deck", deck}}));
        ASSERT_TRUE(call("deckSetSpeed", {{"deck", deck}, {"speed", 1.25}}));
    }
    // All 16 pads play the track, and the even-numbered ones loop.
    for (std::int32_t pad = 0; pad < 16; ++pad) {
        ASSERT_TRUE(call("padLoad", {{"index", pad}, {"filePath", path}}));
        ASSERT_TRUE(call("padSetLooping", {{"index", pad}, {"looping", pad % 2 == 0}}));
        ASSERT_TRUE(call("padTrigger", {{"index", pad}}));
    }
    ASSERT_TRUE(call("micEnable", {{"enabled", true}}));
    for (const char* effect : {"setEqBass", "setEqTreble", "setReverbMix", "setDelayMix", "setDelayFeedback"})
        ASSERT_TRUE(call(effect, {{"value", 0.5}}));
    ASSERT_TRUE(call("setDelayTime", {{"value", 120.0}}));
    std::atomic<long> tappedFrames{0};
    // The tap counts the frames delivered, which shows the render thread is really producing
    // blocks.
    const int tap = engine->addPcmTap(
        [&tappedFrames](const std::int16_t*, std::uint32_t frames, std::uint32_t, std::uint32_t) {
            tappedFrames.fetch_add(frames);
        });
    engine->setSidechain(true, 0.5);
    // The devices run and the events of both threads arrive before anything is counted.
    ASSERT_TRUE(test::waitUntil([&] { return seen.count("vu") && seen.count("micVu") && tappedFrames.load() > 0; }));
    test::pumpEvents(50);

    const long framesBefore = tappedFrames.load();
    const long before = processAllocationCount.load();
    // This thread only sleeps, so any change in the process-wide count comes from the device
    // threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const long after = processAllocationCount.load();
    EXPECT_EQ(after, before);
    // The window saw real blocks: a pause of the render thread would prove nothing.
    EXPECT_GT(tappedFrames.load() - framesBefore, 48000 / 10);
    // The tap's callback refers to the local tappedFrames, so the tap is removed and the engine
    // stopped while that local still exists.
    engine->removePcmTap(tap);
    engine.reset();
}

}  // namespace
}  // namespace vlm
