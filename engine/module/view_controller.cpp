/*
 * Loads the application module as a shared library from the data folder and resolves its entry
 * point. It calls that entry point with a context holding the application's side of a new
 * messenger pair, then keeps the library, the pair and the returned root view for the controller's
 * lifetime.
 */
#include "view_controller.h"

#include "module_context.h"

namespace vlm::engine {

QString EngineSettings::modulePath() const
{
    // Only the folder varies: "data" gives "data/app.so".
    return dataFolder + QLatin1Char('/') + QLatin1String(kApplicationModuleFile);
}

std::unique_ptr<ViewController> ViewController::create(const EngineSettings& settings,
                                                       QWidget* parent,
                                                       QString* error,
                                                       const WindowStart& windowStart)
{
    std::unique_ptr<ViewController> controller(new ViewController);
    const auto path = settings.modulePath();
    controller->_module = std::make_unique<QLibrary>(path);
    // error must point at a writable string; each failure path writes a reason there and returns
    // null.
    if (!controller->_module->load()) {
        *error = QStringLiteral("cannot load the application module %1: %2")
                     .arg(path, controller->_module->errorString());
        return nullptr;
    }
    auto createRootView =
        reinterpret_cast<CreateRootView>(controller->_module->resolve(kCreateRootViewSymbol));
    if (!createRootView) {
        *error = QStringLiteral("the application module %1 has no entry point %2")
                     .arg(path, QString::fromLatin1(kCreateRootViewSymbol));
        return nullptr;
    }
    // The pair exists before the module runs, so the view it builds can use the application side
    // at once.
    controller->_messengers = std::make_unique<MessengerPair>();
    // context is a local, so the pointer passed to the module is valid only during the
    // createRootView call.
    const ModuleContext context{&controller->_messengers->app(), settings.arguments, parent, windowStart};
    controller->_view = createRootView(&context);
    if (!controller->_view) {
        *error = QStringLiteral("the application module %1 did not start").arg(path);
        return nullptr;
    }
    return controller;
}

// QPointer owns nothing, so the view is deleted by hand; if the view is already gone, data() is
// null and the delete does nothing. The members then go in reverse order of declaration, the
// library before the messenger pair.
ViewController::~ViewController()
{
    // The view goes first: the application's objects may still use the channels while
    // they shut down. The module stays mapped for the life of the process.
    delete _view.data();
}

}  // namespace vlm::engine
