/*
 * Supplies the visible strings for the Main controller card, its monitors, production buttons and
 * stream viewports. Each getter pairs an English and a Thai text and lets AppLocalizations::copy
 * choose between them; Program, Preview and Live are not paired and read the same in every
 * language. The bool getters return the label of the action a click would take, not the current
 * state.
 */
#include "views/screens/camera/output/output_texts.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

namespace {

// Both literals are UTF-8 source text, so they are decoded with fromUtf8; the Thai text needs this
// to come out intact.
QString outputText(const char* english, const char* thai)
{
    return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
}

}  // namespace

QString OutputTexts::mainController() { return outputText("Main controller", "เครื่อง Main"); }
QString OutputTexts::selectedOutput() { return outputText("Selected output", "สัญญาณที่เลือก"); }
QString OutputTexts::refresh() { return outputText("Refresh", "รีเฟรช"); }
QString OutputTexts::cameras() { return outputText("Cameras", "กล้อง"); }
// Returned as the same English word whatever language is active, unlike the paired getters.
QString OutputTexts::program() { return QStringLiteral("Program"); }
QString OutputTexts::preview() { return QStringLiteral("Preview"); }
QString OutputTexts::live() { return QStringLiteral("Live"); }
QString OutputTexts::active() { return outputText("Active", "ใช้งาน"); }

QString OutputTexts::selectPairedNode()
{
    return outputText("Select a paired camera node to control its active camera.",
                "เลือก Node ที่ pair แล้วเพื่อควบคุมกล้องที่ใช้งาน");
}

// The label is the next action: a running microphone gives mic(true), which reads Stop mic, and a
// stopped one reads Start mic.
QString OutputTexts::mic(bool isOn) { return isOn ? outputText("Stop mic", "ปิดไมค์") : outputText("Start mic", "เปิดไมค์"); }

// previewButton(true) reads Stop preview, previewButton(false) Start preview.
QString OutputTexts::previewButton(bool isPreviewing)
{
    return isPreviewing ? outputText("Stop preview", "หยุด Preview") : outputText("Start preview", "เริ่ม Preview");
}

QString OutputTexts::cut() { return outputText("Cut", "ตัด"); }

// liveButton(false) reads Go live while the program is off air, liveButton(true) Stop live.
QString OutputTexts::liveButton(bool isLive)
{
    return isLive ? outputText("Stop live", "หยุด Live") : outputText("Go live", "เริ่ม Live");
}

// Tells the user that commands travel over local Wi-Fi while video goes through each camera's own
// stream URL.
QString OutputTexts::transportNote()
{
    return outputText("Control is live over local Wi-Fi. Video transport uses each camera's stream URL for "
                "RTSP/SRT/WebRTC/OBS wiring.",
                "คำสั่งควบคุมทำงานผ่าน Wi-Fi local แล้ว ส่วนวิดีโอจะใช้ Stream URL ของแต่ละกล้องเพื่อไปต่อกับ "
                "RTSP/SRT/WebRTC/OBS");
}

QString OutputTexts::deviceCamera() { return outputText("Device camera", "กล้องของเครื่อง"); }
QString OutputTexts::noStreamUrl() { return outputText("No stream URL set on this camera yet.", "กล้องนี้ยังไม่มี Stream URL"); }
QString OutputTexts::copyStreamUrl() { return outputText("Copy stream URL", "คัดลอก Stream URL"); }
QString OutputTexts::streamUrlCopied() { return outputText("Stream URL copied", "คัดลอก Stream URL แล้ว"); }
// Ends in a single ellipsis character, not three full stops.
QString OutputTexts::connecting() { return outputText("Connecting…", "กำลังเชื่อมต่อ…"); }
QString OutputTexts::unableToOpenStream() { return outputText("Unable to open stream.", "ไม่สามารถเปิดสตรีมได้"); }
QString OutputTexts::invalidStreamUrl() { return outputText("Invalid stream URL.", "URL ของสตรีมไม่ถูกต้อง"); }

// Names the three protocols this player cannot preview; unsupportedProtocol below is the general
// text that points to an external player.
QString OutputTexts::unsupportedPreview()
{
    return outputText("RTSP/SRT/WebRTC stream preview is not supported in this player.",
                "ไม่รองรับการดูตัวอย่างสตรีมผ่าน RTSP/SRT/WebRTC ในตัวเล่นสตรีมนี้");
}

QString OutputTexts::unsupportedProtocol()
{
    return outputText("This protocol is not supported in the built-in viewer. Open it in an external player.",
                "โปรโตคอลนี้ยังไม่รองรับในตัวดูสตรีมในแอป กรุณาเปิดผ่านโปรแกรมภายนอก");
}

QString OutputTexts::openStreamExternally() { return outputText("Open stream externally", "เปิด Stream ด้วยแอปภายนอก"); }

QString OutputTexts::unableToRenderSnapshot()
{
    return outputText("Unable to render stream snapshot.", "ไม่สามารถแสดงภาพตัวอย่างสตรีมได้");
}

}  // namespace vlm::app
