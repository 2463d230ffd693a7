/*
 * Computes the magnitude, in dB, of second-order analog low-pass, high-pass, peaking and shelf
 * prototypes at a test frequency. warped() maps the frequency onto the prototype's s-axis so that
 * the given corner lands at s = j. db() turns the complex response into decibels.
 */
#include "analog_prototype.h"

#include "tone_meter.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace vlm::test {

namespace {

using Complex = std::complex<double>;

// s = j·tan(πf/fs)/tan(πfc/fs), so f equal to the corner gives s = j exactly. For the low-pass
// that is 1/(−1 + j/q + 1) = −jq, which is 0 dB when q = 1.
Complex warped(double frequency, double corner)
{
    const double omega = std::tan(std::numbers::pi * frequency / kSampleRate)
        / std::tan(std::numbers::pi * corner / kSampleRate);
    return Complex(0.0, omega);
}

double db(Complex response)
{
    return decibels(std::abs(response));
}

// Slope 1 shelves have Q = 1/sqrt(2).
constexpr double kShelfInverseQ = std::numbers::sqrt2;

}  // namespace

double lowPassDb(double frequency, double corner, double q)
{
    const Complex s = warped(frequency, corner);
    return db(1.0 / (s * s + s / q + 1.0));
}

double highPassDb(double frequency, double corner, double q)
{
    const Complex s = warped(frequency, corner);
    return db(s * s / (s * s + s / q + 1.0));
}

double peakingDb(double frequency, double centre, double gainDb, double q)
{
    // a is the square root of the linear gain. At s = j the ratio is (a/q)/(1/(aq)) = a², the full
    // boost or cut at the centre; +6 dB gives a ≈ 1.41.
    const double a = std::pow(10.0, gainDb / 40.0);
    const Complex s = warped(frequency, centre);
    return db((s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0));
}

double lowShelfDb(double frequency, double corner, double gainDb)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double root = std::sqrt(a) * kShelfInverseQ;
    const Complex s = warped(frequency, corner);
    // At s = 0 this is a·a/1 = a², the full shelf gain. As s grows it tends to a·s²/(a·s²) = 1,
    // which is 0 dB well above the corner.
    return db(a * (s * s + root * s + a) / (a * s * s + root * s + 1.0));
}

double highShelfDb(double frequency, double corner, double gainDb)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double root = std::sqrt(a) * kShelfInverseQ;
    const Complex s = warped(frequency, corner);
    // This mirrors the low shelf: a·1/a = 1 at s = 0, and a·a = a² as s grows, so the gain applies
    // above the corner.
    return db(a * (a * s * s + root * s + 1.0) / (s * s + root * s + a));
}

}  // namespace vlm::test
