/*
 * Copies a Biquad's coefficients into the two channel lanes, zeroing the other lanes and leaving
 * the states untouched.
 */
#include "stereo_biquad.h"

namespace vlm {

void StereoBiquad::setCoefficients(const Biquad& section)
{
    _section = section;
    _b0 = both(section.b0);
    _b1 = both(section.b1);
    _b2 = both(section.b2);
    _a1 = both(section.a1);
    _a2 = both(section.a2);
}

}  // namespace vlm
