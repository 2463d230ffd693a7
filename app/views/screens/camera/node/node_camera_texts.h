#pragma once

#include <QString>

namespace vlm::app {

// The node camera screen's and its dialogs' words, English or Thai by the active locale.
namespace NodeCameraTexts {

QString changeRole();
QString live();
QString preview();
// Speaks of the QR only when the card shows one.
QString noControllerHint(bool showsQr);
QString openSettings();
QString mainFoundHint();
QString pairedWith(const QString& mainName);
QString defaultMainName();
QString turnCameraOff();
QString turnCameraOn();
QString flipCamera();
QString cameraIsOff();
QString startingCamera();
// The publisher's error in words: its codes are said as sentences, other texts kept as they are.
QString cameraUnavailable(const QString& error);
QString pairingCode();
QString scanOrReadOut();
QString connectCode();
QString mainDidNotAnswer();
QString waitingForMain();
QString pairRequestTimedOut();
QString connecting();
QString lanError(const QString& error);
QString thisDevice(const QString& address);
QString regenerateCode();
QString pairRequest();
QString wantsToUseThisCamera(const QString& mainName);
QString decline();
QString accept();
QString leaveCameraMode();
QString cancel();
QString ok();
QString nameThisCamera();
QString cameraName();
QString firstTimeNameHelp();
QString nameHelp();
QString nameHint();
QString save();

}  // namespace NodeCameraTexts

}  // namespace vlm::app
