#pragma once

#include "support/served_folder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vlm::test {

// What a publisher puts on the update server.
struct PublishedUpdate {
    QString version{};
    std::optional<QString> notes{};
    // Served beside the manifest under installerName, with its digest, when given.
    std::optional<QByteArray> installer{};
    QString installerName = QStringLiteral("VELMORANT-1.6.0.AppImage");
    // In place of the served installer's address.
    std::optional<QString> downloadUrl{};
};

// Writes manifest.json (a linux manifest) and the installer into the served folder.
inline bool publishUpdate(const ServedFolder& served, const PublishedUpdate& update)
{
    nlohmann::ordered_json manifest{
        {"platform", "linux"},
        {"latestVersion", update.version.toStdString()},
        {"downloadUrl", update.downloadUrl.value_or(served.url(update.installerName)).toStdString()}};
    if (update.installer) {
        if (!served.write(update.installerName, *update.installer))
            return false;
        manifest["sha256"] = QCryptographicHash::hash(*update.installer, QCryptographicHash::Sha256).toHex().toStdString();
    }
    if (update.notes)
        manifest["notes"] = update.notes->toStdString();
    return served.write(QStringLiteral("manifest.json"), QByteArray::fromStdString(manifest.dump()));
}

}  // namespace vlm::test
