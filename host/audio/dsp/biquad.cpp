/*
 * Computes coefficients for Biquad sections from the cookbook formulas. Each setter turns the
 * frequency into the cosine and sine of w0 = 2π·f / fs and builds six raw coefficients. `assign`
 * then divides by a0 and stores the five results only if all are finite. The filter states z1 and
 * z2 are never touched, so retuning a running section keeps its output continuous.
 */
#include "biquad.h"

#include <cmath>

namespace vlm {

namespace {

constexpr float kTwoPi = 6.2831855f;

struct Angle {
    float cosine = 1.0f;
    float sine = 0.0f;
};

Angle angleOf(float sampleRate, float frequency)
{
    // Example: fs 48 000 and f 12 000 give w0 = π/2, so the cosine is 0 and the sine is 1.
    const float w0 = kTwoPi * frequency / sampleRate;
    return Angle{std::cos(w0), std::sin(w0)};
}

float amplitudeOf(float gainDb)
{
    // Dividing by 40 gives the square root of the linear gain, the A of the cookbook: +6 dB gives
    // about 1.41.
    return std::pow(10.0f, gainDb / 40.0f);
}

void assign(Biquad& section, float b0, float b1, float b2, float a0, float a1, float a2)
{
    // A zero a0 or an infinite alpha, e.g. from q = 0, makes a value non-finite, and the section
    // then keeps its previous coefficients.
    const float normalised[] = {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    for (const float value : normalised) {
        if (!std::isfinite(value))
            return;
    }
    section.b0 = normalised[0];
    section.b1 = normalised[1];
    section.b2 = normalised[2];
    section.a1 = normalised[3];
    section.a2 = normalised[4];
}

}  // namespace

void Biquad::setPassThrough()
{
    b0 = 1.0f;
    b1 = 0.0f;
    b2 = 0.0f;
    a1 = 0.0f;
    a2 = 0.0f;
}

void setHighPass(Biquad& section, float sampleRate, float frequency, float q)
{
    const Angle angle = angleOf(sampleRate, frequency);
    // A smaller q gives a larger alpha and a wider, softer transition.
    const float alpha = angle.sine / (2.0f * q);
    const float b0 = (1.0f + angle.cosine) / 2.0f;
    assign(section, b0, -(1.0f + angle.cosine), b0, 1.0f + alpha, -2.0f * angle.cosine, 1.0f - alpha);
}

void setLowPass(Biquad& section, float sampleRate, float frequency, float q)
{
    const Angle angle = angleOf(sampleRate, frequency);
    const float alpha = angle.sine / (2.0f * q);
    const float b0 = (1.0f - angle.cosine) / 2.0f;
    assign(section, b0, 1.0f - angle.cosine, b0, 1.0f + alpha, -2.0f * angle.cosine, 1.0f - alpha);
}

void setPeaking(Biquad& section, float sampleRate, float frequency, float gainDb, float q)
{
    const Angle angle = angleOf(sampleRate, frequency);
    // At 0 dB the amplitude is 1, so numerator and denominator match and the section passes the
    // signal unchanged.
    const float amplitude = amplitudeOf(gainDb);
    const float alpha = angle.sine / (2.0f * q);
    assign(section,
           1.0f + alpha * amplitude,
           -2.0f * angle.cosine,
           1.0f - alpha * amplitude,
           1.0f + alpha / amplitude,
           -2.0f * angle.cosine,
           1.0f - alpha / amplitude);
}

void setLowShelf(Biquad& section, float sampleRate, float frequency, float gainDb)
{
    const Angle angle = angleOf(sampleRate, frequency);
    const float a = amplitudeOf(gainDb);
    // With slope S = 1, the cookbook's sqrt((A + 1/A)(1/S − 1) + 2) reduces to sqrt(2).
    const float alpha = angle.sine / 2.0f * std::sqrt(2.0f);
    const float t = 2.0f * std::sqrt(a) * alpha;
    const float cw = angle.cosine;
    // With gainDb 0, a = 1 makes b0 = a0 = 2 + t, b1 = a1 = −4·cw and b2 = a2 = 2 − t, which is a
    // pass-through; the high shelf below works out the same way.
    assign(section,
           a * ((a + 1.0f) - (a - 1.0f) * cw + t),
           2.0f * a * ((a - 1.0f) - (a + 1.0f) * cw),
           a * ((a + 1.0f) - (a - 1.0f) * cw - t),
           (a + 1.0f) + (a - 1.0f) * cw + t,
           -2.0f * ((a - 1.0f) + (a + 1.0f) * cw),
           (a + 1.0f) + (a - 1.0f) * cw - t);
}

void setHighShelf(Biquad& section, float sampleRate, float frequency, float gainDb)
{
    const Angle angle = angleOf(sampleRate, frequency);
    const float a = amplitudeOf(gainDb);
    const float alpha = angle.sine / 2.0f * std::sqrt(2.0f);
    const float t = 2.0f * std::sqrt(a) * alpha;
    const float cw = angle.cosine;
    assign(section,
           a * ((a + 1.0f) + (a - 1.0f) * cw + t),
           -2.0f * a * ((a - 1.0f) + (a + 1.0f) * cw),
           a * ((a + 1.0f) + (a - 1.0f) * cw - t),
           (a + 1.0f) - (a - 1.0f) * cw + t,
           2.0f * ((a - 1.0f) - (a + 1.0f) * cw),
           (a + 1.0f) - (a - 1.0f) * cw - t);
}

}  // namespace vlm
