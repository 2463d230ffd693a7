/*
 * End-to-end tests of the audio engine, run through the velmorant-hostctl program with its null
 * audio device. Each test makes tone fixtures with sox and runs the program once per script of
 * JSON command lines on standard input. It gets back the JSON output lines and a raw dump of what
 * the device played. The helpers read the dump as interleaved 16-bit stereo at 48000 frames per
 * second, look only at the left samples, and measure tone amplitudes, loudness and the order of
 * sounds, because where a change lands in the dump drifts under load.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace vlm {
namespace {

using Json = nlohmann::json;

// One finished run. exitCode stays -1 when the program did not finish in time and is -2 when it
// did not exit normally; lines holds every output line parsed as JSON, and dump holds the device's
// samples.
struct HostctlRun {
    int exitCode = -1;
    std::vector<Json> lines;
    std::vector<std::int16_t> dump;

    // Events are the lines that carry a data object; this keeps those whose data.type matches, in
    // output order.
    std::vector<Json> events(const std::string& type) const
    {
        std::vector<Json> found;
        for (const auto& line : lines) {
            if (line.contains("data") && line["data"].value("type", "") == type)
                found.push_back(line);
        }
        return found;
    }

    // Returns the first line for method, so when one method is called several times only the
    // earliest reply is seen; returns an empty JSON value when nothing matched.
    Json reply(const std::string& method) const
    {
        for (const auto& line : lines) {
            if (line.value("method", "") == method)
                return line;
        }
        return {};
    }
};

class AudioHostctl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_folder.isValid()); }

    std::string path(const std::string& name) const { return _folder.filePath(QString::fromStdString(name)).toStdString(); }

    // sox makes the fixtures: `arguments` follow "-n" and the output file's format options.
    std::string makeTone(const std::string& name, int channels, const std::string& synth)
    {
        // Fixtures are 16-bit at 48000 Hz with the given channel count. synth is split on spaces,
        // so each word becomes one sox argument; for example, "1 sine 440 vol 0.3" gives a
        // one-second 440 Hz sine at 0.3.
        const std::string file = path(name);
        QStringList arguments{"-n", "-r", "48000", "-c", QString::number(channels), "-b", "16",
                              QString::fromStdString(file), "synth"};
        for (const auto& part : QString::fromStdString(synth).split(' '))
            arguments << part;
        QProcess sox;
        sox.start("sox", arguments);
        EXPECT_TRUE(sox.waitForFinished(20000));
        EXPECT_EQ(sox.exitCode(), 0) << sox.readAllStandardError().toStdString();
        return file;
    }

    HostctlRun run(const std::vector<std::string>& commands, const std::string& microphone = {})
    {
        const std::string dumpPath = path("out.raw");
        // The null device appends, so every run starts from an empty dump.
        QFile::remove(QString::fromStdString(dumpPath));
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        // HOME points into the temporary folder so that anything the program keeps under home
        // stays within this fixture; VELMORANT_NULL_OUT names the dump, and VELMORANT_NULL_MIC,
        // when given, names the microphone input file.
        environment.insert("HOME", _folder.path());
        environment.insert("VELMORANT_NULL_OUT", QString::fromStdString(dumpPath));
        if (!microphone.empty())
            environment.insert("VELMORANT_NULL_MIC", QString::fromStdString(microphone));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELMORANT_BIN_DIR "/velmorant-hostctl"), {"--audio", "null"});
        // Each command, a wait entry included, is written as one line; closing the write channel
        // afterwards marks the end of the script, and the run then waits up to 60 s for the
        // program to finish.
        for (const auto& command : commands)
            process.write((command + "\n").c_str());
        process.closeWriteChannel();
        HostctlRun result;
        if (!process.waitForFinished(60000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        for (const auto& line : process.readAllStandardOutput().split('\n')) {
            // Blank lines, such as the one after the final newline, are skipped; every other line
            // must be valid JSON, or parse throws.
            if (!line.isEmpty())
                result.lines.push_back(Json::parse(line.toStdString()));
        }
        std::ifstream in(dumpPath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        result.dump.resize(bytes.size() / 2);
        // Only whole two-byte samples are copied, so a trailing odd byte is dropped; the samples
        // are read in the machine's byte order.
        std::copy_n(bytes.data(), result.dump.size() * 2, reinterpret_cast<char*>(result.dump.data()));
        return result;
    }

    QTemporaryDir _folder;
};

// Builds one audio-channel request: call("seek", R"({"position":2.5})") gives
// {"channel":"audio","method":"seek","args":{"position":2.5}}, with args pasted in as raw JSON
// text.
std::string call(const std::string& method, const std::string& args = "{}")
{
    return R"({"channel":"audio","method":")" + method + R"(","args":)" + args + "}";
}

std::string wait(int milliseconds)
{
    return R"({"wait":)" + std::to_string(milliseconds) + "}";
}

// The amplitude of one frequency on the left side of the dump between two times (seconds).
double amplitude(const std::vector<std::int16_t>& dump, double from, double to, double frequency)
{
    // Times become sample indexes: 0.2 s is frame 9600, which is index 19200 in the interleaved
    // dump, and the end is clipped to the dump's size.
    const auto first = static_cast<std::size_t>(from * 48000) * 2;
    const auto last = std::min(dump.size(), static_cast<std::size_t>(to * 48000) * 2);
    double real = 0.0;
    double imaginary = 0.0;
    std::size_t count = 0;
    // One bin of a discrete Fourier transform. Correlating with a cosine and a sine at the given
    // frequency gives a magnitude of amplitude x count / 2 over whole periods, so 2 x hypot /
    // count returns the amplitude itself, for example 0.3 for a 0.3 sine. An empty range gives 0.
    for (std::size_t i = first; i < last; i += 2, ++count) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(count) / 48000.0;
        real += dump[i] / 32768.0 * std::cos(phase);
        imaginary += dump[i] / 32768.0 * std::sin(phase);
    }
    return count == 0 ? 0.0 : 2.0 * std::hypot(real, imaginary) / static_cast<double>(count);
}


// The first second (from the start of the dump) at which the left side is not silent.
double onset(const std::vector<std::int16_t>& dump)
{
    // Returns -1 when every left sample stays within 30 of zero; callers assert a non-negative
    // onset before using it.
    for (std::size_t i = 0; i < dump.size(); i += 2) {
        if (std::abs(dump[i]) > 30)
            return static_cast<double>(i / 2) / 48000.0;
    }
    return -1.0;
}

double rms(const std::vector<std::int16_t>& dump, double from, double to)
{
    const auto first = static_cast<std::size_t>(from * 48000) * 2;
    const auto last = std::min(dump.size(), static_cast<std::size_t>(to * 48000) * 2);
    double sum = 0.0;
    std::size_t count = 0;
    // Uses the same range as amplitude and returns the square root of the mean squared left
    // sample, or 0 for an empty range.
    for (std::size_t i = first; i < last; i += 2, ++count)
        sum += (dump[i] / 32768.0) * (dump[i] / 32768.0);
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

// The amplitude of one frequency on the left side through a Hann window, so that a neighbouring
// tone does not leak into a short frame.
double windowedAmplitude(const std::vector<std::int16_t>& dump, double from, double to, double frequency)
{
    const auto first = static_cast<std::size_t>(from * 48000) * 2;
    const auto last = std::min(dump.size(), static_cast<std::size_t>(to * 48000) * 2);
    // With at most one stereo frame in range, the only Hann weight would be 0, so it returns 0
    // rather than dividing by a zero weight sum.
    if (last <= first + 2)
        return 0.0;
    const double count = static_cast<double>((last - first) / 2);
    double real = 0.0;
    double imaginary = 0.0;
    double weights = 0.0;
    for (std::size_t i = first, n = 0; i < last; i += 2, ++n) {
        // Hann weights rise from 0 to 1 and back over the range and sum to about count / 2;
        // dividing by their sum instead of by count keeps a tone measuring its own amplitude.
        const double weight = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / count);
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(n) / 48000.0;
        real += weight * dump[i] / 32768.0 * std::cos(phase);
        imaginary += weight * dump[i] / 32768.0 * std::sin(phase);
        weights += weight;
    }
    return 2.0 * std::hypot(real, imaginary) / weights;
}

// The dump as the sequence of sounds it holds, told apart by `name` over 50 ms frames. Under load
// the null device drops time, so where a change lands in the dump is not where its reply's time
// says; the order of the sounds and their lasting are what the engine must get right. Runs
// shorter than 150 ms (a change landing, a frame named "") are left out and neighbours merged, and
// so is the silence before the first sound, whose length depends on when the device opened.
template <typename Name>
std::vector<std::string> soundSequence(const std::vector<std::int16_t>& dump, const std::string& silence, Name name)
{
    constexpr double kFrame = 0.05;
    constexpr int kShortestRun = 3;
    std::vector<std::pair<std::string, int>> runs;
    // Only whole 50 ms frames are named; each covers 2400 stereo frames, or 4800 samples, and a
    // partial last frame is left out. Equal neighbouring names extend one run.
    for (int frame = 0; (frame + 1) * kFrame * 48000 * 2 <= static_cast<double>(dump.size()); ++frame) {
        const std::string named = name(frame * kFrame, (frame + 1) * kFrame);
        if (!runs.empty() && runs.back().first == named)
            ++runs.back().second;
        else
            runs.emplace_back(named, 1);
    }
    std::vector<std::string> sequence;
    for (const auto& [named, length] : runs) {
        const bool leadingSilence = sequence.empty() && named == silence;
        // kShortestRun is 3 frames, the 150 ms limit. Example: runs of off x10, full x8, "" x1,
        // full x6 and off x2 give just {full}. The leading off is dropped, the blank and two-frame
        // runs are too short, and the second full repeats the last kept name.
        if (length >= kShortestRun && !named.empty() && !leadingSilence && (sequence.empty() || sequence.back() != named))
            sequence.push_back(named);
    }
    return sequence;
}

// "off" (below `silent`), "full" or "half" (of `full`, equal-power) for one tone in a frame; ""
// when it is none of them.
std::string toneLevel(const std::vector<std::int16_t>& dump, double from, double to, double frequency, double full,
                      double silent)
{
    const double measured = windowedAmplitude(dump, from, to, frequency);
    if (measured < silent)
        return "off";
    // Within 1 dB counts as a match. half is full x sqrt(0.5), which is 3 dB down, for example
    // 0.212 when full is 0.3.
    const auto near = [measured](double expected) { return std::abs(20.0 * std::log10(measured / expected)) < 1.0; };
    if (near(full))
        return "full";
    if (near(full * std::sqrt(0.5)))
        return "half";
    return "";
}

// Returns the gaps in milliseconds between consecutive t fields, sorted so that gaps[size / 2] is
// the median and one early or late event does not sway it.
std::vector<int> intervals(const std::vector<Json>& events)
{
    std::vector<int> gaps;
    for (std::size_t i = 1; i < events.size(); ++i)
        gaps.push_back(events[i]["t"].get<int>() - events[i - 1]["t"].get<int>());
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

TEST_F(AudioHostctl, TrackPlaysToItsEndWithLevelsPositionsAndEndEventsInOrder)
{
    // A one-second stereo tone and a 1600 ms wait, so the track plays out and its end events
    // arrive before the script ends.
    const std::string tone = makeTone("tone.wav", 2, "1 sine 440 vol 0.3");
    const auto result = run({call("loadTrack", R"({"filePath":")" + tone + R"(","title":"x"})"), call("play"),
                             wait(1600)});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.reply("loadTrack")["result"], true);

    const auto positions = result.events("position");
    ASSERT_GE(positions.size(), 6u);
    // The first position event reports 0 and the one-second duration; it is left out of the gap
    // check, whose median must be about 125 ms.
    EXPECT_EQ(positions[0]["data"]["position"], 0.0);
    EXPECT_NEAR(positions[0]["data"]["duration"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(positions[1]["data"]["deck"], "main");
    const auto positionGaps = intervals(std::vector<Json>(positions.begin() + 1, positions.end()));
    EXPECT_NEAR(positionGaps[positionGaps.size() / 2], 125, 30);

    const auto levels = result.events("vu");
    ASSERT_GE(levels.size(), 10u);
    const auto levelGaps = intervals(levels);
    // Meter events come about every 100 ms, and the loudest left level equals the sine's 0.3
    // amplitude.
    EXPECT_NEAR(levelGaps[levelGaps.size() / 2], 100, 30);
    const double loudest = std::max_element(levels.begin(), levels.end(), [](const Json& a, const Json& b) {
                               return a["data"]["left"].get<double>() < b["data"]["left"].get<double>();
                           })->at("data")["left"].get<double>();
    EXPECT_NEAR(loudest, 0.3, 0.03);

    // playbackState false comes right before trackComplete, once.
    std::vector<std::string> states;
    for (const auto& line : result.lines) {
        if (!line.contains("data"))
            continue;
        const std::string type = line["data"]["type"];
        if (type == "playbackState")
            states.push_back(line["data"]["isPlaying"].get<bool>() ? "playing" : "stopped");
        else if (type == "trackComplete")
            states.push_back("complete");
    }
    EXPECT_EQ(states, (std::vector<std::string>{"playing", "stopped", "complete"}));

    // The dump holds the tone at its level and silence after the end.
    const double start = result.reply("play")["t"].get<int>() / 1000.0;
    EXPECT_NEAR(amplitude(result.dump, start + 0.2, start + 0.7, 440.0), 0.3, 0.02);
    EXPECT_LT(amplitude(result.dump, start + 1.3, start + 1.5, 440.0), 0.001);
}

TEST_F(AudioHostctl, PauseSeekAndStopMoveThePlayer)
{
    const std::string tone = makeTone("tone.wav", 2, "3 sine 440 vol 0.3");
    // A three-second tone is played, paused, sought to 2.5 s, played again and stopped; then comes
    // a seek without a position, a play and a stop, giving three starts and three halts.
    const auto result = run({call("loadTrack", R"({"filePath":")" + tone + R"("})"), call("play"), wait(300),
                             call("pause"), wait(300), call("seek", R"({"position":2.5})"), call("play"), wait(300),
                             call("stop"), wait(300), call("seek"), call("play"), call("stop")});
    ASSERT_EQ(result.exitCode, 0);
    std::vector<bool> states;
    for (const auto& event : result.events("playbackState"))
        states.push_back(event["data"]["isPlaying"].get<bool>());
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_TRUE(result.events("trackComplete").empty());
    // While paused, no sound: the tone, silence, the tone again after the seek, silence after the stop.
    const auto sounds = soundSequence(result.dump, "off", [&](double from, double to) {
        // A frame measuring half level can only straddle a change, so it is blanked and left out
        // of the sequence.
        const std::string level = toneLevel(result.dump, from, to, 440.0, 0.3, 0.001);
        return level == "half" ? std::string() : level;
    });
    EXPECT_EQ(sounds, (std::vector<std::string>{"full", "off", "full", "off"}));
    // After the seek to 2.5 s the positions report from there.
    bool sawSeekPosition = false;
    for (const auto& event : result.events("position")) {
        const double position = event["data"]["position"];
        sawSeekPosition = sawSeekPosition || (position > 2.5 && position < 2.9);
    }
    EXPECT_TRUE(sawSeekPosition);
    // stop reports position 0 at once.
    const auto positions = result.events("position");
    EXPECT_EQ(positions.back()["data"]["position"], 0.0);
}

TEST_F(AudioHostctl, MicrophoneStaysOutOfTheDeviceOutputAndBadValuesChangeNothing)
{
    const std::string tone = makeTone("tone.wav", 2, "3 sine 440 vol 0.3");
    const std::string voice = makeTone("voice.wav", 1, "1 sine 1000 vol 0.5");
    // The microphone file is a one-second 1000 Hz voice. The bad values are NaN and infinities
    // written in the $f64 form, plus a volume of 2.0, all sent between two 600 ms waits while the
    // tone plays.
    const auto result = run({call("micPreviewStart"), call("loadTrack", R"({"filePath":")" + tone + R"("})"),
                             call("play"), wait(600),
                             call("setVolume", R"({"volume":{"$f64":"nan"}})"),
                             call("setVolume", R"({"volume":{"$f64":"inf"}})"),
                             call("setVolume", R"({"volume":2.0})"),
                             call("setEqBass", R"({"value":{"$f64":"nan"}})"),
                             call("setDelayTime", R"({"value":{"$f64":"-inf"}})"),
                             call("seek", R"({"position":{"$f64":"nan"}})"), wait(600),
                             call("micPreviewStop"), call("micPreviewStop"), wait(200)},
                            voice);
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.reply("micPreviewStart")["result"], true);
    const auto devices = result.events("inputDevice");
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_FALSE(devices[0]["data"]["label"].get<std::string>().empty());
    EXPECT_EQ(devices[0]["data"]["external"], false);
    const auto micLevels = result.events("micVu");
    ASSERT_GE(micLevels.size(), 3u);
    // The middle meter reading must come while the voice sounds, above 0.3 for its 0.5 amplitude.
    EXPECT_GT(micLevels[micLevels.size() / 2]["data"]["level"].get<double>(), 0.3);
    // The second stop has no use of this channel left to give back: one final level of 0.
    EXPECT_EQ(micLevels.back()["data"]["level"], 0.0);
    EXPECT_EQ(std::count_if(micLevels.begin(), micLevels.end(),
                            [](const Json& event) { return event["data"]["level"] == 0.0; }),
              1);

    const double start = result.reply("play")["t"].get<int>() / 1000.0;
    const double before = amplitude(result.dump, start + 0.1, start + 0.5, 440.0);
    const double after = amplitude(result.dump, start + 0.8, start + 1.2, 440.0);
    EXPECT_NEAR(before, 0.3, 0.02);
    // The tone level after the bad values must stay within 0.1 dB of its level before them, and no
    // 1000 Hz may reach the dump across both windows.
    EXPECT_NEAR(20.0 * std::log10(after / before), 0.0, 0.1);
    EXPECT_LT(amplitude(result.dump, start + 0.1, start + 1.2, 1000.0), 0.001);
}


TEST_F(AudioHostctl, CrossfaderSpeedAndPitchShapeTheDecks)
{
    const std::string low = makeTone("a.wav", 2, "4 sine 440 vol 0.3");
    const std::string high = makeTone("b.wav", 2, "4 sine 660 vol 0.3");
    // Both decks get four-second tones of 440 Hz and 660 Hz. The script moves the crossfader to 0,
    // then without a position (centred, per the expected list), then to 1; it then halves B's
    // speed, raises and resets B's pitch, and closes in B's filter. Each step gets 400 ms so it
    // lasts long enough to form a run.
    const auto result = run({call("deckLoad", R"({"filePath":")" + low + R"(","deck":"b"})"),
                             call("deckLoad", R"({"filePath":")" + high + R"(","deck":"B"})"),
                             call("deckGetState", R"({"deck":"A"})"),
                             call("deckCrossfade", R"({"position":0})"), call("deckPlay", R"({"deck":"A"})"),
                             call("deckPlay", R"({"deck":"B"})"), wait(400),
                             call("deckCrossfade"), wait(400),
                             call("deckCrossfade", R"({"position":1})"), wait(400),
                             call("deckSetSpeed", R"({"speed":0.5,"deck":"B"})"),
                             call("deckSetPitch", R"({"pitch":12,"deck":"B"})"), wait(400),
                             call("deckSetPitch", R"({"deck":"B"})"), wait(400), call("deckSetFilter", R"({"value":0.95,"deck":"B"})"),
                             wait(400)});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_NEAR(result.reply("deckGetState")["result"]["duration"].get<double>(), 4.0, 1e-6);

    // Each sound named by the levels of deck A's 440 Hz, deck B's 660 Hz and B at half rate (330 Hz).
    const auto sounds = soundSequence(result.dump, "440:off 660:off 330:off", [&](double from, double to) {
        std::string named;
        for (const double frequency : {440.0, 660.0, 330.0}) {
            // Off here means below 0.01. A frame where any tone is neither off, full nor half is
            // blanked, so transitions drop out of the sequence.
            const std::string level = toneLevel(result.dump, from, to, frequency, 0.3, 0.01);
            if (level.empty())
                return std::string();
            named += (named.empty() ? "" : " ") + std::to_string(static_cast<int>(frequency)) + ":" + level;
        }
        return named;
    });
    EXPECT_EQ(sounds, (std::vector<std::string>{
                          "440:full 660:off 330:off",   // crossfader on A
                          "440:half 660:half 330:off",  // centred: equal power
                          "440:off 660:full 330:off",   // on B; half speed an octave up plays at the same pitch
                          "440:off 660:off 330:full",   // pitch back to 0: half speed sounds an octave down
                          "440:off 660:off 330:off",    // the sweep filter near its top takes it away
                      }));
}

TEST_F(AudioHostctl, PadStatesFollowPadsAndLoopingPadsDoNotEnd)
{
    const std::string blip = makeTone("blip.wav", 2, "0.3 sine 500 vol 0.2");
    // A 0.3 s blip goes to pads 2, 16 and 3. Pad 2 plays once and ends within each wait, while pad
    // 3 loops through the 1000 ms wait until padStop.
    const auto result = run({call("padLoad", R"({"filePath":")" + blip + R"(","index":2})"),
                             call("padLoad", R"({"filePath":")" + blip + R"(","index":16})"),
                             call("padLoad", R"({"filePath":")" + blip + R"(","index":3})"), wait(100),
                             call("padTrigger", R"({"index":2})"), wait(500),
                             call("padSetLooping", R"({"looping":true,"index":3})"),
                             call("padTrigger", R"({"index":3})"), wait(1000),
                             call("padTrigger", R"({"index":2})"), wait(100), call("padStop", R"({"index":3})"),
                             wait(500)});
    ASSERT_EQ(result.exitCode, 0);
    // The pad now holds the sound.
    EXPECT_EQ(result.reply("padLoad")["result"], true);
    std::vector<std::vector<int>> states;
    for (const auto& event : result.events("padState"))
        states.push_back(event["data"]["playing"].get<std::vector<int>>());
    ASSERT_FALSE(states.empty());
    // A first padState with nothing playing may come before any trigger; it is dropped so the list
    // starts at the first trigger.
    if (states.front().empty())
        states.erase(states.begin());
    // {2}: pad 2 plays and ends; {3}: the loop starts; {2, 3}: pad 2 plays again over the loop;
    // {2}: the loop is stopped; {}: the blip ends. Pad 16 never appears.
    EXPECT_EQ(states, (std::vector<std::vector<int>>{{2}, {}, {3}, {2, 3}, {2}, {}}));
}

TEST_F(AudioHostctl, EqualiserDelayAndReverbChangeTheSoundMeasurably)
{
    const std::string bass = makeTone("bass.wav", 2, "1 sine 60 vol 0.05");
    // The burst is 0.1 s of 1000 Hz followed by 1.4 s of silence, so any sound after 0.1 s comes
    // from the effects.
    const std::string burst = makeTone("burst.wav", 2, "0.1 sine 1000 vol 0.3 pad 0 1.4");
    // Each variant is a separate run with its own dump, and its effect settings are sent before
    // the track loads and plays.
    const auto flat = run({call("loadTrack", R"({"filePath":")" + bass + R"("})"), call("play"), wait(500)});
    const auto boosted = run({call("setEqBass", R"({"value":1})"),
                              call("loadTrack", R"({"filePath":")" + bass + R"("})"), call("play"), wait(500)});
    const auto dry = run({call("loadTrack", R"({"filePath":")" + burst + R"("})"), call("play"), wait(900)});
    const auto echoed = run({call("setDelayTime", R"({"value":300})"), call("setDelayMix", R"({"value":1})"),
                             call("loadTrack", R"({"filePath":")" + burst + R"("})"), call("play"), wait(900)});
    const auto reverberant = run({call("setReverbMix", R"({"value":1})"),
                                  call("loadTrack", R"({"filePath":")" + burst + R"("})"), call("play"), wait(900)});
    for (const auto* result : {&flat, &boosted, &dry, &echoed, &reverberant})
        ASSERT_EQ(result->exitCode, 0);

    // The silence before the sound depends on when the device opened, so every measurement is
    // timed from the first non-silent sample rather than from the play reply.
    const double flatStart = onset(flat.dump);
    const double boostedStart = onset(boosted.dump);
    ASSERT_GE(flatStart, 0.0);
    ASSERT_GE(boostedStart, 0.0);
    const double gain = amplitude(boosted.dump, boostedStart + 0.1, boostedStart + 0.4, 60.0)
                        / amplitude(flat.dump, flatStart + 0.1, flatStart + 0.4, 60.0);
    // A bass setting of 1 must raise the quiet 60 Hz tone by more than 6 dB.
    EXPECT_GT(20.0 * std::log10(gain), 6.0);

    const double dryStart = onset(dry.dump);
    const double echoStart = onset(echoed.dump);
    const double wetStart = onset(reverberant.dump);
    ASSERT_GE(dryStart, 0.0);
    ASSERT_GE(echoStart, 0.0);
    ASSERT_GE(wetStart, 0.0);
    // The echo comes 300 ms after the burst, with nothing between.
    EXPECT_GT(amplitude(echoed.dump, echoStart + 0.32, echoStart + 0.38, 1000.0), 0.2);
    EXPECT_LT(rms(echoed.dump, echoStart + 0.15, echoStart + 0.28), 0.001);
    // The dry burst leaves nothing 0.15 to 0.5 s after its onset, so whatever the echo and reverb
    // runs hold there comes from those effects.
    EXPECT_LT(rms(dry.dump, dryStart + 0.15, dryStart + 0.5), 0.001);
    // The reverb leaves a tail after the burst has ended.
    EXPECT_GT(rms(reverberant.dump, wetStart + 0.15, wetStart + 0.3), 0.005);
}

}  // namespace
}  // namespace vlm
