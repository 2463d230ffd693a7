/*
 * Supplies the settings and support-check strings in the current language. Most functions pass an
 * English and a Thai copy to AppLocalizations::copy, and the two count titles go through
 * countedTitle. Nothing is cached here, so the text is chosen anew on each call.
 */
#include "settings_texts.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

namespace {

// "<what>: 1 item", "<what>: n items"; Thai counts in one form.
QString countedTitle(int count, const QString& english, const QString& thai)
{
    // Thai is checked first and has a single form, so the count is pluralised only in English.
    if (AppLocalizations::current().isThai())
        return QStringLiteral("%1: %2 รายการ").arg(thai).arg(count);
    // Only exactly 1 is singular: 1 gives "<what>: 1 item", while 0 and 3 give "<what>: 0 items"
    // and "<what>: 3 items".
    if (count == 1)
        return english + QStringLiteral(": 1 item");
    return QStringLiteral("%1: %2 items").arg(english).arg(count);
}

}  // namespace

QString SettingsTexts::settings()
{
    // Each pair passes the English copy first and the Thai copy second.
    return AppLocalizations::copy(QStringLiteral("Settings"), QStringLiteral("ตั้งค่า"));
}

QString SettingsTexts::systemStatus()
{
    return AppLocalizations::copy(QStringLiteral("System status"), QStringLiteral("สถานะระบบ"));
}

QString SettingsTexts::originalTheme()
{
    return AppLocalizations::copy(QStringLiteral("Original theme"), QStringLiteral("ธีมเดิม"));
}

QString SettingsTexts::enabled(bool on)
{
    // One function serves both states, so a chip shows Enabled or Disabled from a single bool.
    return on ? AppLocalizations::copy(QStringLiteral("Enabled"), QStringLiteral("เปิด"))
              : AppLocalizations::copy(QStringLiteral("Disabled"), QStringLiteral("ปิด"));
}

QString SettingsTexts::headphoneMonitor()
{
    return AppLocalizations::copy(QStringLiteral("Headphone monitor"), QStringLiteral("มอนิเตอร์หูฟัง"));
}

QString SettingsTexts::chipName(const QString& subject, const QString& value)
{
    // Not localised, so the separator is ": " in both languages; for example, Auto-reconnect on
    // drop with Disabled gives "Auto-reconnect on drop: Disabled".
    return subject + QStringLiteral(": ") + value;
}

QString SettingsTexts::appearance()
{
    return AppLocalizations::copy(QStringLiteral("Appearance"), QStringLiteral("การแสดงผล"));
}

QString SettingsTexts::keepsLightPalette()
{
    // Shown under the appearance row; it is text only and sets no colours.
    return AppLocalizations::copy(
        QStringLiteral("Keeps the VELMORANT light palette even when the device uses dark mode."),
        QStringLiteral("ใช้สีสว่างเดิมของ VELMORANT เสมอ แม้เครื่องจะเปิด dark mode"));
}

QString SettingsTexts::broadcast()
{
    return AppLocalizations::copy(QStringLiteral("Broadcast"), QStringLiteral("ออกอากาศ"));
}

QString SettingsTexts::autoReconnect()
{
    // The same text serves as the switch's title, its accessible name and a summary chip's
    // subject.
    return AppLocalizations::copy(QStringLiteral("Auto-reconnect on drop"),
                                  QStringLiteral("เชื่อมต่อใหม่อัตโนมัติเมื่อหลุด"));
}

QString SettingsTexts::autoReconnectHint()
{
    return AppLocalizations::copy(QStringLiteral("Keep retrying with capped backoff until you cancel"),
                                  QStringLiteral("พยายามเชื่อมต่อใหม่ต่อเนื่องจนกว่าจะกดยกเลิก"));
}

QString SettingsTexts::debug()
{
    return AppLocalizations::copy(QStringLiteral("Debug"), QStringLiteral("ดีบัก"));
}

QString SettingsTexts::supportCheck()
{
    return AppLocalizations::copy(QStringLiteral("Linux support check"), QStringLiteral("ตรวจสอบการรองรับ Linux"));
}

QString SettingsTexts::supportCheckHint()
{
    return AppLocalizations::copy(QStringLiteral("Check which desktop features are available in this build"),
                                  QStringLiteral("ดูว่าฟีเจอร์เดสก์ท็อปใดใช้งานได้ในบิลด์นี้"));
}

QString SettingsTexts::checking()
{
    // Ends in a single ellipsis character, not three dots.
    return AppLocalizations::copy(QStringLiteral("Checking this machine…"), QStringLiteral("กำลังตรวจสอบเครื่องนี้…"));
}

QString SettingsTexts::blockedTitle(int count)
{
    // Passes the count through countedTitle; for example, 2 gives "Linux features blocked: 2
    // items" in English.
    return countedTitle(count, QStringLiteral("Linux features blocked"), QStringLiteral("ฟีเจอร์ Linux ที่ถูกบล็อก"));
}

QString SettingsTexts::blockedBody()
{
    return AppLocalizations::copy(
        QStringLiteral("Some Linux desktop features are not yet available. Use this list to confirm what is blocked "
                       "before release."),
        QStringLiteral("ฟีเจอร์เดสก์ท็อปบางส่วนยังใช้งานไม่ได้ ใช้รายการนี้ยืนยันสิ่งที่ถูกบล็อกก่อนปล่อยเวอร์ชันจริง"));
}

QString SettingsTexts::limitedTitle(int count)
{
    // Follows the same counting rule as blockedTitle, with limited features reported under their
    // own title.
    return countedTitle(count, QStringLiteral("Linux features limited"), QStringLiteral("ฟีเจอร์ Linux ที่ใช้ได้บางส่วน"));
}

QString SettingsTexts::limitedBody()
{
    return AppLocalizations::copy(
        QStringLiteral("Some Linux desktop features work only in part. The marked rows below say what is missing."),
        QStringLiteral("ฟีเจอร์เดสก์ท็อปบางส่วนใช้งานได้ไม่ครบ รายการที่มีเครื่องหมายด้านล่างบอกว่าขาดอะไร"));
}

QString SettingsTexts::readyTitle()
{
    // Unlike the blocked and limited titles, this title takes no count.
    return AppLocalizations::copy(QStringLiteral("Linux readiness looks good"),
                                  QStringLiteral("ความพร้อมบน Linux อยู่ในเกณฑ์ดี"));
}

QString SettingsTexts::readyBody()
{
    return AppLocalizations::copy(QStringLiteral("All checked modules report support in this profile."),
                                  QStringLiteral("โมดูลที่ตรวจสอบทั้งหมดรายงานว่ารองรับในโปรไฟล์นี้"));
}

}  // namespace vlm::app
