/*
 * Keeps one top-level window in step with the desktop: it restores the saved placement, saves the
 * geometry shortly after the user moves or resizes the window, and reports lifecycle events. Once
 * close-to-tray is enabled, a window-system close hides the window instead, and a repeating timer
 * brings it back if the tray disappears. An event filter installed on the window drives most of
 * this, and initialise must run before the other methods do anything. A file-level pointer records
 * the most recently constructed manager for instance().
 */
#include "desktop_window_manager.h"

#include "platform/desktop_platform.h"
#include "saved_window_place.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace vlm::app {

namespace {

DesktopWindowManager* liveWindowManager = nullptr;

}  // namespace

DesktopWindowManager::DesktopWindowManager(Preferences& preferences, TrayAvailability trayAvailable, QObject* parent)
    : QObject(parent), _preferences(preferences), _trayAvailable(std::move(trayAvailable))
{
    if (!_trayAvailable)
        _trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    // A single-shot timer that every move or resize restarts, so a drag saves once,
    // kPersistDelayMs after the last move.
    _persistTimer.setSingleShot(true);
    _persistTimer.setInterval(kPersistDelayMs);
    connect(&_persistTimer, &QTimer::timeout, this, &DesktopWindowManager::_persistGeometryNow);
    // Repeats; it runs only while the window is hidden in the tray.
    _trayWatch.setInterval(kTrayWatchMs);
    connect(&_trayWatch, &QTimer::timeout, this, &DesktopWindowManager::_checkTrayStillThere);
    liveWindowManager = this;
}

DesktopWindowManager::~DesktopWindowManager()
{
    if (liveWindowManager == this)
        liveWindowManager = nullptr;
}

DesktopWindowManager* DesktopWindowManager::instance()
{
    return liveWindowManager;
}

void DesktopWindowManager::initialise(QWidget* window)
{
    // Runs once; a second call, or a null window, is ignored.
    if (_ready || !window)
        return;
    _window = window;
    window->installEventFilter(this);
    // Placement is restored before the state is set and before the manager counts as ready.
    restoreSavedWindowPlace(window, _preferences);
    _state = WindowState::normal;
    _ready = true;
}

void DesktopWindowManager::enableCloseToTray()
{
    if (!_ready)
        return;
    // Only after initialise; before that the flag is never set.
    _closeToTray = true;
    // The hidden window must not count as the last one closing; quitting is ours from here.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void DesktopWindowManager::restore()
{
    if (!_ready || !_window)
        return;
    // A visible window no longer needs the tray watch.
    _trayWatch.stop();
    // A minimized window needs showNormal, because show alone would leave it minimized.
    if (_window->isMinimized())
        _window->showNormal();
    else
        _window->show();
    _window->raise();
    _window->activateWindow();
    _state = WindowState::normal;
    emit lifecycleEvent(WindowLifecycleEvent::WindowRestoredEvent);
}

void DesktopWindowManager::exitApp()
{
    // Emitted before the readiness check, so listeners hear the request even when there is no
    // window.
    emit lifecycleEvent(WindowLifecycleEvent::WindowExitRequestedEvent);
    if (!_ready || !_window)
        return;
    // Timers are stopped first, so a pending save or tray check cannot fire after this final save.
    _persistTimer.stop();
    _trayWatch.stop();
    _persistGeometryNow();
    // Cleared so the queued close goes through eventFilter as a real close.
    _closeToTray = false;
    // Closed from the event loop: the close tears down the view that owns this manager and
    // the tray entry that called here.
    QPointer<QWidget> window = _window;
    QMetaObject::invokeMethod(
        window,
        [window] {
            // The QPointer target makes the queued call dropped if the window is already gone.
            window->close();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

bool DesktopWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // Only the window system's close request goes to the tray, and only while a tray exists.
        if (event->spontaneous() && _isClosingToTray()) {
            event->ignore();
            _onWindowClose();
            return true;
        }
        // Once quit-on-last-close is off, a real close would leave the application running, so a
        // quit is queued.
        if (!QGuiApplication::quitOnLastWindowClosed())
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    case QEvent::Move:
    case QEvent::Resize:
        // Only user-driven moves and resizes of a visible window are saved, so restoring the saved
        // placement does not schedule a save.
        if (event->spontaneous() && _window->isVisible())
            _schedulePersist();
        return false;
    case QEvent::WindowStateChange:
        _onWindowStateChange(static_cast<QWindowStateChangeEvent*>(event)->oldState());
        return false;
    default:
        return false;
    }
}

// Makes the same choice as a spontaneous close event, for a close request that arrives by another
// route.
void DesktopWindowManager::answerWindowSystemClose()
{
    if (!_ready || !_window)
        return;
    if (_isClosingToTray()) {
        _onWindowClose();
        return;
    }
    _window->close();
}

bool DesktopWindowManager::_isClosingToTray() const
{
    return _closeToTray && _trayAvailable();
}

void DesktopWindowManager::_onWindowClose()
{
    // The state is set before the save, so the saved geometry is stored with the closed-to-tray
    // state.
    _state = WindowState::closedToTray;
    emit lifecycleEvent(WindowLifecycleEvent::WindowClosedToTrayEvent);
    _persistTimer.stop();
    _persistGeometryNow();
    _window->hide();
    _trayWatch.start();
}

void DesktopWindowManager::_onWindowStateChange(Qt::WindowStates oldStates)
{
    const bool minimized = _window->windowState().testFlag(Qt::WindowMinimized);
    // Reacts only to transitions into or out of minimized; other state changes emit nothing.
    if (minimized && !oldStates.testFlag(Qt::WindowMinimized)) {
        emit lifecycleEvent(WindowLifecycleEvent::WindowMinimizedEvent);
    } else if (!minimized && oldStates.testFlag(Qt::WindowMinimized)) {
        _state = WindowState::normal;
        emit lifecycleEvent(WindowLifecycleEvent::WindowRestoredEvent);
    }
}

void DesktopWindowManager::_schedulePersist()
{
    _persistTimer.start();
}

void DesktopWindowManager::_persistGeometryNow()
{
    if (!_window)
        return;
    // The client geometry both ways: the frame's would drift by the title bar at every run.
    const QRect bounds = _window->geometry();
    // The state is saved together with the bounds, so the next run knows how the window was left.
    DesktopPlatform::persistGeometry(_preferences, _state, bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

void DesktopWindowManager::_checkTrayStillThere()
{
    // Without a tray a hidden window has no way back.
    if (_state == WindowState::closedToTray && !_trayAvailable())
        restore();
}

}  // namespace vlm::app
