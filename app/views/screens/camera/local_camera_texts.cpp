/*
 * Supplies every camera-manager text in English and Thai. Nearly every text passes both literals
 * to cameraCopy, and AppLocalizations::copy picks one by the active locale. Texts with a value in
 * them join translated pieces with the untranslated value. Only reconnectingIn skips cameraCopy to
 * fill in its number, and fps and resolutionTag return fixed text for every language.
 */
#include "local_camera_texts.h"

#include "l10n/app_localizations.h"
#include "views/widgets/isolated_text.h"

namespace vlm::app {
namespace {

// The literals are UTF-8 source bytes; fromUtf8 is needed so the Thai characters survive the
// conversion to QString.
QString cameraCopy(const char* english, const char* thai)
{
    return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
}

}  // namespace

QString LocalCameraTexts::localCameras() { return cameraCopy("Local Cameras", "กล้องใน LAN"); }
QString LocalCameraTexts::close() { return cameraCopy("Close", "ปิด"); }
QString LocalCameraTexts::lanCameraRole() { return cameraCopy("LAN camera role", "บทบาทของเครื่อง"); }
QString LocalCameraTexts::off() { return cameraCopy("Off", "ปิด"); }
// Main and Node read the same in both languages but still go through cameraCopy, so every role
// label takes the same path.
QString LocalCameraTexts::main() { return cameraCopy("Main", "Main"); }
QString LocalCameraTexts::node() { return cameraCopy("Node", "Node"); }
QString LocalCameraTexts::deviceName() { return cameraCopy("Device name", "ชื่อเครื่อง"); }

QString LocalCameraTexts::nodeRoleText()
{
    return cameraCopy("This device advertises its camera list and waits for a Main controller to pair.",
                "เครื่องนี้จะประกาศรายการกล้องและรอให้ Main เข้ามา pair");
}

QString LocalCameraTexts::mainRoleText()
{
    return cameraCopy("This device discovers camera nodes on the same Wi-Fi and sends control commands.",
                "เครื่องนี้จะค้นหา Node ใน Wi-Fi เดียวกันและส่งคำสั่งควบคุมกล้อง");
}

QString LocalCameraTexts::offRoleText()
{
    return cameraCopy("Choose Main on the controller device, or Node on a device that has a camera connected.",
                "เลือก Main บนเครื่องควบคุม หรือเลือก Node บนเครื่องที่ต่อกล้องอยู่");
}

QString LocalCameraTexts::connecting() { return cameraCopy("Connecting…", "กำลังเชื่อมต่อ…"); }

QString LocalCameraTexts::lanCameraError(const QString& error)
{
    // Only the prefix is translated; the error text is appended unchanged. For example, "timeout"
    // gives "LAN camera error: timeout".
    return cameraCopy("LAN camera error: ", "กล้อง LAN มีปัญหา: ") + error;
}

QString LocalCameraTexts::reconnectingIn(qint64 seconds)
{
    // The language is chosen first and the number filled in after, so one arg call serves both
    // templates: 5 gives "Reconnecting in 5s".
    return AppLocalizations::copy(QStringLiteral("Reconnecting in %1s"), QString::fromUtf8("กำลังเชื่อมต่อใหม่อีก %1 วินาที"))
        .arg(seconds);
}

QString LocalCameraTexts::tryAgain() { return cameraCopy("Try again", "ลองอีกครั้ง"); }

// A desktop has no Windows Firewall: the hint names the firewall in general.
QString LocalCameraTexts::mainConnectivityHint()
{
    return cameraCopy("No cameras found on this network. If the firewall asked about VELMORANT, allow it on private "
                "networks — and check both devices share the same Wi-Fi.",
                "ไม่พบกล้องในเครือข่ายนี้ครับ ถ้าไฟร์วอลล์เคยถามถึง VELMORANT ให้กดอนุญาตสำหรับ Private networks "
                "และเช็คว่าอยู่ Wi-Fi วงเดียวกันครับ");
}

QString LocalCameraTexts::notPairedHint()
{
    return cameraCopy("Not paired yet. Check both devices are on the same Wi-Fi.",
                "ยังไม่ได้จับคู่ครับ เช็คว่าทั้งสองเครื่องอยู่ Wi-Fi วงเดียวกันครับ");
}

QString LocalCameraTexts::lanEvents() { return cameraCopy("LAN events", "เหตุการณ์ LAN"); }
QString LocalCameraTexts::noLanEvents() { return cameraCopy("No LAN events yet.", "ยังไม่มีเหตุการณ์ LAN"); }
QString LocalCameraTexts::removeCamera() { return cameraCopy("Remove camera", "ลบกล้อง"); }
QString LocalCameraTexts::cancel() { return cameraCopy("Cancel", "ยกเลิก"); }
QString LocalCameraTexts::deleteLabel() { return cameraCopy("Delete", "ลบ"); }
QString LocalCameraTexts::unpair() { return cameraCopy("Unpair", "ยกเลิกการจับคู่"); }

QString LocalCameraTexts::unpairQuestion(const QString& nodeName)
{
    // The question is built from two translated halves around the quoted name, and the name passes
    // through isolatedText first. "Cam A" gives: Unpair "Cam A" from this main controller?
    return cameraCopy("Unpair ", "ยกเลิกการจับคู่ ") + QLatin1Char('"') + isolatedText(nodeName) + QLatin1Char('"') +
           cameraCopy(" from this main controller?", " จากตัวควบคุมตัวนี้?");
}

QString LocalCameraTexts::invalidCode() { return cameraCopy("That code or QR isn't valid.", "โค้ดหรือ QR ไม่ถูกต้อง"); }
QString LocalCameraTexts::pairRequestSent() { return cameraCopy("Pair request sent", "ส่งคำขอ Pair แล้ว"); }
QString LocalCameraTexts::thisDevice() { return cameraCopy("This device", "เครื่องนี้"); }
QString LocalCameraTexts::cameras() { return cameraCopy("Cameras", "กล้อง"); }

QString LocalCameraTexts::enterCode() { return cameraCopy("Enter code", "ใส่โค้ด"); }
QString LocalCameraTexts::connectCode() { return cameraCopy("Connect code", "โค้ดเชื่อมต่อ"); }

QString LocalCameraTexts::connectCodeHint()
{
    return cameraCopy("Paste the code or QR text shown on the camera", "วางโค้ดหรือข้อความ QR ที่แสดงบนกล้อง");
}

QString LocalCameraTexts::connect() { return cameraCopy("Connect", "เชื่อมต่อ"); }

QString LocalCameraTexts::addCamera() { return cameraCopy("Add camera", "เพิ่มกล้อง"); }
QString LocalCameraTexts::editCamera() { return cameraCopy("Edit camera", "แก้ไขกล้อง"); }
QString LocalCameraTexts::cameraName() { return cameraCopy("Camera name", "ชื่อกล้อง"); }
// This is the error CameraSourceDialog shows when "OK" meets a blank or whitespace-only name.
QString LocalCameraTexts::enterCameraName() { return cameraCopy("Enter a camera name", "กรุณาใส่ชื่อกล้อง"); }
QString LocalCameraTexts::sourceType() { return cameraCopy("Source type", "ชนิดแหล่งภาพ"); }
QString LocalCameraTexts::externalStream() { return cameraCopy("External stream", "สตรีมภายนอก"); }
QString LocalCameraTexts::deviceCamera() { return cameraCopy("Device camera", "กล้องของเครื่อง"); }
QString LocalCameraTexts::streamUrl() { return cameraCopy("Stream URL", "Stream URL"); }

QString LocalCameraTexts::streamUrlHint()
{
    // Used as the stream field's placeholder, so it only lists address forms and is never a value.
    return cameraCopy("rtsp://, srt://, webrtc://, or OBS source URL", "rtsp://, srt://, webrtc:// หรือ URL source ของ OBS");
}

QString LocalCameraTexts::deviceId() { return cameraCopy("Device ID", "Device ID"); }
// Placeholder of the device id field, where an empty field is a valid answer.
QString LocalCameraTexts::defaultCameraHint() { return cameraCopy("Leave blank for the default camera", "เว้นว่างเพื่อใช้กล้องหลัก"); }
QString LocalCameraTexts::resolution() { return cameraCopy("Resolution", "ความละเอียด"); }
// FPS is the same in every language, so it skips the locale lookup.
QString LocalCameraTexts::fps() { return QStringLiteral("FPS"); }
QString LocalCameraTexts::ok() { return cameraCopy("OK", "ตกลง"); }

QString LocalCameraTexts::noCamerasConfigured() { return cameraCopy("No cameras configured", "ยังไม่ได้ตั้งค่ากล้อง"); }

QString LocalCameraTexts::addCameraSourceHint()
{
    return cameraCopy("Add a camera source URL so the Main controller can select it.",
                "เพิ่ม URL ของกล้องเพื่อให้เครื่อง Main เลือกใช้งานได้");
}

QString LocalCameraTexts::noStreamUrl() { return cameraCopy("No stream URL set on this camera yet.", "กล้องนี้ยังไม่มี Stream URL"); }
QString LocalCameraTexts::active() { return cameraCopy("Active", "ใช้งาน"); }
QString LocalCameraTexts::cameraActions() { return cameraCopy("Camera actions", "ตัวเลือกกล้อง"); }

QString LocalCameraTexts::resolutionTag(const QString& resolution, int fps)
{
    // Not translated: "720p" and 60 give "720p · 60 FPS". fps is written as a plain decimal
    // number.
    return resolution + QStringLiteral(" · ") + QString::number(fps) + QStringLiteral(" FPS");
}

}  // namespace vlm::app
