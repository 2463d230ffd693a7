#pragma once

#include <QString>

namespace vlm::app {

// The sound pads screen's and the pad deck's texts, English and Thai side by side; each
// function answers in the active language.
class SoundPadTexts {
public:
    static QString soundPads();
    // "6 of 16 loaded" / "โหลดแล้ว 6 จาก 16".
    static QString loadedSummary(int loadedCount, int padCount);
    // The pad's number padded to two digits: "01".."16".
    static QString padNumber(int index);
    static QString tapToLoad();
    static QString pickAudioFile();
    static QString bundledPresets();
    static QString bundledPresetsHint();
    static QString loop();
    // "Volume 80%".
    static QString volume(double volume);
    static QString stop();
    static QString noBundledPresets();
    static QString addBundledPresetsHint();
    static QString stopAll();
    // The summary's counters: "Pads playing: 2" / "แพดที่กำลังเล่น: 2" and the looping one.
    static QString padsPlaying(int count);
    static QString padsLooping(int count);
    static QString edit();
    static QString noPadsLoaded();
    static QString openSoundPads();
    // Could not load "<name>" onto pad <n>.
    static QString couldNotLoad(const QString& name, int index);
    // The label of a picked file: its name without the extension, unless the only "." is
    // the first character.
    static QString labelForFile(const QString& fileName);
};

}  // namespace vlm::app
