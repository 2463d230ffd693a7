#pragma once

#include <string>
#include <vector>

class QWidget;

namespace vlm::engine {

class BinaryMessenger;

// What the host hands the application module when it starts it.
struct ModuleContext {
    BinaryMessenger* messenger = nullptr;
    std::vector<std::string> arguments;
    QWidget* parent = nullptr;
};

// The module exports this C function; it returns the root view, a child of `parent`,
// or null when the module cannot start.
using CreateRootView = QWidget* (*)(const ModuleContext* context);
inline constexpr const char* kCreateRootViewSymbol = "velmorant_module_create_root";

}  // namespace vlm::engine
