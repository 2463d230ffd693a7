#pragma once

namespace vlm {

// The identity up to 0.7, then a tanh knee with slope 1 that approaches 1.0. A NaN gives 0 so
// that no caller converts it to an integer.
float softClip(float sample);

}  // namespace vlm
