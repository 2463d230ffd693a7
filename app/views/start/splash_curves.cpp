/*
 * Pure easing functions on 0..1, plus interval, which maps one overall progress onto a sub-range
 * so that several effects can be staggered off a single timeline.
 */
#include "splash_curves.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vlm::app::splash_curves {

double elasticOut(double t)
{
    constexpr double kPeriod = 0.4;
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const double s = kPeriod / 4;
    // With s = period / 4, the sine's argument at t = 0 is -π/2, so sin gives -1 and the result
    // starts at exactly 0.
    return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi) / kPeriod) + 1;
}

double easeOutCubic(double t)
{
    const double remaining = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - remaining * remaining * remaining;
}

double easeOut(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
        return bezier;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

double interval(double value, double begin, double end, double (*curve)(double))
{
    // For example, a value of 0.5 over [0.35, 0.75] maps to 0.375 before the curve is applied.
    const double mapped = std::clamp((value - begin) / (end - begin), 0.0, 1.0);
    return curve(mapped);
}

}  // namespace vlm::app::splash_curves
