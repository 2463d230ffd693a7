#pragma once

#include <QString>

namespace vlm::app {

struct EffectsState;

// The effects screen's texts and value formats, English and Thai side by side; each
// function answers in the active language. Every rounding takes halves away from zero.
class EffectsTexts {
public:
    static QString effects();
    static QString currentChain();
    // "Dry signal", "1 active effect", "<n> active effects" / "เสียงเดิม", "เปิด <n> เอฟเฟกต์".
    static QString activeSummary(int activeCount);
    static QString reset();
    static QString equalizer();
    static QString reverb();
    static QString delay();
    static QString bass();
    static QString mid();
    static QString treble();
    static QString wetMix();
    static QString time();
    static QString feedback();
    static QString reverbNote();
    static QString delayNote();

    // A band as the slider shows it: the gain in whole dB, padded to two characters, " dB"
    // (" 6 dB", "-0 dB").
    static QString bandSliderValue(double value);
    // The three bands in whole dB with their sign, "0" for none: "+6 / 0 / -12".
    static QString equalizerChip(const EffectsState& state);
    static QString reverbChip(const EffectsState& state);
    // "<ms> ms / <mix>%".
    static QString delayChip(const EffectsState& state);
    // 100 × value / max in whole percent.
    static QString percent(double value, double max);
    static QString milliseconds(double milliseconds);
};

}  // namespace vlm::app
