/*
 * Each text chooses between an English and a Thai wording through AppLocalizations::copy. Texts
 * that take a value either append it after ": " (or after a blank line) or splice it into both
 * wordings before the choice, so the value itself is never translated. percent alone does not go
 * through the language choice.
 */
#include "update_texts.h"

#include "l10n/app_localizations.h"

#include <algorithm>
#include <cmath>

namespace vlm::app {

QString UpdateTexts::updateAvailable()
{
    return AppLocalizations::copy(QStringLiteral("Update available"), QStringLiteral("มีอัปเดตใหม่"));
}

QString UpdateTexts::currentVersion(const QString& version)
{
    // Example: version "1.2.0" gives "Current version: 1.2.0" in English.
    return AppLocalizations::copy(QStringLiteral("Current version"), QStringLiteral("เวอร์ชันปัจจุบัน")) +
           QStringLiteral(": ") + version;
}

QString UpdateTexts::latestVersion(const QString& version)
{
    return AppLocalizations::copy(QStringLiteral("Latest version"), QStringLiteral("เวอร์ชันล่าสุด")) +
           QStringLiteral(": ") + version;
}

QString UpdateTexts::notes(const QString& notes)
{
    // The notes are appended as given; callers pass them through shownText first.
    return AppLocalizations::copy(QStringLiteral("Notes"), QStringLiteral("รายละเอียด")) + QStringLiteral(": ") + notes;
}

QString UpdateTexts::later()
{
    return AppLocalizations::copy(QStringLiteral("Later"), QStringLiteral("ไว้ภายหลัง"));
}

QString UpdateTexts::updateAndRestartNow()
{
    return AppLocalizations::copy(QStringLiteral("Update & restart now"), QStringLiteral("อัปเดตและรีสตาร์ตเลย"));
}

QString UpdateTexts::versionAvailable(const QString& version)
{
    // The version sits at a different place in each wording, so it is spliced into both before the
    // choice instead of appended afterwards.
    return AppLocalizations::copy(QStringLiteral("Version ") + version + QStringLiteral(" is available."),
                                  QStringLiteral("มีเวอร์ชันใหม่ ") + version + QStringLiteral(" พร้อมให้อัปเดตแล้ว"));
}

QString UpdateTexts::installing()
{
    return AppLocalizations::copy(QStringLiteral("Installing…"), QStringLiteral("กำลังติดตั้ง…"));
}

QString UpdateTexts::downloadingUpdate()
{
    return AppLocalizations::copy(QStringLiteral("Downloading update…"), QStringLiteral("กำลังดาวน์โหลดอัปเดต…"));
}

QString UpdateTexts::installingAndRestarting()
{
    return AppLocalizations::copy(QStringLiteral("Installing and restarting the app…"),
                                  QStringLiteral("กำลังติดตั้งและรีสตาร์ตแอป…"));
}

QString UpdateTexts::percent(double progress)
{
    // Progress is a fraction: 0.456 becomes 45.6, rounds to 46 and reads "46%"; values below 0 or
    // above 1 show as "0%" and "100%".
    const double clamped = std::clamp(progress * 100.0, 0.0, 100.0);
    return QString::number(static_cast<int>(std::lround(clamped))) + QLatin1Char('%');
}

QString UpdateTexts::checkFailed()
{
    return AppLocalizations::copy(QStringLiteral("Check failed"), QStringLiteral("ตรวจสอบไม่สำเร็จ"));
}

QString UpdateTexts::couldNotInstall(const QString& error)
{
    // The error follows a blank line and is the same text in both languages.
    return AppLocalizations::copy(
               QStringLiteral("Couldn't install the update automatically. You can download it manually instead."),
               QStringLiteral("ติดตั้งอัปเดตอัตโนมัติไม่สำเร็จ ดาวน์โหลดเองได้จากลิงก์ด้านล่าง")) +
           QStringLiteral("\n\n") + error;
}

QString UpdateTexts::openDownload()
{
    return AppLocalizations::copy(QStringLiteral("Open download"), QStringLiteral("เปิดลิงก์ดาวน์โหลด"));
}

QString UpdateTexts::close()
{
    return AppLocalizations::copy(QStringLiteral("Close"), QStringLiteral("ปิด"));
}

QString UpdateTexts::upToDate()
{
    return AppLocalizations::copy(QStringLiteral("Up to date"), QStringLiteral("เป็นเวอร์ชันล่าสุดแล้ว"));
}

QString UpdateTexts::alreadyLatest(const QString& version)
{
    // Example: "1.2.0" gives "You already run the latest version (1.2.0)." in English; the Thai
    // wording ends without a full stop.
    return AppLocalizations::copy(QStringLiteral("You already run the latest version (") + version + QStringLiteral(")."),
                                  QStringLiteral("คุณใช้เวอร์ชันล่าสุดอยู่แล้ว (") + version + QStringLiteral(")"));
}

QString UpdateTexts::invalidManifest()
{
    return AppLocalizations::copy(QStringLiteral("Invalid manifest"), QStringLiteral("Manifest ไม่ถูกต้อง"));
}

QString UpdateTexts::notMarkedForPlatform()
{
    // The platform is fixed in both wordings rather than taken from the running build.
    return AppLocalizations::copy(QStringLiteral("The manifest is not marked for linux platform."),
                                  QStringLiteral("Manifest นี้ไม่ได้ระบุว่าใช้กับแพลตฟอร์ม Linux"));
}

QString UpdateTexts::missingEndpoint()
{
    return AppLocalizations::copy(QStringLiteral("Missing endpoint"), QStringLiteral("ยังไม่ได้ตั้งค่า endpoint"));
}

QString UpdateTexts::missingEndpointBody()
{
    // Names the build option and the environment variable that supply the manifest address; the
    // names are identical in both wordings.
    return AppLocalizations::copy(
        QStringLiteral("No update manifest address is configured. Build the app with the CMake option "
                       "VELMORANT_UPDATE_MANIFEST_URL, or set the environment variable of the same name."),
        QStringLiteral("ยังไม่ได้กำหนดที่อยู่ manifest อัปเดต ให้บิลด์แอปพร้อมตัวเลือก CMake "
                       "VELMORANT_UPDATE_MANIFEST_URL หรือตั้งค่าตัวแปรสภาพแวดล้อมชื่อเดียวกัน"));
}

QString UpdateTexts::updateCheck()
{
    return AppLocalizations::copy(QStringLiteral("Linux update check"), QStringLiteral("ตรวจสอบอัปเดต Linux"));
}

QString UpdateTexts::updateCheckHint()
{
    return AppLocalizations::copy(QStringLiteral("Check the backend update manifest for a newer Linux build."),
                                  QStringLiteral("ตรวจ manifest อัปเดตจากเซิร์ฟเวอร์ว่ามีบิลด์ Linux ใหม่กว่าหรือไม่"));
}

}  // namespace vlm::app
