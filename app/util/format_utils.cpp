#include "format_utils.h"

#include <cmath>

namespace vlm::app {

namespace {

// QString::number rounds the exact binary value half away from zero (2.5 gives "3");
// printf-style formatting would round halves to even.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString twoDigits(double value)
{
    return fixed(value, 0).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

QString FormatUtils::formatDuration(double seconds)
{
    if (!std::isfinite(seconds) || std::signbit(seconds)) {
        return QStringLiteral("0:00");
    }
    // Computed in doubles so that any finite value is exact and cannot overflow.
    const double whole = std::floor(seconds);
    const double hours = std::floor(whole / 3600.0);
    const double minutes = std::floor(std::fmod(whole, 3600.0) / 60.0);
    const double rest = std::fmod(whole, 60.0);
    if (hours == 0.0) {
        return fixed(minutes, 0) + QLatin1Char(':') + twoDigits(rest);
    }
    return fixed(hours, 0) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
}

QString FormatUtils::formatFileSize(qint64 bytes)
{
    constexpr qint64 kilo = 1024;
    constexpr qint64 mega = kilo * 1024;
    constexpr qint64 giga = mega * 1024;
    if (bytes < kilo) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    const double value = static_cast<double>(bytes);
    if (bytes < mega) {
        return fixed(value / kilo, 0) + QStringLiteral(" KB");
    }
    if (bytes < giga) {
        return fixed(value / mega, 1) + QStringLiteral(" MB");
    }
    return fixed(value / giga, 2) + QStringLiteral(" GB");
}

}  // namespace vlm::app
