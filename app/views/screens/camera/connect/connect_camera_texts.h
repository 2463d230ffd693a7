#pragma once

#include <QString>

namespace vlm::app {

// The connect-camera sheet's words, English or Thai by the active locale.
namespace ConnectCameraTexts {

QString title();
QString scanThis();
QString orPickACamera();
QString searching();
QString noneFound();
QString sameWifi();
QString searchAgain();
QString connect();
QString lan();
QString orByCode();
QString codeHint();
QString invalidCode();
QString pairRequestSent();
QString pairRequestSentApprove();

}  // namespace ConnectCameraTexts

}  // namespace vlm::app
