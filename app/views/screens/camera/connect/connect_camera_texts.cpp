/*
 * Supplies each text of the connect-camera sheet. Each function passes an English and a Thai text
 * through sheetCopy to AppLocalizations::copy, which yields the string returned. lan() is a fixed
 * string with no second-language form.
 */
#include "views/screens/camera/connect/connect_camera_texts.h"

#include "l10n/app_localizations.h"

namespace vlm::app::ConnectCameraTexts {

namespace {

QString sheetCopy(const char* english, const char* thai)
{
    // fromUtf8 reads both literals as UTF-8, which the Thai text needs.
    return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
}

}  // namespace

QString title() { return sheetCopy("Connect a camera", "เชื่อมต่อกล้อง"); }
QString scanThis() { return sheetCopy("Open the camera app on the phone → scan this", "เปิดแอปบนมือถือ(โหมดกล้อง) → สแกน QR นี้"); }
QString orPickACamera() { return sheetCopy("or pick a camera", "หรือเลือกกล้อง"); }
QString searching() { return sheetCopy("Searching for cameras on this Wi-Fi…", "กำลังค้นหากล้องใน Wi-Fi เดียวกัน…"); }
QString noneFound() { return sheetCopy("No cameras found on this Wi-Fi", "ไม่พบกล้องบน Wi-Fi นี้"); }

QString sameWifi()
{
    return sheetCopy("Make sure both devices are on the same Wi-Fi, or connect by code below.",
                     "ตรวจว่าทั้งสองเครื่องอยู่ Wi-Fi เดียวกัน หรือเชื่อมด้วยรหัสด้านล่าง");
}

QString searchAgain() { return sheetCopy("Search again", "ค้นหาอีกครั้ง"); }
QString connect() { return sheetCopy("Connect", "เชื่อมต่อ"); }
// The same in every language, so it bypasses sheetCopy.
QString lan() { return QStringLiteral("LAN"); }
QString orByCode() { return sheetCopy("or by code", "หรือใส่โค้ด"); }
QString codeHint() { return sheetCopy("Paste the code or QR text shown on the camera", "วางโค้ดหรือข้อความ QR ที่แสดงบนกล้อง"); }
QString invalidCode() { return sheetCopy("That code or QR isn't valid.", "โค้ดหรือ QR ไม่ถูกต้อง"); }
QString pairRequestSent() { return sheetCopy("Pair request sent", "ส่งคำขอ Pair แล้ว"); }

QString pairRequestSentApprove()
{
    return sheetCopy("Pair request sent — approve it on the camera if asked.",
                     "ส่งคำขอจับคู่แล้ว — ถ้ากล้องถามให้กดยืนยันที่เครื่องกล้อง");
}

}  // namespace vlm::app::ConnectCameraTexts
