/*
 * Supplies each support-check row's title and detail sentences. Every function hands a pair of
 * texts, English first and its translation second, to AppLocalizations::copy. Details with
 * placeholders fill their %n markers with arg() on the text that comes back, so both languages
 * share the same markers. The functions keep no state and can be called in any order.
 */
#include "support_check_texts.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

QString SupportCheckTexts::platformTitle()
{
    return AppLocalizations::copy(QStringLiteral("Platform target"), QStringLiteral("แพลตฟอร์มเป้าหมาย"));
}

QString SupportCheckTexts::platformDetail(const QString& qtVersion, const QString& displayPlatform)
{
    // Two-string arg() fills %1 with qtVersion and %2 with displayPlatform, such as "xcb", in a
    // single pass.
    return AppLocalizations::copy(QStringLiteral("Running on Linux desktop (Qt %1, %2)."),
                                  QStringLiteral("ทำงานบนเดสก์ท็อป Linux (Qt %1, %2)"))
        .arg(qtVersion, displayPlatform);
}

QString SupportCheckTexts::audioTitle()
{
    return AppLocalizations::copy(QStringLiteral("Audio engine (Player / DJ / Pads / Effects)"),
                                  QStringLiteral("เอนจินเสียง (เพลเยอร์ / ดีเจ / แพด / เอฟเฟกต์)"));
}

QString SupportCheckTexts::audioNotReported()
{
    return AppLocalizations::copy(QStringLiteral("The audio engine did not report its output or capture device."),
                                  QStringLiteral("เอนจินเสียงไม่ได้รายงานอุปกรณ์เสียงออกและอุปกรณ์รับเสียง"));
}

// This and the next two functions are alternative sentences about the output device; only one of
// them describes a given state.
QString SupportCheckTexts::outputThroughPulse()
{
    return AppLocalizations::copy(QStringLiteral("Sound plays through PulseAudio."),
                                  QStringLiteral("เสียงเล่นออกทาง PulseAudio"));
}

QString SupportCheckTexts::outputToNullDevice()
{
    return AppLocalizations::copy(QStringLiteral("Sound goes to the silent null device, not to a sound server."),
                                  QStringLiteral("เสียงออกไปที่อุปกรณ์เงียบ (null) ไม่ได้ออกทางเซิร์ฟเวอร์เสียง"));
}

QString SupportCheckTexts::outputNotOpen()
{
    return AppLocalizations::copy(QStringLiteral("The output device did not open."),
                                  QStringLiteral("เปิดอุปกรณ์เสียงออกไม่ได้"));
}

QString SupportCheckTexts::captureDevice(bool present)
{
    // The sentence is chosen on present before it is localised, so one call covers both answers.
    return present ? AppLocalizations::copy(QStringLiteral("A capture device is present."),
                                            QStringLiteral("มีอุปกรณ์รับเสียง"))
                   : AppLocalizations::copy(QStringLiteral("No capture device was found."),
                                            QStringLiteral("ไม่พบอุปกรณ์รับเสียง"));
}

QString SupportCheckTexts::broadcastTitle()
{
    return AppLocalizations::copy(QStringLiteral("Broadcast (RTMP Live)"), QStringLiteral("ออกอากาศ (RTMP Live)"));
}

QString SupportCheckTexts::noFfmpeg()
{
    return AppLocalizations::copy(QStringLiteral("No ffmpeg program was found beside the studio or on PATH."),
                                  QStringLiteral("ไม่พบโปรแกรม ffmpeg ข้างโปรแกรมสตูดิโอหรือใน PATH"));
}

QString SupportCheckTexts::ffmpegSilent(const QString& path)
{
    // The path fills %1 as given in both languages, for example "/usr/bin/ffmpeg".
    return AppLocalizations::copy(QStringLiteral("ffmpeg at %1 did not answer within 5 s."),
                                  QStringLiteral("ffmpeg ที่ %1 ไม่ตอบภายใน 5 วินาที"))
        .arg(path);
}

// Expects at least one of lacksAac and lacksFlv to be true; with both false the else branch still
// names the FLV muxer. Example: lacksAac alone with path "/opt/ffmpeg" gives "ffmpeg at
// /opt/ffmpeg lacks the AAC encoder."
QString SupportCheckTexts::ffmpegLacks(const QString& path, bool lacksAac, bool lacksFlv)
{
    QString missing;
    if (lacksAac && lacksFlv)
        missing = AppLocalizations::copy(QStringLiteral("the AAC encoder and the FLV muxer"),
                                         QStringLiteral("ตัวเข้ารหัส AAC และตัวรวมไฟล์ FLV"));
    else if (lacksAac)
        missing = AppLocalizations::copy(QStringLiteral("the AAC encoder"), QStringLiteral("ตัวเข้ารหัส AAC"));
    else
        missing = AppLocalizations::copy(QStringLiteral("the FLV muxer"), QStringLiteral("ตัวรวมไฟล์ FLV"));
    // Two-argument arg() substitutes in one pass, so a "%2" inside the path stays as written
    // rather than being replaced by the missing part.
    return AppLocalizations::copy(QStringLiteral("ffmpeg at %1 lacks %2."), QStringLiteral("ffmpeg ที่ %1 ไม่มี%2"))
        .arg(path, missing);
}

QString SupportCheckTexts::ffmpegReady(const QString& path)
{
    return AppLocalizations::copy(QStringLiteral("ffmpeg at %1 has the AAC encoder and the FLV muxer."),
                                  QStringLiteral("ffmpeg ที่ %1 มีตัวเข้ารหัส AAC และตัวรวมไฟล์ FLV"))
        .arg(path);
}

QString SupportCheckTexts::recordingTitle()
{
    return AppLocalizations::copy(QStringLiteral("Recording"), QStringLiteral("การอัดเสียง"));
}

QString SupportCheckTexts::noDocumentsFolder()
{
    return AppLocalizations::copy(QStringLiteral("There is no Documents folder to record into."),
                                  QStringLiteral("ไม่มีโฟลเดอร์ Documents สำหรับเก็บไฟล์อัดเสียง"));
}

QString SupportCheckTexts::recordingsReadOnly(const QString& folder)
{
    // The folder path goes into %1 unchanged; recordingsWritable below uses the same pattern with
    // the opposite verdict.
    return AppLocalizations::copy(QStringLiteral("The Recordings folder %1 cannot be written."),
                                  QStringLiteral("เขียนลงโฟลเดอร์ Recordings %1 ไม่ได้"))
        .arg(folder);
}

QString SupportCheckTexts::recordingsWritable(const QString& folder)
{
    return AppLocalizations::copy(QStringLiteral("The Recordings folder %1 is writable."),
                                  QStringLiteral("เขียนลงโฟลเดอร์ Recordings %1 ได้"))
        .arg(folder);
}

QString SupportCheckTexts::playlistTitle()
{
    return AppLocalizations::copy(QStringLiteral("Playlist & controls"), QStringLiteral("เพลย์ลิสต์และปุ่มควบคุม"));
}

QString SupportCheckTexts::playlistDetail()
{
    // A fixed sentence with no parameters; it reports no state of its own.
    return AppLocalizations::copy(QStringLiteral("Playlist load, save, and playback controls are working."),
                                  QStringLiteral("การโหลด การบันทึก และปุ่มควบคุมการเล่นของเพลย์ลิสต์ทำงานได้"));
}

QString SupportCheckTexts::windowTitle()
{
    return AppLocalizations::copy(QStringLiteral("Window + tray hooks"), QStringLiteral("หน้าต่างและถาดระบบ"));
}

QString SupportCheckTexts::noTray()
{
    // Describes what the close button does when no tray is found; trayReady covers the case where
    // one is present.
    return AppLocalizations::copy(QStringLiteral("No system tray: the close button quits the app"),
                                  QStringLiteral("ไม่มีถาดระบบ: ปุ่มปิดจะออกจากแอป"));
}

QString SupportCheckTexts::trayReady()
{
    return AppLocalizations::copy(QStringLiteral("A system tray is present and the close button hides the window to it."),
                                  QStringLiteral("มีถาดระบบ และปุ่มปิดจะซ่อนหน้าต่างไว้ที่ถาด"));
}

}  // namespace vlm::app
