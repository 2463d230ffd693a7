#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vlm::app {

// A sound packaged with the studio that can be put on a pad.
struct SoundPreset {
    inline static const QString kAssetFolder = QStringLiteral("assets/sounds/");

    // The asset key, beginning "assets/sounds/".
    QString assetPath;
    QString name;

    // The last "/"-separated segment of the asset key.
    QString fileName() const;

    // The six sounds put on pads 1 to 6, in pad order.
    static const std::vector<SoundPreset>& homePresets();
    // The keys under the sound folder with an audio extension, sorted by character code,
    // each named by nameFor.
    static std::vector<SoundPreset> fromAssetKeys(const QStringList& keys);
    // "assets/sounds/air--horn_2.MP3" is "Air Horn 2": the file name without its extension,
    // runs of "_" and "-" as one space, each word with a capital first letter.
    static QString nameFor(const QString& assetKey);

    bool operator==(const SoundPreset&) const = default;
};

}  // namespace vlm::app
