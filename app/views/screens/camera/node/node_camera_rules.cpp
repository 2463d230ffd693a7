/*
 * Pure helpers that map node-camera state to names, colours, meter counts and status texts, with
 * no widget involved.
 */
#include "views/screens/camera/node/node_camera_rules.h"

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/camera/node/node_camera_texts.h"

#include <algorithm>
#include <cmath>

namespace vlm::app::NodeCameraRules {

bool isGenericNodeName(const QString& name)
{
    // Compared after trimming and lower-casing, so " Studio Node " counts as generic.
    const QString plain = name.trimmed().toLower();
    return plain.isEmpty() || plain == QLatin1String("ios camera") || plain == QLatin1String("android camera")
        || plain == QLatin1String("studio node");
}

int litMeterSegments(double level)
{
    // NaN, infinities and values below 0.04 give 0; otherwise 0.04 gives ceil(0.2) = 1, 0.5 gives
    // 3, and 1.7 clamps to 1 for 5.
    if (!std::isfinite(level) || level < 0.04)
        return 0;
    const double clamped = std::clamp(level, 0.0, 1.0);
    return std::clamp(static_cast<int>(std::ceil(clamped * kMeterSegments)), 0, kMeterSegments);
}

std::optional<QColor> stateColor(bool isLive, bool isPreview)
{
    if (isLive)
        return QColor::fromRgba(kLiveColor);
    if (isPreview)
        return QColor::fromRgba(kPreviewColor);
    return std::nullopt;
}

StatusLine pairingStatus(const LocalCameraVmState& state)
{
    StatusLine line;
    // The warning flag is set apart from the text: running with a leftover lastError still shows
    // the waiting text, but as a warning.
    line.isWarning = state.lastError.has_value() || state.joinTimedOut || state.pairingTimedOut;
    // While running, a pairing timeout comes before a join timeout; lastError picks the text only
    // while the transport is down.
    if (state.isTransportRunning && state.pairingTimedOut)
        line.text = NodeCameraTexts::pairRequestTimedOut();
    else if (state.isTransportRunning)
        line.text = state.joinTimedOut ? NodeCameraTexts::mainDidNotAnswer() : NodeCameraTexts::waitingForMain();
    else if (state.lastError)
        line.text = NodeCameraTexts::lanError(QString::fromStdString(*state.lastError));
    else
        line.text = NodeCameraTexts::connecting();
    return line;
}

QString placeholderMessage(bool isCameraOff, const std::optional<QString>& publisherError)
{
    if (isCameraOff)
        return NodeCameraTexts::cameraIsOff();
    if (!publisherError)
        return NodeCameraTexts::startingCamera();
    return NodeCameraTexts::cameraUnavailable(*publisherError);
}

QString shownName(const std::string& name)
{
    // Cuts at 64 UTF-16 code units of the QString.
    return QString::fromStdString(name).left(kShownNameLimit);
}

}  // namespace vlm::app::NodeCameraRules
