/*
 * Declares, as static functions grouped by the screen that uses them, every text the camera
 * manager shows. Each call builds a fresh QString in the locale active at that moment, so a view
 * that re-reads the texts follows a language switch. Texts that take a value keep that value
 * untranslated and fit it into the localized wording.
 */
#pragma once

#include <QString>

namespace vlm::app {

// The camera manager's, its dialogs' and its camera card's texts in the active language.
class LocalCameraTexts {
public:
    // The manager and its role card.
    static QString localCameras();
    static QString close();
    static QString lanCameraRole();
    static QString off();
    static QString main();
    static QString node();
    static QString deviceName();
    static QString nodeRoleText();
    static QString mainRoleText();
    static QString offRoleText();
    static QString connecting();
    // error is appended after the localized prefix as it is, without translation.
    static QString lanCameraError(const QString& error);
    // seconds is written as a whole number in either language's sentence.
    static QString reconnectingIn(qint64 seconds);
    static QString tryAgain();
    static QString mainConnectivityHint();
    static QString notPairedHint();
    static QString lanEvents();
    static QString noLanEvents();
    static QString removeCamera();
    static QString cancel();
    static QString deleteLabel();
    static QString unpair();
    // nodeName is placed between straight double quotes inside the localized question.
    static QString unpairQuestion(const QString& nodeName);
    static QString invalidCode();
    static QString pairRequestSent();
    static QString thisDevice();
    static QString cameras();

    // The add-by-code dialog.
    static QString enterCode();
    static QString connectCode();
    static QString connectCodeHint();
    static QString connect();

    // The camera dialog.
    static QString addCamera();
    static QString editCamera();
    static QString cameraName();
    static QString enterCameraName();
    static QString sourceType();
    static QString externalStream();
    static QString deviceCamera();
    static QString streamUrl();
    static QString streamUrlHint();
    static QString deviceId();
    static QString defaultCameraHint();
    static QString resolution();
    // Returns the same text in every language.
    static QString fps();
    static QString ok();

    // The camera card.
    static QString noCamerasConfigured();
    static QString addCameraSourceHint();
    static QString noStreamUrl();
    static QString active();
    static QString cameraActions();
    // "1080p · 30 FPS"
    static QString resolutionTag(const QString& resolution, int fps);
};

}  // namespace vlm::app
