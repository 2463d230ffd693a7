#include "module/module_context.h"
#include "views/app_root.h"

#include <QtGlobal>

// C-linkage export that builds the app root from *context, which must be non-null.
extern "C" Q_DECL_EXPORT QWidget* velmorant_module_create_root(const vlm::engine::ModuleContext* context)
{
    return new vlm::app::AppRoot(*context);
}
