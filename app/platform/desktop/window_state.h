#pragma once

namespace vlm::app {

// The main window as the window manager sees it; the ordinal is written into the geometry record.
enum class WindowState { normal = 0, closedToTray = 1 };

enum class WindowLifecycleEvent {
    WindowRestoredEvent,
    WindowMinimizedEvent,
    WindowClosedToTrayEvent,
    WindowExitRequestedEvent,
};

}  // namespace vlm::app
