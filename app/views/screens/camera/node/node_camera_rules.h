#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vlm::app {

struct LocalCameraVmState;

// The node screen's decisions that depend only on the state: kept apart so they can be read
// and checked without a window.
namespace NodeCameraRules {

constexpr QRgb kLiveColor = 0xFFFF4757;
constexpr QRgb kPreviewColor = 0xFF6C5CE7;
constexpr QRgb kWarningColor = 0xFFFF6B6B;
constexpr QRgb kQuietColor = 0xFFB8BCD0;
constexpr int kMeterSegments = 5;
// Names that arrive from the network are cut here before they are shown.
constexpr int kShownNameLimit = 64;

// Empty after trimming, or one of the names a device gets before anyone chose one.
bool isGenericNodeName(const QString& name);
// How many of the five bars a microphone level (0..1) lights: below 0.04 none, else the
// level times five rounded up.
int litMeterSegments(double level);
// Red while live, purple while previewing, none otherwise.
std::optional<QColor> stateColor(bool isLive, bool isPreview);

struct StatusLine {
    QString text;
    bool isWarning = false;
};
// The pairing card's line about the LAN: waiting, timed out, connecting or the error.
StatusLine pairingStatus(const LocalCameraVmState& state);
// What the viewfinder says while no picture shows.
QString placeholderMessage(bool isCameraOff, const std::optional<QString>& publisherError);
// A name from the network as plain text of at most 64 characters.
QString shownName(const std::string& name);

}  // namespace NodeCameraRules

}  // namespace vlm::app
