#pragma once

namespace vlm::test {

// Magnitude responses (dB) of the analog second-order prototypes, mapped to 48 kHz through the
// bilinear transform pre-warped at the corner frequency: an independent account of what a
// correct digital section must measure.
double lowPassDb(double frequency, double corner, double q);
double highPassDb(double frequency, double corner, double q);
double peakingDb(double frequency, double centre, double gainDb, double q);
double lowShelfDb(double frequency, double corner, double gainDb);
double highShelfDb(double frequency, double corner, double gainDb);

}  // namespace vlm::test
