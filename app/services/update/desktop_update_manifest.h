#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace vlm::app {

// A manifest that lacks a required value or is not JSON; the check reports it as invalid.
class DesktopUpdateManifestFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value of the wrong type under an optional key; the check reports it as a network error.
class DesktopUpdateManifestTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the update server publishes about its newest build.
struct DesktopUpdateManifest {
    // "windows" when the manifest names none.
    QString platform;
    QString latestVersion;
    QString downloadUrl;
    std::optional<QDateTime> publishedAt;
    std::optional<QString> sha256;
    std::optional<QString> notes;

    // Throws DesktopUpdateManifestFormatError or DesktopUpdateManifestTypeError.
    static DesktopUpdateManifest fromJson(const nlohmann::json& json);
    // "platform", "latestVersion", "downloadUrl", then the optional keys that are set.
    nlohmann::ordered_json toJson() const;

    bool operator==(const DesktopUpdateManifest&) const = default;
};

}  // namespace vlm::app
