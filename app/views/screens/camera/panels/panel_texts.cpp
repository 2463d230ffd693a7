/*
 * Supplies the panel strings as static functions. Each one builds an English and a Thai form and
 * lets AppLocalizations::copy return one of them. English counts choose between a zero sentence, a
 * singular and a plural, while Thai uses one numbered form. A few labels such as "Program",
 * "Preview", "Pair" and "Live" come back untranslated. The switch labels are taken from
 * OutputTexts, so panel buttons and output cards read the same.
 */
#include "views/screens/camera/panels/panel_texts.h"

#include "l10n/app_localizations.h"
#include "views/screens/camera/output/output_texts.h"

namespace vlm::app {

namespace {

// Both literals are decoded as UTF-8, which the Thai text and the ellipsis in filterHint need.
QString panelText(const char* english, const char* thai)
{
    return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
}

}  // namespace

QString PanelTexts::thisDevice() { return panelText("This device", "เครื่องนี้"); }
QString PanelTexts::addCamera() { return panelText("Add camera", "เพิ่มกล้อง"); }

// count 0 gives "No nodes", 1 gives "1 node" and 3 gives "3 nodes". Any count other than 0 or 1
// takes the plural branch, so -2 gives "-2 nodes".
QString PanelTexts::nodeCount(int count)
{
    const QString number = QString::number(count);
    if (count == 0)
        return panelText("No nodes", "ยังไม่พบ Node");
    return AppLocalizations::copy(count == 1 ? QStringLiteral("1 node") : number + QStringLiteral(" nodes"),
                                  QStringLiteral("พบ ") + number + QStringLiteral(" Node"));
}

// Makes the same three-way choice as nodeCount: 0 returns a dedicated sentence rather than a
// numbered one.
QString PanelTexts::pairedCount(int count)
{
    const QString number = QString::number(count);
    if (count == 0)
        return panelText("No paired nodes", "ยังไม่มี Node ที่ pair แล้ว");
    return AppLocalizations::copy(count == 1 ? QStringLiteral("1 paired node") : number + QStringLiteral(" paired nodes"),
                                  QStringLiteral("pair แล้ว ") + number + QStringLiteral(" Node"));
}

// summary(3, 1) yields "3 nodes  ·  1 paired node", with each half localised separately.
QString PanelTexts::summary(int nodes, int paired) { return nodeCount(nodes) + separator() + pairedCount(paired); }
// The separator is two spaces on each side of a middle dot. Node cards use it too, between the
// endpoint and the last-seen text.
QString PanelTexts::separator() { return QStringLiteral("  ·  "); }
QString PanelTexts::clear() { return panelText("Clear", "ล้าง"); }
QString PanelTexts::filterHint() { return panelText("Filter nodes by name or camera…", "ค้นหาโหนดด้วยชื่อหรือกล้อง…"); }
QString PanelTexts::noNodesTitle() { return panelText("No camera nodes found", "ยังไม่พบเครื่อง Node"); }

QString PanelTexts::noNodesMessage()
{
    return panelText("Open VELMORANT on another device, set it to Node, and keep both devices on the same Wi-Fi.",
                     "เปิด VELMORANT บนอีกเครื่อง เลือกโหมด Node และให้อยู่ Wi-Fi เดียวกัน");
}

// There is no singular form or rounding here, because the caller passes whole seconds; 1 gives
// "Last seen 1s ago".
QString PanelTexts::lastSeen(long long seconds)
{
    const QString number = QString::number(seconds);
    return AppLocalizations::copy(QStringLiteral("Last seen ") + number + QStringLiteral("s ago"),
                                  QStringLiteral("เห็นล่าสุด ") + number + QStringLiteral(" วินาทีก่อน"));
}

// Unlike nodeCount there is no zero case, so 0 gives "0 cameras".
QString PanelTexts::localCameraCount(int count)
{
    const QString number = QString::number(count);
    return AppLocalizations::copy(count == 1 ? QStringLiteral("1 camera") : number + QStringLiteral(" cameras"),
                                  QStringLiteral("กล้อง ") + number + QStringLiteral(" ตัว"));
}

// Returned untranslated in both languages, as are preview(), pair() and live().
QString PanelTexts::program() { return QStringLiteral("Program"); }
QString PanelTexts::stale() { return panelText("Stale", "สัญญาณช้า"); }
QString PanelTexts::needsPairing() { return panelText("Needs pairing", "ต้อง Pair ก่อน"); }
QString PanelTexts::pairRequestSent() { return panelText("Pair request sent", "ส่งคำขอ Pair แล้ว"); }
QString PanelTexts::preview() { return QStringLiteral("Preview"); }
QString PanelTexts::mic(bool isOn) { return isOn ? panelText("Mic on", "ไมค์เปิด") : panelText("Mic off", "ไมค์ปิด"); }

QString PanelTexts::addCameraUrl()
{
    return panelText("Add a camera source URL so the Main controller can select it.",
                     "เพิ่ม URL ของกล้องเพื่อให้เครื่อง Main เลือกใช้งานได้");
}

QString PanelTexts::unpair() { return panelText("Unpair", "ยกเลิกการจับคู่"); }
QString PanelTexts::pair() { return QStringLiteral("Pair"); }
QString PanelTexts::pairTooltip() { return panelText("Sends a pairing request the camera must approve", "ส่งคำขอจับคู่ ให้กล้องกดยืนยัน"); }
// These delegate to OutputTexts, so the node card switches share their wording with the output
// cards.
QString PanelTexts::micButton(bool isOn) { return OutputTexts::mic(isOn); }
QString PanelTexts::previewButton(bool isPreviewing) { return OutputTexts::previewButton(isPreviewing); }
QString PanelTexts::liveButton(bool isLive) { return OutputTexts::liveButton(isLive); }
QString PanelTexts::cut() { return OutputTexts::cut(); }
QString PanelTexts::active() { return OutputTexts::active(); }
QString PanelTexts::live() { return QStringLiteral("Live"); }
QString PanelTexts::online() { return panelText("Online", "ออนไลน์"); }
QString PanelTexts::noCamerasConfigured() { return panelText("No cameras configured", "ยังไม่ได้ตั้งค่ากล้อง"); }
QString PanelTexts::cameras() { return panelText("Cameras", "กล้อง"); }
QString PanelTexts::cameraNode() { return panelText("Camera node", "เครื่อง Node"); }
QString PanelTexts::paired() { return panelText("Paired", "Pair แล้ว"); }
QString PanelTexts::pairingCode() { return panelText("Pairing code", "รหัส Pair"); }
QString PanelTexts::regenerateCode() { return panelText("Regenerate code", "สร้างรหัสใหม่"); }
// Only the name is joined on; the "Main: " prefix is not translated.
QString PanelTexts::mainName(const QString& name) { return QStringLiteral("Main: ") + name; }
QString PanelTexts::noMainConnected() { return panelText("No Main connected", "ยังไม่มี Main เชื่อมต่อ"); }
QString PanelTexts::forgetMain() { return panelText("Forget Main", "ลืม Main นี้"); }

}  // namespace vlm::app
