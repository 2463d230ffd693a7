#pragma once

#include "models/camera/camera_enums.h"
#include "util/provider_container.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace vlm::app {

struct LocalCameraVmState;

// Decides, from the camera state, which page fills the window: an empty page while the
// saved state loads, the role choice until a role is chosen in this run, then the page of
// the chosen role. Only a change of the three values it reads rebuilds it.
class RoleGate : public QWidget {
    Q_OBJECT
public:
    enum class Page { empty, roleChoice, node, main };

    // The part of the camera state the gate looks at.
    struct View {
        LocalCameraRole role = LocalCameraRole::off;
        bool isLoaded = false;
        bool roleChosenThisLaunch = false;

        bool operator==(const View&) const = default;
        static View of(const LocalCameraVmState& state);
    };

    static constexpr QRgb kEmptyPageColor = 0xFFFAFBFF;

    using PageFactory = std::function<QWidget*(QWidget* parent)>;

    // `mainPage` makes the Main role's page.
    RoleGate(ProviderContainer& providers, PageFactory mainPage, QWidget* parent = nullptr);

    static Page decide(const View& view);
    Page page() const;
    QWidget* currentPage() const;
    // How many pages were made; only a change of page makes one.
    int buildCount() const;

private:
    void _update();
    QWidget* _make(Page page);

    ProviderContainer& _providers;
    PageFactory _mainPage;
    QVBoxLayout* _layout = nullptr;
    QWidget* _current = nullptr;
    View _view;
    Page _page = Page::empty;
    bool _hasBuilt = false;
    int _buildCount = 0;
};

}  // namespace vlm::app
