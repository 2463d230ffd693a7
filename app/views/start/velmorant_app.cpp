#include "velmorant_app.h"

#include "splash_screen.h"
#include "theme/app_theme.h"

namespace vlm::app {

VelmorantApp::VelmorantApp(ProviderContainer& providers, RoleGate::PageFactory mainPage, QWidget* parent)
    : PageStack(parent), _providers(providers), _mainPage(std::move(mainPage))
{
    setObjectName(QStringLiteral("velmorantApp"));
    AppTheme::apply();
    AppTheme::adoptWindow(window());
    setHome(new SplashScreen([this]() { _showRoleGate(); }, this));
}

bool VelmorantApp::isSplashDone() const
{
    return _splashDone;
}

void VelmorantApp::_showRoleGate()
{
    if (_splashDone)
        return;
    _splashDone = true;
    setHome(new RoleGate(_providers, _mainPage, this));
}

}  // namespace vlm::app
