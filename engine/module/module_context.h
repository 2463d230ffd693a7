#pragma once

#include <string>
#include <vector>

class QWidget;

namespace vlm::engine {

class BinaryMessenger;

// The modules' files in the host's data folder.
inline constexpr const char* kStartModuleFile = "start.so";
inline constexpr const char* kStudioModuleFile = "studio.so";
inline constexpr const char* kApplicationModuleFile = "app.so";

// How the host's window stands when the application module is started in it.
struct WindowStart {
    // The splash the start module put on show, for the application to take over; null when
    // there is none.
    QWidget* shownSplash = nullptr;
    // The window system asked to close the window before the application was there to answer.
    bool hasPendingClose = false;
};

// What the host hands the application module when it starts it.
struct ModuleContext {
    BinaryMessenger* messenger = nullptr;
    std::vector<std::string> arguments;
    QWidget* parent = nullptr;
    WindowStart windowStart;
};

// The module exports this C function; it returns the root view, a child of `parent`,
// or null when the module cannot start.
using CreateRootView = QWidget* (*)(const ModuleContext* context);
inline constexpr const char* kCreateRootViewSymbol = "velmorant_module_create_root";

// The start module, small enough to load before the window's first frame, exports this: it
// places `window` and returns the splash it put in it.
using OpenStart = QWidget* (*)(QWidget* window);
inline constexpr const char* kOpenStartSymbol = "velmorant_start_open";

}  // namespace vlm::engine
