#pragma once

#include "role_gate.h"
#include "util/provider_container.h"
#include "views/widgets/page_stack.h"

namespace vlm::app {

// The top of the studio's views: the splash once per run, then the role gate as the home
// page, with pages pushed over it.
class VelmorantApp : public PageStack {
    Q_OBJECT
public:
    // `shownSplash`, when given, is a splash screen already on show, which this takes over.
    VelmorantApp(ProviderContainer& providers, RoleGate::PageFactory mainPage, QWidget* parent = nullptr,
                 QWidget* shownSplash = nullptr);

    bool isSplashDone() const;

private:
    void _showRoleGate();

    ProviderContainer& _providers;
    RoleGate::PageFactory _mainPage;
    bool _splashDone = false;
};

}  // namespace vlm::app
