/*
 * Supplies the DJ screen's strings and value formats. Localised strings go through
 * AppLocalizations::copy with an English and a Thai variant, while Pitch, Filter and every value
 * format are the same in both. The formatters depend only on their arguments and turn tempo,
 * speed, pitch, filter and time values into short labels. isMatched holds the 0.3 BPM threshold
 * that decides when matched() replaces the delta.
 */
#include "views/screens/dj/dj_texts.h"

#include "l10n/app_localizations.h"
#include "util/format_utils.h"

#include <cmath>

namespace vlm::app {

QString DjTexts::activeDeck(const QString& letter)
{
    // The letter is appended after the localised prefix, for example "Active: A".
    return AppLocalizations::copy(QStringLiteral("Active: "), QStringLiteral("ใช้งาน ")) + letter;
}

QString DjTexts::tapToLoad()
{
    return AppLocalizations::copy(QStringLiteral("Tap to load"), QStringLiteral("แตะเพื่อโหลด"));
}

QString DjTexts::speed()
{
    return AppLocalizations::copy(QStringLiteral("Speed"), QStringLiteral("ความเร็ว"));
}

QString DjTexts::pitch()
{
    return QStringLiteral("Pitch");
}

QString DjTexts::filter()
{
    return QStringLiteral("Filter");
}

QString DjTexts::resetBpm()
{
    return AppLocalizations::copy(QStringLiteral("Reset BPM"), QStringLiteral("รีเซ็ต BPM"));
}

QString DjTexts::backToStart()
{
    return AppLocalizations::copy(QStringLiteral("Back to start"), QStringLiteral("กลับไปจุดเริ่ม"));
}

QString DjTexts::back10()
{
    return AppLocalizations::copy(QStringLiteral("-10s"), QStringLiteral("-10 วิ"));
}

QString DjTexts::forward10()
{
    return AppLocalizations::copy(QStringLiteral("+10s"), QStringLiteral("+10 วิ"));
}

QString DjTexts::nextTrack()
{
    return AppLocalizations::copy(QStringLiteral("Next track"), QStringLiteral("เพลงถัดไป"));
}

QString DjTexts::play()
{
    return AppLocalizations::copy(QStringLiteral("Play"), QStringLiteral("เล่น"));
}

QString DjTexts::pause()
{
    return AppLocalizations::copy(QStringLiteral("Pause"), QStringLiteral("หยุดชั่วคราว"));
}

QString DjTexts::load()
{
    return AppLocalizations::copy(QStringLiteral("Load"), QStringLiteral("โหลด"));
}

QString DjTexts::tapToCenter()
{
    return AppLocalizations::copy(QStringLiteral("Tap to center"), QStringLiteral("แตะเพื่อกึ่งกลาง"));
}

QString DjTexts::matched()
{
    return AppLocalizations::copy(QStringLiteral("Matched"), QStringLiteral("ตรงกัน"));
}

QString DjTexts::loadDeckTitle(const QString& letter)
{
    return AppLocalizations::copy(QStringLiteral("Load Deck "), QStringLiteral("โหลดเด็ค ")) + letter;
}

QString DjTexts::pickAudioFiles()
{
    return AppLocalizations::copy(QStringLiteral("Pick Audio Files"), QStringLiteral("เลือกไฟล์เพลง"));
}

QString DjTexts::pickAudioFilesSubtitle()
{
    return AppLocalizations::copy(QStringLiteral("Browse local storage for .mp3 / .m4a / .wav / .flac"),
                                  QStringLiteral("ไฟล์ .mp3 / .m4a / .wav / .flac จากเครื่อง"));
}

QString DjTexts::fromNowPlaying(int count)
{
    // The count is appended as a plain number, for example 5 gives "From Now Playing  ·  5".
    return AppLocalizations::copy(QStringLiteral("From Now Playing  ·  "), QStringLiteral("จากคิวที่เล่นอยู่  ·  ")) +
           QString::number(count);
}

QString DjTexts::couldNotLoad(const QString& name)
{
    // The file name is substituted for %1 after the language is chosen.
    return AppLocalizations::copy(QStringLiteral("Could not load \"%1\": not a playable audio file."),
                                  QStringLiteral("โหลด \"%1\" ไม่ได้: ไม่ใช่ไฟล์เสียงที่เล่นได้"))
        .arg(name);
}

QString DjTexts::filterLabel(double value)
{
    // The open band 0.48 to 0.52 reads OFF, so small slider offsets near the centre are not shown
    // as 2% or 4%.
    if (value > 0.48 && value < 0.52)
        return QStringLiteral("OFF");
    // std::round rounds halves away from zero.
    if (value >= 0.5)
        return QStringLiteral("HP %1%").arg(static_cast<long long>(std::round((value - 0.5) * 200.0)));
    return QStringLiteral("LP %1%").arg(static_cast<long long>(std::round((0.5 - value) * 200.0)));
}

QString DjTexts::speedLabel(double speed)
{
    return QString::number(speed, 'f', 2) + QStringLiteral("×");
}

QString DjTexts::pitchLabel(double semitones)
{
    // -0.0 would print as "-0".
    const double shown = semitones == 0.0 ? 0.0 : semitones;
    // Only non-negative values get a "+" here; negative values carry their own "-" from
    // QString::number. For example, 2.4 gives "+2 st".
    const QString sign = shown >= 0.0 ? QStringLiteral("+") : QString();
    return sign + QString::number(shown, 'f', 0) + QStringLiteral(" st");
}

QString DjTexts::bpmChip(double bpm)
{
    // A BPM of zero or below counts as no tempo.
    return (bpm > 0.0 ? QString::number(bpm, 'f', 1) : QStringLiteral("—")) + QStringLiteral(" BPM");
}

QString DjTexts::badgeBpm(double bpm)
{
    return bpm > 0.0 ? QString::number(bpm, 'f', 0) : QStringLiteral("—");
}

QString DjTexts::bpmDelta(double delta)
{
    // The delta is printed as passed, including its sign; no absolute value is taken here.
    return QStringLiteral("Δ ") + QString::number(delta, 'f', 1) + QStringLiteral(" BPM");
}

bool DjTexts::isMatched(double bpmA, double bpmB)
{
    // 128.0 and 128.2 differ by 0.2 and match; 128.0 and 128.5 do not.
    return std::abs(bpmA - bpmB) < 0.3;
}

QString DjTexts::remaining(double positionSec, double durationSec)
{
    // Once the position passes the end, the remaining time is clamped to zero rather than going
    // negative.
    if (durationSec <= 0.0)
        return QStringLiteral("—:—");
    return QStringLiteral("-") + FormatUtils::formatDuration(std::max(0.0, durationSec - positionSec));
}

QString DjTexts::titleFromFileName(const QString& fileName)
{
    // A dot at index 0, as in ".mix", or no dot at all (-1) keeps the whole name. "a.b.mp3"
    // becomes "a.b".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

}  // namespace vlm::app
