#pragma once

#include "module/module_context.h"

#include <QString>

#include <string>
#include <vector>

class QObject;
class QWidget;

namespace vlm {

// What the executable hands the studio module once its window shows the splash.
struct StudioStart {
    QWidget* window = nullptr;
    engine::WindowStart windowStart;
    // The modules' folder, "data" beside the executable.
    QString dataFolder;
    std::vector<std::string> arguments;
};

// The studio module exports this C function: it loads the application module into the window,
// which takes the splash over, and starts the channel hosts. It returns the object that owns
// them (deleting it ends the channel hosts, then the view), or null and why.
using OpenStudio = QObject* (*)(const StudioStart* start, QString* error);
inline constexpr const char* kOpenStudioSymbol = "velmorant_studio_open";

}  // namespace vlm
