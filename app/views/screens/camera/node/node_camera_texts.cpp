/*
 * Supplies each user-facing string of the node camera screens in English and Thai, all through
 * AppLocalizations::copy and mostly by way of nodeCopy. Functions that take a value append it to
 * both forms or embed it in them, and cameraUnavailable also turns two known error codes into
 * sentences. Callers in these files include the camera switch buttons, the name dialog and
 * pairingStatus.
 */
#include "views/screens/camera/node/node_camera_texts.h"

#include "l10n/app_localizations.h"
#include "views/widgets/isolated_text.h"

namespace vlm::app::NodeCameraTexts {

namespace {

QString nodeCopy(const char* english, const char* thai)
{
    // Both literals are read as UTF-8, which the Thai text needs in order to arrive intact as a
    // QString.
    return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
}

}  // namespace

QString changeRole() { return nodeCopy("Change role", "เปลี่ยนบทบาท"); }
// LIVE and PREVIEW are the same in every language and skip AppLocalizations.
QString live() { return QStringLiteral("LIVE"); }
QString preview() { return QStringLiteral("PREVIEW"); }

// Linux has no per-application local-network permission; the firewall is what may ask.
QString noControllerHint(bool showsQr)
{
    // The QR form adds scanning to the advice; the other form points only to typing the code.
    if (showsQr) {
        return nodeCopy("No controller found yet — you can also pair from the Main device (scan this QR or type the "
                        "code). If the firewall asked about VELMORANT, allow it on private networks.",
                        "ยังไม่พบเครื่อง Main ครับ — จับคู่จากเครื่อง Main ได้เลย (สแกน QR นี้หรือพิมพ์โค้ด) "
                        "หรือถ้าไฟร์วอลล์เคยถามถึง VELMORANT ให้กดอนุญาตสำหรับ Private networks ครับ");
    }
    return nodeCopy("No controller found yet — you can also pair from the Main device (type the pairing code below). "
                    "If the firewall asked about VELMORANT, allow it on private networks.",
                    "ยังไม่พบเครื่อง Main ครับ — จับคู่จากเครื่อง Main ได้เลย (พิมพ์รหัส Pair ด้านล่าง) "
                    "หรือถ้าไฟร์วอลล์เคยถามถึง VELMORANT ให้กดอนุญาตสำหรับ Private networks ครับ");
}

QString openSettings() { return nodeCopy("Open Settings", "เปิด Settings"); }

QString mainFoundHint()
{
    return nodeCopy("Main device found — pair this camera from the Main device to go live.",
                "พบเครื่อง Main แล้วครับ — จับคู่กล้องนี้จากเครื่อง Main เพื่อออกอากาศได้เลย");
}

QString pairedWith(const QString& mainName)
{
    // Built directly rather than through nodeCopy because the name sits mid-sentence in the Thai
    // form, with a closing word after it; the name is inserted as is.
    return AppLocalizations::copy(QStringLiteral("Paired with ") + mainName,
                                  QStringLiteral("จับคู่กับ ") + mainName + QStringLiteral(" แล้ว"));
}

QString defaultMainName() { return nodeCopy("Main", "เครื่อง Main"); }
// turnCameraOff, turnCameraOn and flipCamera are the texts that makeCameraSwitch, showCameraSwitch
// and makeFlipButton put on their buttons.
QString turnCameraOff() { return nodeCopy("Turn camera off", "ปิดกล้อง"); }
QString turnCameraOn() { return nodeCopy("Turn camera on", "เปิดกล้อง"); }
QString flipCamera() { return nodeCopy("Flip camera", "สลับกล้องหน้า/หลัง"); }

QString cameraIsOff()
{
    // placeholderMessage shows this whenever the camera is off, ahead of any error.
    return nodeCopy("Camera is off — tap the camera button to turn it back on.",
                "กล้องปิดอยู่ — แตะปุ่มกล้องเพื่อเปิดอีกครั้ง");
}

QString startingCamera() { return nodeCopy("Starting camera…", "กำลังเปิดกล้อง…"); }

QString cameraUnavailable(const QString& error)
{
    // Known codes become a sentence and any other error text is shown verbatim: "camera-not-found"
    // gives "Camera unavailable: no camera was found on this device."
    QString words = error;
    if (error == QLatin1String("no-lan-address")) {
        words = nodeCopy("this device has no network address yet. Connect it to the same network as the Main device.",
                         "เครื่องนี้ยังไม่มีที่อยู่ในเครือข่าย ต่อเครื่องเข้าเครือข่ายเดียวกับเครื่อง Main ก่อนนะครับ");
    } else if (error == QLatin1String("camera-not-found")) {
        words = nodeCopy("no camera was found on this device.", "ไม่พบกล้องบนเครื่องนี้ครับ");
    }
    return nodeCopy("Camera unavailable: ", "ใช้กล้องไม่ได้: ") + words;
}

QString pairingCode() { return nodeCopy("Pairing code", "รหัส Pair"); }

QString scanOrReadOut()
{
    return nodeCopy("Let the Main device scan this — or read out the code below",
                "ให้เครื่อง Main สแกนอันนี้ — หรืออ่านโค้ดด้านล่างให้ฟัง");
}

QString connectCode() { return nodeCopy("Connect code", "โค้ดเชื่อมต่อ"); }

QString mainDidNotAnswer()
{
    // pairingStatus shows this while the transport runs and the join has timed out; it checks for
    // pairRequestTimedOut first.
    return nodeCopy("The Main device didn't answer — check that both devices are on the same Wi-Fi, then scan the QR "
                "again.",
                "เครื่อง Main ไม่ตอบ — ตรวจว่าทั้งสองเครื่องอยู่ Wi-Fi เดียวกัน แล้วสแกน QR ใหม่อีกครั้ง");
}

QString pairRequestTimedOut()
{
    return nodeCopy("The pair request timed out: the Main device didn't confirm it. Connect again from the Main.",
                    "คำขอจับคู่หมดเวลา: เครื่อง Main ไม่ได้ยืนยัน ให้เชื่อมต่อใหม่จากเครื่อง Main");
}
// waitingForMain, connecting and lanError are pairingStatus's other three texts; lanError appends
// the raw error after the prefix.
QString waitingForMain() { return nodeCopy("Waiting for the Main device to pair…", "รอเครื่อง Main จับคู่…"); }
QString connecting() { return nodeCopy("Connecting…", "กำลังเชื่อมต่อ…"); }
QString lanError(const QString& error) { return nodeCopy("LAN camera error: ", "กล้อง LAN มีปัญหา: ") + error; }
// Appends the address to a fixed prefix in both languages.
QString thisDevice(const QString& address) { return nodeCopy("This device: ", "เครื่องนี้: ") + address; }
QString regenerateCode() { return nodeCopy("Regenerate code", "สร้างรหัสใหม่"); }
QString pairRequest() { return nodeCopy("Pair request", "คำขอจับคู่"); }

QString wantsToUseThisCamera(const QString& mainName)
{
    // The Main's name passes through isolatedText before quoting, unlike in pairedWith, and the
    // quoted name starts both sentences.
    const QString quoted = QLatin1Char('"') + isolatedText(mainName) + QLatin1Char('"');
    return AppLocalizations::copy(quoted + QStringLiteral(" wants to use this camera."),
                                  quoted + QStringLiteral(" ต้องการใช้กล้องนี้"));
}

QString decline() { return nodeCopy("Decline", "ปฏิเสธ"); }
QString accept() { return nodeCopy("Accept", "อนุญาต"); }

QString leaveCameraMode()
{
    return nodeCopy("Leave camera mode? Pairing with the Main device will be cleared.",
                "ออกจากโหมดกล้องหรือไม่? การจับคู่กับเครื่อง Main จะถูกล้าง");
}

QString cancel() { return nodeCopy("Cancel", "ยกเลิก"); }
QString ok() { return nodeCopy("OK", "ตกลง"); }
// nameThisCamera titles the first-time name dialog and cameraName the later one; each comes with
// its own help text.
QString nameThisCamera() { return nodeCopy("Name this camera", "ตั้งชื่อกล้องนี้"); }
QString cameraName() { return nodeCopy("Camera name", "ชื่อกล้อง"); }

QString firstTimeNameHelp()
{
    return nodeCopy("Give it a name you'll recognise — it's how the director tells this camera apart from the others.",
                "ตั้งชื่อที่จำได้ — ผู้ควบคุม (Main) ใช้ชื่อนี้แยกกล้องตัวนี้ออกจากตัวอื่น");
}

QString nameHelp()
{
    return nodeCopy("This is the label the director sees for this camera.",
                "ชื่อนี้จะแสดงให้ผู้ควบคุม (Main) เห็นสำหรับกล้องตัวนี้");
}

// Placeholder for the empty name field; save labels the dialog's filled button.
QString nameHint() { return nodeCopy("e.g. Stage left, Host cam", "เช่น กล้องเวทีซ้าย, กล้องพิธีกร"); }
QString save() { return nodeCopy("Save", "บันทึก"); }

}  // namespace vlm::app::NodeCameraTexts
