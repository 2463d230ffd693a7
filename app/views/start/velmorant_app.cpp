/*
 * Makes a splash the home of this page stack, either a new one or one already on show, and
 * replaces it with a role gate when the splash finishes.
 */
#include "velmorant_app.h"

#include "splash_screen.h"
#include "theme/app_theme.h"

namespace vlm::app {

VelmorantApp::VelmorantApp(ProviderContainer& providers, RoleGate::PageFactory mainPage, QWidget* parent,
                           QWidget* shownSplash)
    : PageStack(parent), _providers(providers), _mainPage(std::move(mainPage))
{
    setObjectName(QStringLiteral("velmorantApp"));
    AppTheme::apply();
    AppTheme::adoptWindow(window());
    auto* splash = qobject_cast<SplashScreen*>(shownSplash);
    if (splash == nullptr) {
        setHome(new SplashScreen([this]() { _showRoleGate(); }, this));
        return;
    }
    setHome(splash);
    splash->setOnFinished([this]() { _showRoleGate(); });
}

bool VelmorantApp::isSplashDone() const
{
    return _splashDone;
}

void VelmorantApp::_showRoleGate()
{
    // Guards so the gate is built only once, even if the finish callback runs again.
    if (_splashDone)
        return;
    _splashDone = true;
    setHome(new RoleGate(_providers, _mainPage, this));
}

}  // namespace vlm::app
