/*
 * Declares the static text getters of the camera output views. Each call asks AppLocalizations
 * again, so a view picks up a language change the next time it reads a text; nothing is cached
 * here.
 */
#pragma once

#include <QString>

namespace vlm::app {

// The texts of the Main controller card, its monitors and their stream viewports, in the
// active language.
class OutputTexts {
public:
    static QString mainController();
    static QString selectedOutput();
    static QString refresh();
    static QString cameras();
    static QString program();
    static QString preview();
    static QString live();
    static QString active();
    static QString selectPairedNode();
    // isOn is the present state; the text returned is the opposite action.
    static QString mic(bool isOn);
    static QString previewButton(bool isPreviewing);
    static QString cut();
    static QString liveButton(bool isLive);
    static QString transportNote();
    static QString deviceCamera();
    static QString noStreamUrl();
    static QString copyStreamUrl();
    static QString streamUrlCopied();
    static QString connecting();
    static QString unableToOpenStream();
    static QString invalidStreamUrl();
    static QString unsupportedPreview();
    static QString unsupportedProtocol();
    static QString openStreamExternally();
    static QString unableToRenderSnapshot();
};

}  // namespace vlm::app
