#pragma once

#include "window_state.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace vlm::app {

class Preferences;

// The main window's desktop behaviour: restores its saved place before the first show,
// saves it after moves and resizes, hides it to the tray on the close button, and carries
// out the tray's show and quit requests. Runs on the UI thread.
class DesktopWindowManager : public QObject {
    Q_OBJECT
public:
    using TrayAvailability = std::function<bool()>;
    static constexpr int kPersistDelayMs = 300;
    // While hidden to the tray, how often it checks that the tray is still there.
    static constexpr int kTrayWatchMs = 1000;

    explicit DesktopWindowManager(Preferences& preferences, TrayAvailability trayAvailable = {},
                                  QObject* parent = nullptr);
    ~DesktopWindowManager() override;

    // The one the desktop start-up made, or null.
    static DesktopWindowManager* instance();

    // Restores the saved geometry onto `window`, clamped onto the screens there are now.
    void initialise(QWidget* window);
    void enableCloseToTray();
    void restore();
    // Writes the geometry, then closes the window without prevention and quits (exit code 0).
    void exitApp();
    // Answers a close request of the window system that came before the manager was there, as
    // its close button is answered: to the tray while one exists, else the window closes.
    void answerWindowSystemClose();

    WindowState state() const { return _state; }
    bool isReady() const { return _ready; }
    bool isCloseToTray() const { return _closeToTray; }

signals:
    void lifecycleEvent(vlm::app::WindowLifecycleEvent event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _isClosingToTray() const;
    void _onWindowClose();
    void _onWindowStateChange(Qt::WindowStates oldStates);
    void _schedulePersist();
    void _persistGeometryNow();
    void _checkTrayStillThere();

    Preferences& _preferences;
    TrayAvailability _trayAvailable;
    QPointer<QWidget> _window;
    WindowState _state = WindowState::normal;
    bool _ready = false;
    bool _closeToTray = false;
    QTimer _persistTimer;
    QTimer _trayWatch;
};

}  // namespace vlm::app
