/*
 * Converts the update server's JSON manifest to DesktopUpdateManifest and back. fromJson reads
 * required keys through requiredText, which treats a wrong type as missing, and optional keys
 * through optionalText, which throws on a wrong type. The two error types let the caller tell a
 * format problem from a type problem. toJson writes the fields in a fixed order and leaves out
 * unset optional ones.
 */
#include "services/update/desktop_update_manifest.h"

namespace vlm::app {

namespace {

QString textOf(const nlohmann::json& value)
{
    // Called only after is_string has been checked, so the conversion always has a string to read.
    return QString::fromStdString(value.get<std::string>());
}

// A required text: a missing key, null, another type or "" all count as missing.
std::optional<QString> requiredText(const nlohmann::json& value)
{
    if (!value.is_string())
        return std::nullopt;
    QString text = textOf(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
}

// A missing key and null both mean unset; a number, array or object throws the type error rather
// than being dropped.
std::optional<QString> optionalText(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw DesktopUpdateManifestTypeError(std::string("Manifest value \"") + key + "\" is not a text");
    return textOf(*found);
}

}  // namespace

DesktopUpdateManifest DesktopUpdateManifest::fromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw DesktopUpdateManifestFormatError("Manifest is not JSON object");

    // "version" is read only when "latestVersion" is missing or null. So {"latestVersion": null,
    // "version": "1.2.3"} gives "1.2.3", but {"latestVersion": "", "version": "1.2.3"} throws,
    // because an empty or non-text latestVersion does not fall back.
    const auto latest = json.find("latestVersion");
    const bool latestAbsent = latest == json.end() || latest->is_null();
    const auto version = json.find("version");
    const std::optional<QString> latestVersion =
        latestAbsent ? (version == json.end() ? std::nullopt : requiredText(*version)) : requiredText(*latest);
    if (!latestVersion)
        throw DesktopUpdateManifestFormatError("latestVersion is missing");

    const auto download = json.find("downloadUrl");
    const std::optional<QString> downloadUrl = download == json.end() ? std::nullopt : requiredText(*download);
    if (!downloadUrl)
        throw DesktopUpdateManifestFormatError("downloadUrl is missing");

    DesktopUpdateManifest manifest;
    // A platform of the wrong type throws; a missing one becomes "windows", which the Linux
    // profile then refuses.
    manifest.platform = optionalText(json, "platform").value_or(QStringLiteral("windows"));
    manifest.latestVersion = *latestVersion;
    manifest.downloadUrl = *downloadUrl;
    const auto published = json.find("publishedAt");
    // A publishedAt that is not text, or not ISO 8601 with optional milliseconds, is ignored
    // instead of failing the manifest; a valid one is stored in local time.
    if (published != json.end() && published->is_string()) {
        const QDateTime when = QDateTime::fromString(textOf(*published), Qt::ISODateWithMs);
        if (when.isValid())
            manifest.publishedAt = when.toLocalTime();
    }
    manifest.sha256 = optionalText(json, "sha256");
    manifest.notes = optionalText(json, "notes");
    return manifest;
}

nlohmann::ordered_json DesktopUpdateManifest::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["platform"] = platform.toStdString();
    json["latestVersion"] = latestVersion.toStdString();
    json["downloadUrl"] = downloadUrl.toStdString();
    if (publishedAt)
        // With its offset, so that another reader gets the same instant.
        json["publishedAt"] =
            publishedAt->toOffsetFromUtc(publishedAt->offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
    if (sha256)
        json["sha256"] = sha256->toStdString();
    if (notes)
        json["notes"] = notes->toStdString();
    return json;
}

}  // namespace vlm::app
