/*
 * Supplies every text of the sound pads screen and deck. Most functions pass an English and a Thai
 * string to AppLocalizations::copy, which picks one for the active language; loadedSummary and
 * couldNotLoad instead ask AppLocalizations::current().isThai() and build each sentence
 * themselves. padNumber and labelForFile give the same result in either language.
 */
#include "views/screens/sound_pads/sound_pad_texts.h"

#include "l10n/app_localizations.h"

#include <cmath>

namespace vlm::app {

QString SoundPadTexts::soundPads()
{
    return AppLocalizations::copy(QStringLiteral("Sound Pads"), QStringLiteral("แพดเสียง"));
}

QString SoundPadTexts::loadedSummary(int loadedCount, int padCount)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("โหลดแล้ว %1 จาก %2").arg(loadedCount).arg(padCount);
    return QStringLiteral("%1 of %2 loaded").arg(loadedCount).arg(padCount);
}

QString SoundPadTexts::padNumber(int index)
{
    // Field width 2, base 10, padded with '0': index 0 gives "01", index 15 gives "16"; index 99
    // gives "100", as the width never cuts.
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString SoundPadTexts::tapToLoad()
{
    return AppLocalizations::copy(QStringLiteral("Tap to load"), QStringLiteral("แตะเพื่อโหลด"));
}

QString SoundPadTexts::pickAudioFile()
{
    return AppLocalizations::copy(QStringLiteral("Pick audio file"), QStringLiteral("เลือกไฟล์เพลง"));
}

QString SoundPadTexts::bundledPresets()
{
    return AppLocalizations::copy(QStringLiteral("Bundled presets"), QStringLiteral("เสียง preset ในแอป"));
}

QString SoundPadTexts::bundledPresetsHint()
{
    return AppLocalizations::copy(QStringLiteral("Load a sound shipped with the app"), QStringLiteral("โหลดเสียงที่มาพร้อมแอป"));
}

QString SoundPadTexts::loop()
{
    return AppLocalizations::copy(QStringLiteral("Loop"), QStringLiteral("วนซ้ำ"));
}

QString SoundPadTexts::volume(double volume)
{
    // The percent is rounded to the nearest whole number: 0.333 gives "33%".
    const auto percent = static_cast<long long>(std::round(volume * 100));
    return AppLocalizations::copy(QStringLiteral("Volume"), QStringLiteral("ระดับเสียง")) + QStringLiteral(" %1%").arg(percent);
}

QString SoundPadTexts::stop()
{
    return AppLocalizations::copy(QStringLiteral("Stop"), QStringLiteral("หยุด"));
}

QString SoundPadTexts::noBundledPresets()
{
    return AppLocalizations::copy(QStringLiteral("No bundled presets yet"), QStringLiteral("ยังไม่มี preset"));
}

QString SoundPadTexts::addBundledPresetsHint()
{
    return AppLocalizations::copy(QStringLiteral("Add audio files under assets/sounds/ and rebuild."),
                                  QStringLiteral("เพิ่มไฟล์เสียงไว้ที่ assets/sounds/ แล้ว build ใหม่"));
}

QString SoundPadTexts::stopAll()
{
    return AppLocalizations::copy(QStringLiteral("Stop all"), QStringLiteral("หยุดทั้งหมด"));
}

QString SoundPadTexts::padsPlaying(int count)
{
    // The language is chosen first, then arg fills %1, so both forms get the count.
    return AppLocalizations::copy(QStringLiteral("Pads playing: %1"), QStringLiteral("แพดที่กำลังเล่น: %1")).arg(count);
}

QString SoundPadTexts::padsLooping(int count)
{
    return AppLocalizations::copy(QStringLiteral("Pads looping: %1"), QStringLiteral("แพดที่เล่นวนซ้ำ: %1")).arg(count);
}

QString SoundPadTexts::edit()
{
    return AppLocalizations::copy(QStringLiteral("Edit"), QStringLiteral("แก้ไข"));
}

QString SoundPadTexts::noPadsLoaded()
{
    return AppLocalizations::copy(QStringLiteral("No sound pads loaded yet."), QStringLiteral("ยังไม่ได้โหลดแพดเสียง"));
}

QString SoundPadTexts::openSoundPads()
{
    return AppLocalizations::copy(QStringLiteral("Open Sound Pads"), QStringLiteral("เปิดแพดเสียง"));
}

QString SoundPadTexts::couldNotLoad(const QString& name, int index)
{
    // The name is wrapped in straight double quotes in both languages.
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    if (AppLocalizations::current().isThai())
        return QStringLiteral("โหลด %1 ลงแพด %2 ไม่ได้").arg(quoted, QString::number(index + 1));
    // One arg() call: a "%2" inside the name must stay as it is.
    return QStringLiteral("Could not load %1 onto pad %2.").arg(quoted, QString::number(index + 1));
}

QString SoundPadTexts::labelForFile(const QString& fileName)
{
    // Only the last dot counts: "kick.drum.wav" gives "kick.drum"; a name with no dot, or whose
    // only dot is first like ".wav", stays whole.
    const auto dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

}  // namespace vlm::app
