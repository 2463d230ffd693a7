#pragma once

#include "support/xvfb_server.h"

#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace vlm::test {

// Waits for a condition that runs X clients (wmctrl, xdotool, xwininfo). The runs are spaced:
// back to back they start a process every few milliseconds, which on two cores takes much of
// the machine from the studio and the X server under test.
bool waitForTools(const std::function<bool()>& condition, int timeoutMs);

// What xwininfo says of a window.
struct WindowInfo {
    QRect client;
    bool isViewable = false;
};

// A desktop for the real studio: Xvfb of a chosen size with the openbox window manager,
// optionally the trayer system tray, a fresh home and the studio itself.
class DesktopRig {
public:
    DesktopRig(int width, int height);
    ~DesktopRig();

    // Empty when everything started, else what did not.
    QString start(bool withTray);
    bool startTray();
    void stopTray();

    void writePreferences(const QString& json);
    QString geometryRecord() const;
    QString preferencesPath() const;

    bool startStudio();
    // The studio's top-level window id, once it is mapped; empty after the timeout.
    QString waitForWindow(int timeoutMs = 20000);
    std::optional<WindowInfo> windowInfo(const QString& id) const;
    // The window manager's frame around the window (title bar and borders), once it set one.
    std::optional<QMargins> frameExtents(const QString& id) const;
    // Runs an X client on this display; its standard output.
    QString runTool(const QString& program, const QStringList& arguments) const;

    QProcess& studio() { return _studio; }
    const QProcessEnvironment& environment() const { return _environment; }

private:
    XvfbServer _xvfb;
    QTemporaryDir _home;
    QProcessEnvironment _environment;
    QProcess _windowManager;
    std::unique_ptr<QProcess> _tray;
    QProcess _studio;
};

}  // namespace vlm::test
