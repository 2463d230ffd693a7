#pragma once

#include <QString>

#include <cstddef>
#include <optional>

namespace vlm::app {

// A published or running version, "major.minor.patch+build"; compared field by field.
class Version {
public:
    Version(qint64 major, qint64 minor, qint64 patch, qint64 build);

    // None when the text is not a version (an empty or non-numeric piece of the core).
    static std::optional<Version> fromString(const QString& text);

    qint64 major() const { return _major; }
    qint64 minor() const { return _minor; }
    qint64 patch() const { return _patch; }
    qint64 build() const { return _build; }

    int compareTo(const Version& other) const;
    bool operator>(const Version& other) const { return compareTo(other) > 0; }
    bool operator==(const Version& other) const = default;
    std::size_t hashCode() const;
    // "1.5.7+38".
    QString toString() const;

private:
    qint64 _major = 0;
    qint64 _minor = 0;
    qint64 _patch = 0;
    qint64 _build = 0;
};

}  // namespace vlm::app
