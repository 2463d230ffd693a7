/*
 * Supplies the effects screen's words through AppLocalizations::copy, which takes an English and a
 * Thai form, and formats state values as whole numbers with units. Two private helpers do the
 * rounding. wholeNumberText keeps a negative zero visible, and signedBandText converts a band
 * level to dB and adds a plus sign.
 */
#include "views/screens/effects/effects_texts.h"

#include "l10n/app_localizations.h"
#include "models/effects_state.h"

#include <cmath>

namespace vlm::app {

namespace {

// A band level is multiplied by this to give dB: 0.5 becomes 6 dB and -1 becomes -12 dB.
constexpr double kBandDecibels = 12.0;

// std::round takes halves away from zero and keeps the sign of a negative value that rounds
// to zero, so -0.12 dB is written "-0".
QString wholeNumberText(double value)
{
    const double rounded = std::round(value);
    if (rounded == 0.0)
        return std::signbit(rounded) ? QStringLiteral("-0") : QStringLiteral("0");
    // Casting to long long makes QString::number write digits only, with no decimal part or
    // exponent: 33.3 rounds to 33 and prints 33.
    return QString::number(static_cast<long long>(rounded));
}

QString signedBandText(double value)
{
    // Unlike wholeNumberText, a zero here is always a plain 0: bass -0.01 gives -0.12, which
    // rounds to -0 and prints 0.
    const double rounded = std::round(value * kBandDecibels);
    if (rounded == 0.0)
        return QStringLiteral("0");
    // Only positive values get a sign added, since negatives carry their own minus: 0.5 gives +6
    // and -1 gives -12.
    return (rounded > 0 ? QStringLiteral("+") : QString()) + QString::number(static_cast<long long>(rounded));
}

}  // namespace

QString EffectsTexts::effects()
{
    return AppLocalizations::copy(QStringLiteral("Effects"), QStringLiteral("เอฟเฟกต์"));
}

QString EffectsTexts::currentChain()
{
    return AppLocalizations::copy(QStringLiteral("Current chain"), QStringLiteral("ชุดเอฟเฟกต์ปัจจุบัน"));
}

QString EffectsTexts::activeSummary(int activeCount)
{
    if (activeCount == 0)
        return AppLocalizations::copy(QStringLiteral("Dry signal"), QStringLiteral("เสียงเดิม"));
    // Thai uses one form for every count, while English separates 1 from the rest.
    if (AppLocalizations::current().isThai())
        return QStringLiteral("เปิด %1 เอฟเฟกต์").arg(activeCount);
    return activeCount == 1 ? QStringLiteral("1 active effect") : QStringLiteral("%1 active effects").arg(activeCount);
}

QString EffectsTexts::reset()
{
    return AppLocalizations::copy(QStringLiteral("Reset"), QStringLiteral("รีเซ็ต"));
}

QString EffectsTexts::equalizer()
{
    return AppLocalizations::copy(QStringLiteral("3-Band EQ"), QStringLiteral("EQ 3 ย่าน"));
}

QString EffectsTexts::reverb()
{
    // Reverb, Delay, Wet mix and Feedback come back in English in either language.
    return QStringLiteral("Reverb");
}

QString EffectsTexts::delay()
{
    return QStringLiteral("Delay");
}

QString EffectsTexts::bass()
{
    return AppLocalizations::copy(QStringLiteral("Bass"), QStringLiteral("เบส"));
}

QString EffectsTexts::mid()
{
    return AppLocalizations::copy(QStringLiteral("Mid"), QStringLiteral("กลาง"));
}

QString EffectsTexts::treble()
{
    return AppLocalizations::copy(QStringLiteral("Treble"), QStringLiteral("แหลม"));
}

QString EffectsTexts::wetMix()
{
    return QStringLiteral("Wet mix");
}

QString EffectsTexts::time()
{
    return AppLocalizations::copy(QStringLiteral("Time"), QStringLiteral("ระยะเวลา"));
}

QString EffectsTexts::feedback()
{
    return QStringLiteral("Feedback");
}

QString EffectsTexts::reverbNote()
{
    // Our reverb is one room whose level the mix sets; it has no presets to cycle through.
    return AppLocalizations::copy(QStringLiteral("One room reverb; the mix sets how much of it you hear."),
                                  QStringLiteral("รีเวิร์บแบบห้องเดียว ค่า mix กำหนดว่าจะได้ยินมากแค่ไหน"));
}

QString EffectsTexts::delayNote()
{
    return AppLocalizations::copy(
        QStringLiteral("Feedback clamps just below 1.0 so the echo always decays — full 1.0 turns the comb filter into "
                       "an oscillator that never silences."),
        QStringLiteral("feedback ไม่ถึง 1.0 เพื่อให้เสียง echo จางลงเสมอ — 1.0 เต็มจะทำให้เสียงไม่หยุด"));
}

QString EffectsTexts::bandSliderValue(double value)
{
    // rightJustified pads but does not cut: 0.5 gives " 6 dB", and -1 gives "-12 dB" at three
    // characters.
    return wholeNumberText(value * kBandDecibels).rightJustified(2, QLatin1Char(' ')) + QStringLiteral(" dB");
}

QString EffectsTexts::equalizerChip(const EffectsState& state)
{
    return signedBandText(state.bass) + QStringLiteral(" / ") + signedBandText(state.mid) + QStringLiteral(" / ") +
           signedBandText(state.treble);
}

QString EffectsTexts::reverbChip(const EffectsState& state)
{
    // The reverb level is a fraction: 0.333 becomes 33.3, written 33%.
    return wholeNumberText(state.reverb * 100) + QStringLiteral("%");
}

QString EffectsTexts::delayChip(const EffectsState& state)
{
    return wholeNumberText(state.delayTimeMs) + QStringLiteral(" ms / ") + wholeNumberText(state.delayMix * 100) +
           QStringLiteral("%");
}

QString EffectsTexts::percent(double value, double max)
{
    // A max of zero or less gives 0% instead of dividing by it. The feedback slider passes 0.95,
    // so its top reads 100%.
    return wholeNumberText(max > 0 ? 100 * value / max : 0) + QStringLiteral("%");
}

QString EffectsTexts::milliseconds(double milliseconds)
{
    return wholeNumberText(milliseconds) + QStringLiteral(" ms");
}

}  // namespace vlm::app
