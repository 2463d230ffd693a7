/*
 * Tests the audio channel host by calling its methods and listening to its events from the
 * application end of an in-process messenger pair, with the engine on null devices. The deck
 * argument parser and the event map builder are checked on their own first. The fixture creates
 * the engine before the host, because the host holds a reference to it. It destroys the engine
 * first, so no engine callback reaches a host that is gone. Recorded events leave out vu and
 * padState, so each test can count the remaining events exactly.
 */
#include "audio/audio_channel_host.h"
#include "audio/engine/audio_engine.h"
#include "protocol/channel_names.h"
#include "channels/event_channel.h"
#include "channels/messenger_pair.h"
#include "channels/method_channel.h"
#include "recorder/wav_writer.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vlm {
namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

// deckArg gives 1 only for the exact string "B". Lowercase, longer strings, integers, a missing
// key, and a non-string key that holds "B" all select deck 0.
TEST(DeckArgument, OnlyTheStringBAddressesDeckB)
{
    EncodableMap numberKey;
    numberKey.set(EncodableValue(std::int32_t{5}), EncodableValue("B"));
    const std::vector<std::pair<EncodableMap, int>> cases = {
        {{{"deck", "B"}}, 1}, {{{"deck", "A"}}, 0}, {{{"deck", "b"}}, 0}, {{{"deck", ""}}, 0},
        {{{"deck", std::int32_t{1}}}, 0}, {{{"deck", "BB"}}, 0}, {{}, 0}, {numberKey, 0},
    };
    for (const auto& [args, deck] : cases)
        EXPECT_EQ(deckArg(args), deck);
}

// Each kind yields a "type" entry plus only its own keys; a field unused by a kind never appears
// in its map.
TEST(AudioEventMaps, EachKindHasItsKeysAndKinds)
{
    const EncodableMap vu = audioEventMap({.kind = AudioEventKind::vu, .first = 0.25, .second = 0.5, .flag = false,
                                           .pads = {}, .text = {}});
    EXPECT_EQ(vu, (EncodableMap{{"type", "vu"}, {"left", 0.25}, {"right", 0.5}}));
    const EncodableMap pads = audioEventMap({.kind = AudioEventKind::padState, .first = 0.0, .second = 0.0,
                                             .flag = false, .pads = {1, 15}, .text = {}});
    EXPECT_EQ(pads, (EncodableMap{{"type", "padState"},
                                  {"playing", EncodableList{EncodableValue(std::int32_t{1}),
                                                            EncodableValue(std::int32_t{15})}}}));
    const EncodableMap position = audioEventMap({.kind = AudioEventKind::position, .first = 1.5, .second = 3.0,
                                                 .flag = false, .pads = {}, .text = {}});
    EXPECT_EQ(position, (EncodableMap{{"type", "position"}, {"deck", "main"}, {"position", 1.5}, {"duration", 3.0}}));
    const EncodableMap state = audioEventMap({.kind = AudioEventKind::playbackState, .first = 0.0, .second = 0.0,
                                              .flag = true, .pads = {}, .text = {}});
    EXPECT_EQ(state, (EncodableMap{{"type", "playbackState"}, {"deck", "main"}, {"isPlaying", true}}));
    const EncodableMap device = audioEventMap({.kind = AudioEventKind::inputDevice, .first = 0.0, .second = 0.0,
                                               .flag = false, .pads = {}, .text = "Mic ไทย"});
    EXPECT_EQ(device, (EncodableMap{{"type", "inputDevice"}, {"label", "Mic ไทย"}, {"external", false}}));
    EXPECT_EQ(audioEventMap({.kind = AudioEventKind::trackComplete, .first = 0.0, .second = 0.0, .flag = false,
                             .pads = {}, .text = {}}),
              (EncodableMap{{"type", "trackComplete"}}));
    EXPECT_EQ(audioEventMap({.kind = AudioEventKind::micVu, .first = 0.75, .second = 0.0, .flag = false,
                             .pads = {}, .text = {}}),
              (EncodableMap{{"type", "micVu"}, {"level", 0.75}}));
}

// The host on the null devices, called and listened to from the application's end.
class AudioChannel : public ::testing::Test {
protected:
    // The render device starts after the host exists, so its reports have somewhere to drain. The
    // listener keeps only maps with a string "type", which lets countOf in later tests dereference
    // find("type") without a check.
    void SetUp() override
    {
        _engine = std::make_unique<AudioEngine>();
        _host = std::make_unique<AudioChannelHost>(_messengers.host(), *_engine, _engineReports);
        _engine->startRenderDevice();
        _events.listen({[this](const EncodableValue& event) {
                            const auto* map = event.get<EncodableMap>();
                            const auto* type = map ? map->find("type") : nullptr;
                            const auto* text = type ? type->get<std::string>() : nullptr;
                            if (text && *text != "vu" && *text != "padState")
                                events.push_back(*map);
                        },
                        {},
                        {}});
    }

    void TearDown() override
    {
        // The engine's threads end before the host their callbacks reach.
        _engine.reset();
        _host.reset();
    }

    // Sends the call and spins until its reply arrives on the event loop. If the reply never
    // comes, the failed wait is reported and MethodNotImplemented is returned, so callers see a
    // failure rather than an empty optional.
    engine::MethodReply call(const std::string& method, EncodableMap args = {})
    {
        std::optional<engine::MethodReply> reply;
        _methods.invokeMethod(method, EncodableValue(std::move(args)),
                              [&reply](engine::MethodReply answer) { reply = std::move(answer); });
        EXPECT_TRUE(test::waitUntil([&reply] { return reply.has_value(); }));
        return reply.value_or(engine::MethodReply{engine::MethodNotImplemented{}});
    }

    // A reply that is not a success fails the expectation and reads as null, so a test can go on
    // comparing values.
    static EncodableValue value(const engine::MethodReply& reply)
    {
        const auto* success = std::get_if<engine::MethodSuccess>(&reply);
        EXPECT_NE(success, nullptr);
        return success ? success->value : EncodableValue();
    }

    // Declared before the engine members, so the null devices and the unset microphone and output
    // files are in effect when SetUp builds the engine. The old values come back when the fixture
    // is destroyed.
    test::ScopedEnvironment _audio{"VELMORANT_AUDIO", "null"};
    test::ScopedEnvironment _noMicrophoneFile{"VELMORANT_NULL_MIC", std::nullopt};
    test::ScopedEnvironment _noOutputFile{"VELMORANT_NULL_OUT", std::nullopt};
    std::vector<EncodableMap> events;
    engine::MessengerPair _messengers;
    // The engine can report while SetUp is still between creating the engine and creating the
    // host, so the drain checks for a host first.
    DrainSignal _engineReports{[this] {
        if (_host)
            _host->drainEvents();
    }};
    std::unique_ptr<AudioEngine> _engine;
    std::unique_ptr<AudioChannelHost> _host;
    // Both channels are initialised after _messengers, on which they depend, because members are
    // built in declaration order.
    engine::MethodChannel _methods{_messengers.app(), protocol::kAudioMethods};
    engine::EventChannel _events{_messengers.app(), protocol::kAudioEvents};
};

// Method names are case-sensitive: "Play" is not implemented, while "play" succeeds with nothing
// loaded. Loads of a file that is not audio answer false instead of an error, whether the pad
// index is 16 or 2. An empty deck B reports zero position and duration.
TEST_F(AudioChannel, NamesMatchExactlyAndFailuresComeBackAsResults)
{
    EXPECT_TRUE(std::holds_alternative<engine::MethodNotImplemented>(call("Play")));
    EXPECT_TRUE(value(call("play")).isNull());
    const std::string text = ::testing::TempDir() + "/not-audio.txt";
    std::ofstream(text) << "not audio";
    EXPECT_EQ(value(call("loadTrack", {{"filePath", text}})), EncodableValue(false));
    EXPECT_EQ(value(call("deckLoad", {{"filePath", text}, {"deck", "B"}})), EncodableValue(false));
    EXPECT_EQ(value(call("padLoad", {{"filePath", text}, {"index", std::int32_t{16}}})), EncodableValue(false));
    EXPECT_EQ(value(call("padLoad", {{"filePath", text}, {"index", std::int32_t{2}}})), EncodableValue(false));
    EXPECT_EQ(value(call("deckGetState", {{"deck", "B"}})),
              EncodableValue(EncodableMap{{"position", 0.0}, {"duration", 0.0}}));
    test::pumpEvents(100);
    // "play" without a clip says nothing.
    EXPECT_TRUE(events.empty());
}

// A mono 48 kHz WAV of a loud buzz, so that the periodic microphone levels are never 0. Written
// once into a folder that lives as long as the program, since the microphone reads it later.
std::string buzzFile()
{
    // Static, so the folder and the file outlive every test: the null microphone reads the file by
    // path after buzzFile returns. The lambda runs once, so later calls reuse the same path.
    static const QTemporaryDir folder;
    static const std::string path = [] {
        const QString buzz = folder.filePath(QStringLiteral("buzz.wav"));
        // 4800 samples at 48 kHz is 0.1 s, and the sign flips on every sample, so the level never
        // falls to zero.
        std::vector<std::int16_t> samples(4800);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = i % 2 == 0 ? 8000 : -8000;
        WavWriter writer;
        // folder.isValid() is checked first, so no write is tried into a folder that could not be
        // made.
        const bool isWritten = folder.isValid() && writer.open(buzz, 48000, 1)
            && writer.write(samples.data(), samples.size()) && writer.finalize();
        EXPECT_TRUE(isWritten) << "cannot write " << buzz.toStdString();
        return buzz.toStdString();
    }();
    return path;
}

TEST_F(AudioChannel, MicrophonePreviewGivesBackOnlyItsOwnUses)
{
    // Points the null microphone at the buzz, so its levels stay above zero while capture runs.
    const test::ScopedEnvironment microphone("VELMORANT_NULL_MIC", buzzFile());
    // Events of the engine meet a drain without a listener until the listen request of SetUp
    // has been served; a reply to a call that changes nothing comes only after that.
    value(call("deckGetState"));
    // Another owner (the recorder, say) holds the microphone through the engine itself.
    ASSERT_TRUE(_engine->micEnable(true));
    EXPECT_EQ(value(call("micPreviewStart")), EncodableValue(true));
    EXPECT_EQ(value(call("micPreviewStart")), EncodableValue(true));
    EXPECT_TRUE(value(call("micPreviewStop")).isNull());
    // Trace: the engine's own enable makes 1 use, and two preview starts make 3. One stop leaves
    // 2.
    EXPECT_EQ(_engine->micUsers(), 2);
    EXPECT_TRUE(value(call("micPreviewStop")).isNull());
    EXPECT_TRUE(value(call("micPreviewStop")).isNull());
    EXPECT_EQ(value(call("micEnable", {{"enabled", false}})), EncodableValue(true));
    // The next stop leaves 1. The third stop finds no preview use left, and micEnable false from
    // the channel finds none of its own, so the engine's use stays.
    EXPECT_EQ(_engine->micUsers(), 1);
    // The capture thread's levels and the device name of the UI thread may reach the queue in
    // either order; wait for both.
    const auto countOf = [this](const char* type) {
        return std::count_if(events.begin(), events.end(),
                             [type](const EncodableMap& event) { return *event.find("type") == EncodableValue(type); });
    };
    ASSERT_TRUE(test::waitUntil([&] { return countOf("inputDevice") >= 1 && countOf("micVu") >= 1; }, 10000))
        << countOf("inputDevice") << " inputDevice and " << countOf("micVu") << " micVu events";
    // Waits longer to show that no second inputDevice event follows the first.
    test::pumpEvents(300);
    EXPECT_EQ(countOf("inputDevice"), 1);
    // Every recorded event is either the one device name or a microphone level; nothing else was
    // sent.
    EXPECT_EQ(countOf("inputDevice") + countOf("micVu"), static_cast<std::ptrdiff_t>(events.size()));
    for (const auto& event : events)
        EXPECT_NE(event, (EncodableMap{{"type", "micVu"}, {"level", 0.0}}));

    // The engine drops the last use, after which the final level event must report silence.
    EXPECT_TRUE(_engine->micEnable(false));
    const EncodableMap silence{{"type", "micVu"}, {"level", 0.0}};
    EXPECT_TRUE(test::waitUntil([&] { return events.back() == silence; }, 10000));
    test::pumpEvents(100);
    EXPECT_EQ(events.back(), silence);
}

// A 48 kHz stereo WAV of `frames` frames of a quiet buzz in `folder`.
std::string wavFile(const QTemporaryDir& folder, const QString& name, std::size_t frames)
{
    const std::string path = folder.filePath(name).toStdString();
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = i % 4 < 2 ? 3000 : -3000;
    WavWriter writer;
    const bool isWritten = writer.open(QString::fromStdString(path), 48000, 2)
        && writer.write(samples.data(), samples.size()) && writer.finalize();
    EXPECT_TRUE(isWritten) << "cannot write " << path;
    return path;
}

// On the main deck and on pad 4 the later load of the shorter file supersedes the longer one, and
// the superseded calls answer false. Deck B is loaded only once and answers true.
TEST_F(AudioChannel, LoadsAnswerAfterDecodingAndALaterLoadOfTheSameTargetWins)
{
    const QTemporaryDir folder;
    const std::string longer = wavFile(folder, "two-seconds.wav", 96000);
    const std::string shorter = wavFile(folder, "one-second.wav", 48000);
    // Sent together, as a user clicking quickly would: the handlers run one after the other
    // before any decode has been answered.
    const struct {
        const char* method;
        EncodableMap args;
        EncodableValue expected;
    } calls[] = {
        {"loadTrack", {{"filePath", longer}}, EncodableValue(false)},
        {"deckLoad", {{"filePath", longer}, {"deck", "B"}}, EncodableValue(true)},
        {"padLoad", {{"filePath", longer}, {"index", std::int32_t{4}}}, EncodableValue(false)},
        {"loadTrack", {{"filePath", shorter}}, EncodableValue(true)},
        {"padLoad", {{"filePath", shorter}, {"index", std::int32_t{4}}}, EncodableValue(true)},
    };
    // Each reply lands at its own call's index, so the order in which answers arrive does not
    // matter.
    std::vector<std::optional<engine::MethodReply>> replies(std::size(calls));
    for (std::size_t index = 0; index < std::size(calls); ++index) {
        _methods.invokeMethod(calls[index].method, EncodableValue(calls[index].args),
                              [&replies, index](engine::MethodReply reply) { replies[index] = std::move(reply); });
    }
    // Nothing is answered before the handlers have run on the event loop.
    EXPECT_FALSE(replies.front().has_value());
    ASSERT_TRUE(test::waitUntil([&replies] {
        return std::all_of(replies.begin(), replies.end(), [](const auto& reply) { return reply.has_value(); });
    }));
    for (std::size_t index = 0; index < std::size(calls); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(value(*replies[index]), calls[index].expected);
    }
    // Lets the events from the installed clips arrive before they are counted.
    test::pumpEvents(50);
    // Only the winning load installed its clip: one position event, for the one-second track.
    std::vector<EncodableMap> positions;
    std::copy_if(events.begin(), events.end(), std::back_inserter(positions),
                 [](const EncodableMap& event) { return *event.find("type") == EncodableValue("position"); });
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(*positions.front().find("duration"), EncodableValue(1.0));
    // Deck B kept its two-second file: 96000 frames at 48000 Hz is 2.0 s.
    EXPECT_EQ(value(call("deckGetState", {{"deck", "B"}})),
              EncodableValue(EncodableMap{{"position", 0.0}, {"duration", 2.0}}));
}

}  // namespace
}  // namespace vlm
