#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vlm {

// Maps the studio's big modules and every library they need on a thread of its own, so that
// the UI thread, which loads them next, finds them ready and keeps the splash moving
// meanwhile. A module that cannot be mapped is left to the UI thread's load, which says why.
// The modules stay mapped for the life of the process.
class ModulePreloader {
public:
    // `onDone` runs on the preloading thread once every path was tried.
    ModulePreloader(std::vector<std::string> paths, std::function<void()> onDone);
    ~ModulePreloader();
    ModulePreloader(const ModulePreloader&) = delete;
    ModulePreloader& operator=(const ModulePreloader&) = delete;

private:
    std::thread _thread;
};

}  // namespace vlm
