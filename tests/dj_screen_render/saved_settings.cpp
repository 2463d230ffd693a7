/*
 * Checks that DJ settings saved as a JSON string under one key of preferences.json are read back
 * clamped or replaced by defaults, and that a change is written only after it settles and again at
 * quit. The fixture adds two probes to the render rig. One reads the file and parses the nested
 * settings string. The other reads the newest crossfade position sent on the audio bridge's method
 * channel. Each table row seeds the settings before start and stops after, so every row begins
 * with a fresh screen.
 */
#include "dj_render_rig.h"

#include "views/screens/dj/bpm_display.h"
#include "views/screens/dj/deck_slider.h"
#include "views/screens/dj/mixer_strip.h"

#include <QFile>
#include <QSlider>

#include <functional>
#include <nlohmann/json.hpp>

namespace vlm::test {
namespace {

class DjSavedSettings : public DjRenderRig {
protected:
    // The DJ settings as preferences.json holds them now.
    nlohmann::ordered_json savedOnDisk()
    {
        // A missing file returns null, so "not written yet" looks the same as a missing key.
        QFile file(configDir + QStringLiteral("/preferences.json"));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        // Parsing with exceptions off gives a discarded value on bad JSON instead of throwing, and
        // find on that value finds nothing.
        const auto all = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
        // The settings are stored as a string holding JSON, not as a nested object, so they need a
        // second parse.
        const auto found = all.find(app::DjViewModel::kSettingsKey.toStdString());
        if (found == all.end() || !found->is_string())
            return nullptr;
        // ordered_json keeps keys in file order, which the exact dump comparison in the quit test
        // depends on.
        return nlohmann::ordered_json::parse(found->get<std::string>(), nullptr, false);
    }

    double lastCrossfadeSent()
    {
        // Returns -1.0 when no call was sent or its "position" is missing or not a double, so a
        // real 0.0 still counts as sent.
        const auto calls = messenger.callsOf(app::AudioBridge::kMethodChannel, "deckCrossfade");
        if (calls.empty())
            return -1.0;
        // Only the newest call is checked, because the value sent last is the one the engine
        // keeps.
        const auto* arguments = calls.back().arguments.get<engine::EncodableMap>();
        const engine::EncodableValue* position = arguments ? arguments->find("position") : nullptr;
        return position && position->get<double>() ? *position->get<double>() : -1.0;
    }
};

TEST_F(DjSavedSettings, ASavedValueShowsClampedOrFallsBack)
{
    // One case: the saved JSON to seed, a probe that reads the screen, and the text printed when
    // the probe fails.
    struct Row {
        const char* saved;
        std::function<bool()> shows;
        const char* expectation;
    };
    const auto speedA = [this]() { return panel(QStringLiteral("A"))->speedSlider()->valueLabel(); };
    // Out-of-range numbers clamp: speed 3.0 shows 2.00× and pitch -20 shows -12 st. A fractional
    // activeDeck of 1.7 shows deck index 1, and a non-number crossfade centres the slider.
    const Row rows[] = {
        {R"({"deckA":{"speed":3.0}})", [&]() { return speedA() == QStringLiteral("2.00×"); }, "2.00×"},
        {R"({"deckA":{"pitchSemitones":-20}})",
         [&]() { return panel(QStringLiteral("A"))->pitchSlider()->valueLabel() == QStringLiteral("-12 st"); }, "-12 st"},
        {R"({"activeDeck":1.7})", [&]() { return screen->picker()->shownActiveDeck() == 1; }, "Active: B"},
        {R"({"crossfade":"x"})",
         [&]() { return screen->mixer()->slider()->value() == app::MixerStrip::kSteps / 2; }, "crossfader centred"},
        {R"({"deckA":{"speed":1.5},"crossfade":0.2,"activeDeck":"x"})",
         [&]() {
             // One bad field (activeDeck "x") discards the whole saved set, so even the valid
             // speed 1.5 and crossfade 0.2 fall back to 1.00× and the centre, and 0.5 is what
             // reaches the bridge.
             return speedA() == QStringLiteral("1.00×") && screen->picker()->shownActiveDeck() == 0 &&
                    screen->mixer()->slider()->value() == app::MixerStrip::kSteps / 2 && lastCrossfadeSent() == 0.5;
         },
         "all defaults, crossfader 0.5 sent"},
        {R"({"deckA":{"bpm":128}})",
         [&]() { return panel(QStringLiteral("A"))->bpmDisplay()->text() == QStringLiteral("— BPM"); }, "— BPM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        // The seed must be in place before start, because the view model reads it while starting.
        seedSettings(QString::fromUtf8(row.saved));
        start();
        EXPECT_TRUE(row.shows()) << row.expectation;
        stop();
    }
}

TEST_F(DjSavedSettings, AChangeReachesTheFileAfter300MsAndAtQuit)
{
    start();
    // This slider value shows 1.25× and starts the 300 ms settle period.
    panel(QStringLiteral("B"))->speedSlider()->slider()->setValue(500);  // 1.25×
    // At 150 ms the change has not settled, so nothing may be on disk yet.
    pumpEvents(150);
    EXPECT_TRUE(savedOnDisk().is_null()) << "written before the change settled";
    ASSERT_TRUE(waitUntil([&]() { return !savedOnDisk().is_null(); }, 1000));
    EXPECT_DOUBLE_EQ(savedOnDisk()["deckB"]["speed"].get<double>(), 1.25);

    // Quit once the host has taken the change, before its save is due.
    panel(QStringLiteral("A"))->filterSlider()->slider()->setValue(300);
    // This waits for the state, not the file, so that stop comes before the pending save is due.
    ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.filter == 0.3; }));
    // Stopping must write the pending change; otherwise filter would still read its default 0.5.
    stop();
    const auto saved = savedOnDisk();
    ASSERT_FALSE(saved.is_null());
    EXPECT_DOUBLE_EQ(saved["deckA"]["filter"].get<double>(), 0.3);
    // Every field is written, including untouched defaults such as deck B's filter 0.5 and bpm
    // 0.0, in a fixed key order.
    EXPECT_EQ(saved.dump(), R"({"deckA":{"speed":1.0,"pitchSemitones":0.0,"volume":1.0,"filter":0.3,"bpm":0.0},)"
                            R"("deckB":{"speed":1.25,"pitchSemitones":0.0,"volume":1.0,"filter":0.5,"bpm":0.0},)"
                            R"("crossfade":0.5,"activeDeck":0})");
}

}  // namespace
}  // namespace vlm::test
