#pragma once

#include "module/module_context.h"

#include <QWidget>

namespace vlm::app {

// The application's root view inside the host window.
class AppRoot : public QWidget {
    Q_OBJECT
public:
    explicit AppRoot(const engine::ModuleContext& context);
};

}  // namespace vlm::app
