/*
 * Parses, compares and prints four-part versions; fromString fills missing parts with zero, and
 * compareTo orders them major first and build last.
 */
#include "services/update/version.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <vector>

namespace vlm::app {

namespace {

std::optional<qint64> parseInteger(const QString& text)
{
    static const QRegularExpression kInteger(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kInteger.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

Version::Version(qint64 major, qint64 minor, qint64 patch, qint64 build)
    : _major(major)
    , _minor(minor)
    , _patch(patch)
    , _build(build)
{
}

std::optional<Version> Version::fromString(const QString& text)
{
    // Example: " 1.5+38 " trims and splits into "1.5" and "38", giving 1.5.0+38.
    const QStringList parts = text.trimmed().split(QLatin1Char('+'));
    const QStringList pieces = parts.front().split(QLatin1Char('.'));
    std::vector<qint64> numbers;
    for (const QString& piece : pieces) {
        const std::optional<qint64> number = parseInteger(piece);
        // An empty text, an empty piece as in "1..2", or a number outside qint64 makes the whole
        // text no version.
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    // An unreadable build after the plus becomes 0; any further plus-separated part is ignored, as
    // are core pieces after the third.
    const qint64 build = parts.size() > 1 ? parseInteger(parts.at(1)).value_or(0) : 0;
    return Version(numbers.at(0), numbers.size() > 1 ? numbers.at(1) : 0, numbers.size() > 2 ? numbers.at(2) : 0,
                   build);
}

int Version::compareTo(const Version& other) const
{
    const qint64 mine[] = {_major, _minor, _patch, _build};
    const qint64 theirs[] = {other._major, other._minor, other._patch, other._build};
    for (int index = 0; index < 4; ++index) {
        if (mine[index] != theirs[index])
            return mine[index] < theirs[index] ? -1 : 1;
    }
    return 0;
}

std::size_t Version::hashCode() const
{
    std::size_t seed = 0;
    // Mixes each field into the seed with the golden-ratio constant and shifts, so equal versions
    // hash equal and the order of the fields matters.
    for (const qint64 field : {_major, _minor, _patch, _build})
        seed ^= std::hash<qint64>{}(field) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

QString Version::toString() const
{
    return QStringLiteral("%1.%2.%3+%4").arg(_major).arg(_minor).arg(_patch).arg(_build);
}

}  // namespace vlm::app
