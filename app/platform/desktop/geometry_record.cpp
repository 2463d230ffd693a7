/*
 * Turns a window geometry into the stored comma-separated record and back, and fits a stored
 * geometry onto the screens there are now. format writes the four numbers through formatNumber and
 * then the state's ordinal, but parse reads only the first four parts, so the state never comes
 * back from the text. A parsed geometry is first checked by isRestorable, then clampOntoScreens
 * picks the available area it overlaps most and shrinks and shifts it to fit inside.
 */
#include "geometry_record.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace vlm::app {

namespace {

constexpr double kMinimumWidth = 400.0;
constexpr double kMinimumHeight = 300.0;
constexpr std::array<double, 4> kFallbacks = {0.0, 0.0, 1024.0, 768.0};

// The intersection's width times its height, or zero when they do not meet; e.g. left 100 and
// width 500 against an area at x 0 and width 300 gives a width of min(600, 300) - max(100, 0) =
// 200.
double overlapArea(const WindowGeometry& wanted, const QRect& area)
{
    const double width = std::min(wanted.left + wanted.width, double(area.x()) + area.width())
                         - std::max(wanted.left, double(area.x()));
    const double height = std::min(wanted.top + wanted.height, double(area.y()) + area.height())
                          - std::max(wanted.top, double(area.y()));
    return width > 0 && height > 0 ? width * height : 0.0;
}

// Keeps [start, start + length) inside [low, low + span).
int clampedStart(double start, double length, int low, int span)
{
    // When the length exceeds the span, highest falls below low; std::max keeps the clamp's bounds
    // in order, so the start pins to low. E.g. low 0, span 1920, length 800, start 1500 gives
    // highest 1120 and a start of 1120.
    const double highest = double(low) + span - length;
    return int(std::lround(std::clamp(start, double(low), std::max(double(low), highest))));
}

}  // namespace

QString GeometryRecord::formatNumber(double value)
{
    std::array<char, 64> buffer{};
    // Sixty-four characters hold any double's shortest form, and only the written length, up to
    // result.ptr, becomes the text.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = QString::fromLatin1(buffer.data(), int(result.ptr - buffer.data()));
    // 10 becomes "10" and then "10.0"; a form with an exponent such as "1e+20", or a non-finite
    // one, is left as it is.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString GeometryRecord::format(WindowState state, const WindowGeometry& geometry)
{
    return QStringList{formatNumber(geometry.left), formatNumber(geometry.top), formatNumber(geometry.width),
                       formatNumber(geometry.height), QString::number(int(state))}
        .join(QLatin1Char(','));
}

std::optional<WindowGeometry> GeometryRecord::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Parts after the fourth, the state included, are ignored.
    if (parts.size() < 4)
        return std::nullopt;
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool ok = false;
        const double value = parts[int(i)].trimmed().toDouble(&ok);
        // E.g. "abc,5,nan,600" reads as 0, 5, 1024, 600: a part that fails to parse, or parses to
        // NaN or infinity, takes the fallback at its index.
        values[i] = ok && std::isfinite(value) ? value : kFallbacks[i];
    }
    return WindowGeometry{values[0], values[1], values[2], values[3]};
}

bool GeometryRecord::isRestorable(const WindowGeometry& geometry)
{
    // Exactly 400 by 300 still counts as restorable.
    return geometry.width >= kMinimumWidth && geometry.height >= kMinimumHeight;
}

QRect GeometryRecord::clampOntoScreens(const WindowGeometry& wanted, const QList<QRect>& availableAreas)
{
    // With no screens known, the geometry is only rounded, not moved.
    if (availableAreas.isEmpty())
        return QRect(int(std::lround(wanted.left)), int(std::lround(wanted.top)), int(std::lround(wanted.width)),
                     int(std::lround(wanted.height)));
    QRect area = availableAreas.first();
    // The comparison is strict and starts from zero, so the first area is kept when nothing
    // overlaps, and among equal overlaps the earliest wins.
    double bestOverlap = 0.0;
    for (const QRect& candidate : availableAreas) {
        const double overlap = overlapArea(wanted, candidate);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            area = candidate;
        }
    }
    // Shrinking to the area first means clampedStart can always fit the whole window inside it.
    const double width = std::min(wanted.width, double(area.width()));
    const double height = std::min(wanted.height, double(area.height()));
    return QRect(clampedStart(wanted.left, width, area.x(), area.width()),
                 clampedStart(wanted.top, height, area.y(), area.height()), int(std::lround(width)),
                 int(std::lround(height)));
}

}  // namespace vlm::app
