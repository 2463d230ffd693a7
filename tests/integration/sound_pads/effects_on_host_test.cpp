/*
 * Drives the effects view model against the real in-process audio host and measures what the host
 * actually outputs. Each test writes a test signal as a WAV file and plays it on the main player.
 * It then reads only the dump frames written since playback started and compares levels or timings
 * with the settings it made. Settings go through the view model, and short waits let them reach
 * the host before playback begins.
 */
#include "integration/sound_pads/host_audio_rig.h"

#include "viewmodels/effects_view_model.h"

namespace vlm::test {
namespace {

using app::EffectsViewModel;

class EffectsOnHost : public HostAudioRig {
protected:
    void TearDown() override
    {
        // Disposed before the base TearDown resets the bridge, since the view model was built on
        // *bridge.
        if (effects)
            effects->dispose();
        effects.reset();
        HostAudioRig::TearDown();
    }

    EffectsViewModel& makeEffects()
    {
        effects = std::make_unique<EffectsViewModel>(*bridge, preferences);
        // Blocks for up to 5 s until the saved state is loaded, so setters called afterwards are
        // not overwritten by that load.
        finish(effects->waitUntilLoaded(), 5000);
        return *effects;
    }

    // Plays the file on the main player and gives the dump from the moment it was started.
    std::vector<double> play(const QString& path, int milliseconds)
    {
        EXPECT_TRUE(finish(bridge->loadTrack(path, QStringLiteral("t"), QStringLiteral("a")), 10000));
        // The frame count is taken before play starts, so the returned samples cover only this
        // play.
        const qint64 mark = dumpFrames();
        finish(bridge->play());
        wait(milliseconds);
        finish(bridge->stop());
        return dumpFrom(mark);
    }

    // The tone's level through the chain against its level dry, in dB, from the middle of a
    // two-second play.
    double toneGain(double frequency)
    {
        const double amplitude = 0.02;
        const QString tone = writeTone(QStringLiteral("tone.wav"), 3.0, frequency, amplitude);
        // The window read is 24000 samples (0.5 s at 48 kHz) starting 1 s in, which avoids both
        // ends of the play.
        const std::vector<double> dump = play(tone, 2000);
        const double level = rms(dump, 48000, 24000);
        // A dry sine of amplitude 0.02 has an RMS of about 0.01414; a measured level of 0.0283
        // gives 20·log10(2), about +6.0 dB.
        return 20 * std::log10(level / (amplitude / std::sqrt(2.0)));
    }

    std::unique_ptr<EffectsViewModel> effects;
};

// Saved at a former run and never opened since: the values reach the host at creation.
TEST_F(EffectsOnHost, SavedBassReachesTheHostAtStart)
{
    // Written before the view model exists, so only loading at creation can carry it to the host.
    preferences.setString(EffectsViewModel::kStateKey, QStringLiteral(R"({"bass":0.5})"));
    makeEffects();
    const double gain = toneGain(30);
    std::printf("30 Hz with saved bass 0.5: %+.2f dB\n", gain);
    EXPECT_NEAR(gain, 5.9, 0.5);
}

TEST_F(EffectsOnHost, EqualizerShelvesTable)
{
    makeEffects();
    const struct {
        const char* name;
        double bass;
        double treble;
        double frequency;
        double gainDb;
    } rows[] = {
        {"bass +1 at 30 Hz", 1, 0, 30, 11.9},
        {"bass +1 at 100 Hz", 1, 0, 100, 6.0},
        {"treble -1 at 18 kHz", 0, -1, 18000, -11.8},
        {"flat at 1 kHz", 0, 0, 1000, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        effects->setBass(row.bass);
        effects->setTreble(row.treble);
        // Gives the new shelf values time to reach the host before the tone plays.
        wait(50);
        const double gain = toneGain(row.frequency);
        std::printf("%s: %+.2f dB\n", row.name, gain);
        EXPECT_NEAR(gain, row.gainDb, 0.5);
    }
}

TEST_F(EffectsOnHost, DelayEchoesAClickExactly24000SamplesLater)
{
    makeEffects();
    effects->setDelayTime(500);
    effects->setDelayMix(0.5);
    wait(50);
    // A single click at frame 4800 (0.1 s into a 2 s file); a 500 ms delay at 48 kHz should place
    // the echo 24000 samples later.
    const QString click = writeWav(QStringLiteral("click.wav"), 96000, [](qint64 frame) { return frame == 4800 ? 0.5 : 0.0; });
    const std::vector<double> dump = play(click, 1600);
    const auto first = firstLoud(dump, 0, 0.05);
    ASSERT_TRUE(first.has_value());
    // The search starts just after the click, so the same frame cannot be found twice.
    const auto echo = firstLoud(dump, *first + 1, 0.05);
    ASSERT_TRUE(echo.has_value());
    EXPECT_EQ(*echo - *first, 24000u);
}

// A burst then silence: through the reverb at full mix a tail follows it; dry nothing does.
TEST_F(EffectsOnHost, ReverbLeavesATailWhereDrySoundLeavesNone)
{
    makeEffects();
    const QString burst = writeWav(QStringLiteral("burst.wav"), 96000, [](qint64 frame) {
        return frame < 4800 ? 0.3 * std::sin(2 * M_PI * 440 * static_cast<double>(frame) / kRate) : 0.0;
    });
    double tails[2] = {0, 0};
    // The wet value doubles as the index into tails: 0 is dry, 1 is full reverb.
    for (const int wet : {0, 1}) {
        effects->setReverb(wet);
        wait(50);
        const std::vector<double> dump = play(burst, 1200);
        const auto onset = firstLoud(dump, 0, 0.05);
        ASSERT_TRUE(onset.has_value());
        // From 50 ms after the burst's end for 200 ms.
        tails[wet] = rms(dump, *onset + 4800 + 2400, 9600);
    }
    std::printf("tail level dry %.5f, wet %.5f\n", tails[0], tails[1]);
    EXPECT_LT(tails[0], 0.0005);
    EXPECT_GT(tails[1], 0.003);
}

TEST_F(EffectsOnHost, ResetWritesZerosAtOnce)
{
    makeEffects();
    effects->setBass(1);
    effects->setDelayMix(0.4);
    // Waiting for the reset to finish ensures the stored state has already been rewritten when it
    // is read.
    finish(effects->resetAll());
    EXPECT_EQ(preferences.getString(EffectsViewModel::kStateKey),
              QStringLiteral(R"({"bass":0.0,"mid":0.0,"treble":0.0,"reverb":0.0,"delayTimeMs":0.0,"delayFeedback":0.0,"delayMix":0.0})"));
    EXPECT_NEAR(toneGain(30), 0.0, 0.5);
}

}  // namespace
}  // namespace vlm::test
