#pragma once

#include <QString>

namespace vlm::app {

// The DJ screen's texts (English or Thai by the active locale) and its value formats.
class DjTexts {
public:
    static QString activeDeck(const QString& letter);
    static QString tapToLoad();
    static QString speed();
    static QString pitch();
    static QString filter();
    static QString resetBpm();
    static QString backToStart();
    static QString back10();
    static QString forward10();
    static QString nextTrack();
    static QString play();
    static QString pause();
    static QString load();
    static QString tapToCenter();
    static QString matched();
    static QString loadDeckTitle(const QString& letter);
    static QString pickAudioFiles();
    static QString pickAudioFilesSubtitle();
    static QString fromNowPlaying(int count);
    static QString couldNotLoad(const QString& name);

    // "OFF" near the middle, else "HP n%" or "LP n%", rounded half away from zero.
    static QString filterLabel(double value);
    // "1.00×".
    static QString speedLabel(double speed);
    // "+0 st", "-3 st".
    static QString pitchLabel(double semitones);
    // "128.0 BPM", or "— BPM" without a tempo.
    static QString bpmChip(double bpm);
    // "128", or "—" without a tempo.
    static QString badgeBpm(double bpm);
    // "Δ 2.0 BPM"; the caller shows matched() below 0.3.
    static QString bpmDelta(double delta);
    static bool isMatched(double bpmA, double bpmB);
    // "m:ss" left of a track, "-m:ss" remaining, or "—:—" without a duration.
    static QString remaining(double positionSec, double durationSec);
    // The title of a picked file: its name cut at the last "." unless that dot is the first character.
    static QString titleFromFileName(const QString& fileName);
};

}  // namespace vlm::app
