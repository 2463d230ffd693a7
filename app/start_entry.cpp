#include "module/module_context.h"
#include "platform/desktop/first_window_place.h"
#include "platform/desktop/saved_window_place.h"
#include "platform/json_file_preferences.h"
#include "views/start/splash_screen.h"

#include <QtGlobal>

// The start module puts the window where it was saved and the splash in it, before the
// application module and the engine are loaded; the application then takes the splash over.
extern "C" Q_DECL_EXPORT QWidget* velmorant_start_open(QWidget* window)
{
    if (!vlm::app::restoreSavedWindowPlace(window, vlm::app::JsonFilePreferences::peek()))
        vlm::app::FirstWindowPlace::place(window);
    return new vlm::app::SplashScreen({}, window);
}
