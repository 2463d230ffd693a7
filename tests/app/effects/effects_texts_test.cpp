/*
 * Checks the English and Thai texts the effects screen builds from effect values: band levels as
 * slider and chip labels, percentages, delay times, and the one-line count of active effects.
 * Every test starts with the English locale forced in SetUp, and the summary test switches locale
 * per row itself.
 */
#include "l10n/app_localizations.h"
#include "models/effects_state.h"
#include "views/screens/effects/effects_texts.h"

#include <gtest/gtest.h>

namespace vlm::app::testing {
namespace {

class EffectsTextsTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::overrideActiveLocale(QLocale(QLocale::English)); }
    // Clearing the override after each test stops a forced locale from reaching later tests,
    // including the Thai one the summary test leaves set.
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }
};

// A band value as the slider and as the chip show it.
TEST_F(EffectsTextsTest, BandValues)
{
    const struct {
        double value;
        const char* slider;
        const char* chip;
    } rows[] = {
        {1.0, "12 dB", "+12"},  {-1.0, "-12 dB", "-12"}, {0.5, " 6 dB", "+6"},  {0.0, " 0 dB", "0"},
        {-0.01, "-0 dB", "0"},  {0.01, " 0 dB", "0"},    {0.125, " 2 dB", "+2"}, {-0.125, "-2 dB", "-2"},
        {0.04, " 0 dB", "0"},   {0.042, " 1 dB", "+1"},
    };
    // A band spans ±1 and reads as ±12 dB, rounded half away from zero: 0.125 gives 1.5 and shows
    // 2, 0.042 gives 0.504 and shows 1, and 0.04 gives 0.48 and shows 0. The slider keeps a minus
    // on -0 dB and pads other values with a space, while the chip writes 0 with no sign.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(EffectsTexts::bandSliderValue(row.value), QString::fromUtf8(row.slider));
        EffectsState state;
        state.mid = row.value;
        // Only mid is set, so the two outer slots of the chip stay 0 and the middle slot carries
        // the row's text.
        EXPECT_EQ(EffectsTexts::equalizerChip(state), QStringLiteral("0 / %1 / 0").arg(QString::fromUtf8(row.chip)));
    }
}

TEST_F(EffectsTextsTest, PercentsTimesAndChips)
{
    // percent divides by the given maximum before rounding, so 0.475 of 0.95 is 50% and a value
    // equal to its maximum is 100%.
    EXPECT_EQ(EffectsTexts::percent(0.475, 0.95), QStringLiteral("50%"));
    EXPECT_EQ(EffectsTexts::percent(0.95, 0.95), QStringLiteral("100%"));
    EXPECT_EQ(EffectsTexts::percent(0.3, 1.0), QStringLiteral("30%"));
    EXPECT_EQ(EffectsTexts::milliseconds(249.5), QStringLiteral("250 ms"));
    EffectsState state;
    state.reverb = 0.125;
    state.delayTimeMs = 500.4;
    state.delayMix = 0.5;
    // A reverb of 0.125 is 12.5% and rounds up to 13%. The delay chip rounds 500.4 ms to 500 and
    // shows the mix of 0.5 as 50%.
    EXPECT_EQ(EffectsTexts::reverbChip(state), QStringLiteral("13%"));
    EXPECT_EQ(EffectsTexts::delayChip(state), QStringLiteral("500 ms / 50%"));
}

// The active count and its line in both languages.
TEST_F(EffectsTextsTest, ActiveEffectsSummary)
{
    const struct {
        const char* name;
        EffectsState state;
        const char* english;
        const char* thai;
    } rows[] = {
        {"all zero", {}, "Dry signal", "เสียงเดิม"},
        {"bands at 0.01 are not counted", {0.01, -0.01, 0.01}, "Dry signal", "เสียงเดิม"},
        {"delay 1 ms is not counted", {0, 0, 0, 0, 1, 0.5, 0.5}, "Dry signal", "เสียงเดิม"},
        {"delay 2 ms is", {0, 0, 0, 0, 2, 0, 0.5}, "1 active effect", "เปิด 1 เอฟเฟกต์"},
        {"feedback alone is not counted", {0, 0, 0, 0, 500, 0.9, 0}, "Dry signal", "เสียงเดิม"},
        {"bass and reverb", {0.02, 0, 0, 0.3}, "2 active effects", "เปิด 2 เอฟเฟกต์"},
        {"all five", {-0.5, 0.5, 0.5, 0.5, 100, 0, 0.5}, "5 active effects", "เปิด 5 เอฟเฟกต์"},
    };
    // EffectsState is listed as bass, mid, treble, reverb, delay time, feedback, mix. In these
    // rows bands count from 0.02 but not at ±0.01. Delay counts as one effect only with more than
    // 1 ms and a non-zero mix, so feedback alone adds nothing. Zero reads as the dry signal and
    // one takes the singular form.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        EXPECT_EQ(EffectsTexts::activeSummary(row.state.activeEffectCount()), QString::fromUtf8(row.english));
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
        EXPECT_EQ(EffectsTexts::activeSummary(row.state.activeEffectCount()), QString::fromUtf8(row.thai));
    }
}

}  // namespace
}  // namespace vlm::app::testing
