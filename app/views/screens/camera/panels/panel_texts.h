#pragma once

#include <QString>

namespace vlm::app {

// The texts of the Main and Node panels and their node cards, in the active language.
class PanelTexts {
public:
    static QString thisDevice();
    static QString addCamera();
    // "No nodes", "1 node", "<n> nodes"; Thai "ยังไม่พบ Node", "พบ <n> Node".
    static QString nodeCount(int count);
    // "No paired nodes", "1 paired node", "<n> paired nodes"; Thai zero and other forms.
    static QString pairedCount(int count);
    // The two counts joined by "  ·  ".
    static QString summary(int nodes, int paired);
    static QString separator();
    static QString clear();
    static QString filterHint();
    static QString noNodesTitle();
    static QString noNodesMessage();
    // "Last seen <s>s ago".
    static QString lastSeen(long long seconds);
    // This device's second line: "1 camera", "<n> cameras"; Thai "กล้อง <n> ตัว".
    static QString localCameraCount(int count);
    static QString program();
    static QString stale();
    static QString needsPairing();
    static QString pairRequestSent();
    static QString preview();
    static QString mic(bool isOn);
    static QString addCameraUrl();
    static QString unpair();
    static QString pair();
    static QString pairTooltip();
    static QString micButton(bool isOn);
    static QString previewButton(bool isPreviewing);
    static QString liveButton(bool isLive);
    static QString cut();
    static QString active();
    static QString live();
    static QString online();
    static QString noCamerasConfigured();
    static QString cameras();
    static QString cameraNode();
    static QString paired();
    static QString pairingCode();
    static QString regenerateCode();
    static QString mainName(const QString& name);
    static QString noMainConnected();
    static QString forgetMain();
};

}  // namespace vlm::app
