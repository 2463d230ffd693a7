#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vlm::app {

// The files packaged into the application module as Qt resources, by asset key
// ("assets/sounds/effect_fanfare.wav" is the resource ":/assets/sounds/effect_fanfare.wav").
class PackagedAssets {
public:
    // Every packaged asset key, in no particular order.
    static QStringList keys();
    // The bytes of one asset; none when there is no such asset.
    static std::optional<QByteArray> read(const QString& key);
};

}  // namespace vlm::app
