#pragma once

#include <QString>

namespace vlm::app {

// The settings and support check screens' texts in the active language.
class SettingsTexts {
public:
    static QString settings();
    static QString systemStatus();
    static QString originalTheme();
    static QString enabled(bool on);
    static QString headphoneMonitor();
    // "<subject>: <value>", what a chip that shows only its value is called.
    static QString chipName(const QString& subject, const QString& value);
    static QString appearance();
    static QString keepsLightPalette();
    static QString broadcast();
    static QString autoReconnect();
    static QString autoReconnectHint();
    static QString debug();
    static QString supportCheck();
    static QString supportCheckHint();
    static QString checking();
    static QString blockedTitle(int count);
    static QString blockedBody();
    static QString limitedTitle(int count);
    static QString limitedBody();
    static QString readyTitle();
    static QString readyBody();
};

}  // namespace vlm::app
