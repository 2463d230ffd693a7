#pragma once

namespace vlm::app {

// The curves the splash animates with, as functions of 0..1.
namespace splash_curves {

// Overshoots and settles; period 0.4.
double elasticOut(double t);
double easeOutCubic(double t);
// The standard ease-out (cubic bezier 0.25, 0.1, 0.25, 1.0).
double easeOut(double t);
// `value` mapped into 0..1 over [begin, end] (0 before, 1 after) and then through `curve`.
double interval(double value, double begin, double end, double (*curve)(double));

}  // namespace splash_curves
}  // namespace vlm::app
