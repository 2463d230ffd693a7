#include "module_preloader.h"

#include <dlfcn.h>

namespace vlm {

ModulePreloader::ModulePreloader(std::vector<std::string> paths, std::function<void()> onDone)
    : _thread([paths = std::move(paths), onDone = std::move(onDone)] {
          // Every symbol is bound here, so the UI thread's own load has nothing left to do.
          for (const std::string& path : paths)
              dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
          onDone();
      })
{
}

ModulePreloader::~ModulePreloader()
{
    _thread.join();
}

}  // namespace vlm
