/*
 * Holds the fixed table of four live streaming services and the helpers built on it. The helpers
 * find which service a server URL points at, give that service's how-to text in English or Thai,
 * and copy its dashboard link. A URL is matched to a guide through the guide's match word, and
 * that same word then selects the help text. The words in the table and the words tested in
 * connectHelpFor must therefore stay identical.
 */
#include "live_platform_guide.h"

#include "l10n/app_localizations.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vlm::app {

const std::array<LivePlatformGuide, 4>& LivePlatformGuide::all()
{
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid. The order here decides which service wins when a URL contains more than one
    // match word.
    static const std::array<LivePlatformGuide, 4> guides{{
        {QStringLiteral("YouTube"), QStringLiteral("youtube"), QStringLiteral("https://studio.youtube.com/"),
         GlyphIcon::Kind::playScreen},
        {QStringLiteral("Facebook"), QStringLiteral("facebook"),
         QStringLiteral("https://www.facebook.com/live/producer"), GlyphIcon::Kind::facebook},
        {QStringLiteral("TikTok"), QStringLiteral("tiktok"), QStringLiteral("https://www.tiktok.com/live/producer"),
         GlyphIcon::Kind::note},
        {QStringLiteral("Twitch"), QStringLiteral("twitch"),
         QStringLiteral("https://dashboard.twitch.tv/settings/stream"), GlyphIcon::Kind::gamepad},
    }};
    return guides;
}

std::optional<LivePlatformGuide> livePlatformGuideForUrl(const QString& serverUrl)
{
    const QString lower = serverUrl.toLower();
    for (const LivePlatformGuide& guide : LivePlatformGuide::all()) {
        // A plain substring test anywhere in the URL, host or path alike; the first hit in table
        // order is returned as a copy.
        if (lower.contains(guide.matchWord))
            return guide;
    }
    // No known service appears in the URL, and this includes an empty URL.
    return std::nullopt;
}

QString connectHelpFor(const AppLocalizations& localizations, const QString& matchWord)
{
    // Only the choice of language comes from localizations; the texts themselves are fixed here,
    // one pair per service.
    const bool thai = localizations.isThai();
    // An exact, case-sensitive comparison, so callers must pass the guide's matchWord as stored,
    // e.g. "youtube" and not "YouTube".
    if (matchWord == QLatin1String("youtube")) {
        return thai ? QStringLiteral("เปิด YouTube Studio → สร้าง → เริ่มสตรีมแบบสด → แท็บสตรีม แล้วคัดลอก Stream key มาใส่ช่องด้านบน "
                                     "ช่องต้องยืนยันตัวตนแล้ว และการไลฟ์ครั้งแรกอาจใช้เวลาเปิดใช้งานถึง 24 ชม. รูปแบบภาพ: แนวนอน 16:9")
                    : QStringLiteral("Open YouTube Studio → Create → Go Live → Stream tab, then copy the Stream key into the "
                                     "field above. Your channel must be verified, and the first-ever live can take up to 24h "
                                     "to activate. Shape: landscape 16:9.");
    }
    if (matchWord == QLatin1String("facebook")) {
        return thai ? QStringLiteral("เปิด Facebook Live Producer → เลือก 'ซอฟต์แวร์สตรีมมิ่ง' แล้วคัดลอก Stream key มาใส่ด้านบน "
                                     "บัญชีต้องมีอายุ 60 วันขึ้นไป และเพจ / โปรไฟล์มืออาชีพต้องมีผู้ติดตาม 100 คนขึ้นไป รูปแบบภาพ: แนวนอน 16:9")
                    : QStringLiteral("Open Facebook Live Producer → choose 'Streaming software', then copy the Stream key "
                                     "above. Your account must be 60+ days old, and Pages / professional profiles need 100+ "
                                     "followers. Shape: landscape 16:9.");
    }
    if (matchWord == QLatin1String("tiktok")) {
        return thai ? QStringLiteral("TikTok จะให้คีย์ RTMP เฉพาะบัญชีที่มีสิทธิ์ LIVE (ปกติราว 1,000 ผู้ติดตามและอายุ 18+) "
                                     "ใน TikTok LIVE Producer ให้คัดลอกทั้ง Server URL และ Stream key — ค่าทั้งสองเปลี่ยนทุกครั้งที่ไลฟ์และหมดอายุในราว 2 ชม. "
                                     "จึงต้องใส่ค่าใหม่ด้านบนทุกครั้ง รูปแบบภาพ: แนวตั้ง 9:16")
                    : QStringLiteral("TikTok only issues an RTMP key if you have LIVE access (commonly ~1,000 followers and "
                                     "18+). In TikTok LIVE Producer, copy BOTH the Server URL and the Stream key — they change "
                                     "every session and expire in ~2h, so replace the values above each time. Shape: portrait "
                                     "9:16.");
    }
    if (matchWord == QLatin1String("twitch")) {
        return thai ? QStringLiteral("เปิด Twitch → แดชบอร์ดผู้สร้าง → การตั้งค่า → สตรีม แล้วคัดลอก Primary Stream key "
                                     "ใช้เซิร์ฟเวอร์ ingest ที่ Twitch แนะนำสำหรับภูมิภาคของคุณเป็น Server URL รูปแบบภาพ: แนวนอน 16:9")
                    : QStringLiteral("Open Twitch → Creator Dashboard → Settings → Stream, then copy your Primary Stream key. "
                                     "Use the ingest server Twitch recommends for your region as the Server URL. Shape: "
                                     "landscape 16:9.");
    }
    // Unknown or empty words get an empty string.
    return {};
}

void copyDashboardLink(const LivePlatformGuide& guide, QWidget* from)
{
    // The link is only copied, not opened; the message below tells the user to paste it into a
    // browser.
    QGuiApplication::clipboard()->setText(guide.dashboardLink);
    // Owned by nobody: the guide's sheet may close while the message is still up.
    SnackMessenger::of(from)->showNow(SnackMessage::timed(
        nullptr, AppLocalizations::copy(QStringLiteral("Dashboard link copied — paste it in your browser to open."),
                                        QStringLiteral("คัดลอกลิงก์แดชบอร์ดแล้ว — วางในเบราว์เซอร์เพื่อเปิด"))));
}

}  // namespace vlm::app
