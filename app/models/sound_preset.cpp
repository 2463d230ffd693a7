/*
 * Describes bundled sound assets: a fixed home list of six presets, a list built from asset keys
 * filtered by folder and audio extension, and display names derived from the file names.
 */
#include "models/sound_preset.h"

#include <QRegularExpression>

#include <algorithm>

namespace vlm::app {

QString SoundPreset::fileName() const
{
    // The text after the last slash; a key with no slash is returned whole.
    return assetPath.section(QLatin1Char('/'), -1);
}

const std::vector<SoundPreset>& SoundPreset::homePresets()
{
    // Built once on first call and kept in the order written.
    static const std::vector<SoundPreset> presets{
        {kAssetFolder + QStringLiteral("effect_fanfare.wav"), QStringLiteral("Fanfare")},
        {kAssetFolder + QStringLiteral("effect_gameshow.mp3"), QStringLiteral("Game Show")},
        {kAssetFolder + QStringLiteral("effect_applause.wav"), QStringLiteral("Applause")},
        {kAssetFolder + QStringLiteral("effect_baby_laugh.mp3"), QStringLiteral("Baby Laugh")},
        {kAssetFolder + QStringLiteral("effect_glass_break.wav"), QStringLiteral("Glass Break")},
        {kAssetFolder + QStringLiteral("effect_shotgun_blast.mp3"), QStringLiteral("Shotgun")},
    };
    return presets;
}

std::vector<SoundPreset> SoundPreset::fromAssetKeys(const QStringList& keys)
{
    static const QStringList extensions{QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("aac"),
                                        QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg")};
    QStringList kept;
    for (const QString& key : keys) {
        // Keys outside the asset folder are skipped.
        if (!key.startsWith(kAssetFolder))
            continue;
        // The extension is the text after the last dot, compared in lower case, so "beep.WAV" is
        // kept.
        if (extensions.contains(key.section(QLatin1Char('.'), -1).toLower()))
            kept.append(key);
    }
    // Character-code order, whatever the locale.
    std::sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    std::vector<SoundPreset> presets;
    presets.reserve(static_cast<std::size_t>(kept.size()));
    for (const QString& key : kept)
        presets.push_back(SoundPreset{key, nameFor(key)});
    return presets;
}

QString SoundPreset::nameFor(const QString& assetKey)
{
    // For example, "folder/air_horn-loud.mp3" becomes "air_horn-loud", then "air horn loud", then
    // "Air Horn Loud".
    QString base = assetKey.section(QLatin1Char('/'), -1);
    const auto dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    static const QRegularExpression separators(QStringLiteral("[_-]+"));
    base.replace(separators, QStringLiteral(" "));
    QStringList words;
    for (QString word : base.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only the first letter is raised and the rest keep their case. SkipEmptyParts guarantees
        // that word[0] exists.
        word[0] = word[0].toUpper();
        words.append(word);
    }
    // A name made only of separators gives an empty string.
    return words.join(QLatin1Char(' '));
}

}  // namespace vlm::app
