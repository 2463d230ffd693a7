/*
 * Widget tests of the effects screen over a FakeAudioBridge that records each call by name with
 * its numbers. SetUp pins English and provides memory Preferences and the effects view model.
 * open() may first store saved JSON under kStateKey, then waits for the model to load, builds the
 * screen at 720×1100 and shows it. Tests check chip, summary and slider texts from saved state,
 * what a slider move sends, what reset writes, and the reverb note; the last saves screenshots in
 * two languages.
 */
#include "l10n/app_localizations.h"
#include "platform/memory_preferences.h"
#include "support/fake_audio_bridge.h"
#include "support/finish_task.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/effects_view_model.h"
#include "views/screens/effects/effects_screen.h"
#include "views/widgets/level_slider.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace vlm::app::testing {
namespace {

class EffectsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        // Each test's container gets a fresh in-memory store, so nothing saved leaks from one test
        // to the next.
        providers.provide<Preferences>([this](ProviderContainer&) { return std::make_unique<MemoryPreferences>(); });
        EffectsViewModel::provide(providers, bridge);
    }

    // The screen is destroyed before the container disposes the view model, and the locale
    // override is removed last.
    void TearDown() override
    {
        screen.reset();
        providers.dispose();
        AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    // The saved text must be stored before waitUntilLoaded so the model reads it while loading; an
    // empty argument stores nothing.
    EffectsScreen& open(const QString& saved = {})
    {
        if (!saved.isEmpty())
            providers.read<Preferences>().setString(EffectsViewModel::kStateKey, saved);
        test::finish(providers.read<EffectsViewModel>().waitUntilLoaded());
        screen = std::make_unique<EffectsScreen>(providers);
        screen->resize(720, 1100);
        screen->show();
        test::pumpEvents(30);
        return *screen;
    }

    test::FakeAudioBridge bridge;
    ProviderContainer providers;
    std::unique_ptr<EffectsScreen> screen;
};

// With nothing saved, the screen shows zero values and the bridge receives no call at all.
TEST_F(EffectsScreenTest, NothingSavedShowsADrySignalAtZero)
{
    auto& page = open();
    EXPECT_EQ(page.summaryLine()->text(), QStringLiteral("Dry signal"));
    EXPECT_EQ(page.equalizerChip()->text(), QStringLiteral("0 / 0 / 0"));
    EXPECT_EQ(page.reverbChip()->text(), QStringLiteral("0%"));
    EXPECT_EQ(page.delayChip()->text(), QStringLiteral("0 ms / 0%"));
    EXPECT_EQ(page.bass()->valueText(), QStringLiteral(" 0 dB"));
    EXPECT_EQ(page.bass()->slider()->value(), LevelSlider::kSteps / 2);
    EXPECT_TRUE(bridge.calls.empty());
}

// Bass 0.5 shows as 6 dB. The slider sits at three quarters of kSteps, as a -1..1 range spread
// over 0..kSteps puts 0.5 at 0.75.
TEST_F(EffectsScreenTest, SavedBassShowsSixDecibelsInTheSliderChipAndSummary)
{
    auto& page = open(QStringLiteral(R"({"bass":0.5})"));
    EXPECT_EQ(page.bass()->valueText(), QStringLiteral(" 6 dB"));
    EXPECT_EQ(page.equalizerChip()->text(), QStringLiteral("+6 / 0 / 0"));
    EXPECT_EQ(page.summaryLine()->text(), QStringLiteral("1 active effect"));
    EXPECT_EQ(page.bass()->slider()->value(), LevelSlider::kSteps * 3 / 4);
}

// Half the slider stores a delay feedback of 0.475, which is 0.5 × 0.95, yet the label reads 50%.
// A quarter of the delay-time slider gives 250 ms, and that move sends setDelayTime exactly once.
TEST_F(EffectsScreenTest, MovingASliderSendsItsValueAndUpdatesTheTexts)
{
    auto& page = open();
    page.delayFeedback()->slider()->setValue(LevelSlider::kSteps / 2);
    EXPECT_DOUBLE_EQ(providers.read<EffectsViewModel>().state().delayFeedback, 0.475);
    EXPECT_EQ(page.delayFeedback()->valueText(), QStringLiteral("50%"));
    page.delayTime()->slider()->setValue(LevelSlider::kSteps / 4);
    page.delayMix()->slider()->setValue(LevelSlider::kSteps / 2);
    EXPECT_EQ(page.delayChip()->text(), QStringLiteral("250 ms / 50%"));
    EXPECT_EQ(page.delayTime()->valueText(), QStringLiteral("250 ms"));
    EXPECT_EQ(page.summaryLine()->text(), QStringLiteral("1 active effect"));
    ASSERT_EQ(bridge.callsOf("setDelayTime").size(), 1u);
    EXPECT_DOUBLE_EQ(bridge.callsOf("setDelayTime")[0].numbers[0], 250.0);
}

// Bass, reverb and the delay pair make three active effects. After reset, the summary reads "Dry
// signal" at once, and once the second setDelayMix call has landed the stored state parses equal
// to a default EffectsState.
TEST_F(EffectsScreenTest, ResetWritesZerosAtOnceAndReadsDrySignal)
{
    auto& page = open(QStringLiteral(R"({"bass":0.5,"reverb":0.3,"delayTimeMs":400,"delayMix":0.2})"));
    EXPECT_EQ(page.summaryLine()->text(), QStringLiteral("3 active effects"));
    page.resetButton()->click();
    EXPECT_EQ(page.summaryLine()->text(), QStringLiteral("Dry signal"));
    ASSERT_TRUE(test::waitUntil([this]() { return bridge.callsOf("setDelayMix").size() == 2; }));
    test::pumpEvents(10);
    EXPECT_EQ(EffectsState::fromJson(providers.read<Preferences>().getString(EffectsViewModel::kStateKey)).value, EffectsState{});
    EXPECT_EQ(page.bass()->valueText(), QStringLiteral(" 0 dB"));
}

// The note must be shown, and no label may contain the word "SMALLROOM".
TEST_F(EffectsScreenTest, ReverbNoteSaysWhatOurReverbDoes)
{
    auto& page = open();
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("One room reverb; the mix sets how much of it you hear.")));
    EXPECT_FALSE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("SMALLROOM")));
}

// The page in both languages, for a person to look at.
TEST_F(EffectsScreenTest, SavesScreenshotsInEnglishAndThai)
{
    // Writes one PNG per locale under the build directory. Each pass opens a fresh screen in the
    // locale just set, then destroys it so the next open builds its labels anew.
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [locale, tag] : {std::pair{QLocale(QLocale::English), "en"}, std::pair{QLocale(QLocale::Thai), "th"}}) {
        AppLocalizations::overrideActiveLocale(locale);
        auto& page = open(QStringLiteral(R"({"bass":0.5,"mid":-0.25,"reverb":0.3,"delayTimeMs":350,"delayFeedback":0.4,"delayMix":0.25})"));
        const QString path = folder + QStringLiteral("/effects_%1.png").arg(QLatin1String(tag));
        ASSERT_TRUE(page.grab().save(path)) << path.toStdString();
        screen.reset();
    }
}

}  // namespace
}  // namespace vlm::app::testing
