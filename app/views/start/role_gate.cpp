/*
 * Picks which page fills the window from the local camera view model and builds it as the gate's
 * only child. Each change notification re-reads three values of the state into a View; decide maps
 * that View to a Page; and _make builds a widget only when the Page differs from the last one. The
 * gate keeps the last View and Page, so state changes that leave the page as it is cost no
 * rebuild.
 */
#include "role_gate.h"

#include "role_select_screen.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/camera/node_camera_screen.h"

#include <QVBoxLayout>

namespace vlm::app {

RoleGate::View RoleGate::View::of(const LocalCameraVmState& state)
{
    // The state counts as loaded once it has a local node id; until then the gate stays on its
    // empty page.
    return {state.role, !state.localNodeId.empty(), state.roleChosenThisLaunch};
}

RoleGate::RoleGate(ProviderContainer& providers, PageFactory mainPage, QWidget* parent)
    : QWidget(parent), _providers(providers), _mainPage(std::move(mainPage))
{
    setObjectName(QStringLiteral("roleGate"));
    // Until a page is laid out over it, the gate looks like its empty page.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(kEmptyPageColor));
    setPalette(background);
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    // The first read makes the camera view model, and with it the broadcast view model.
    auto& camera = _providers.read<LocalCameraViewModel>();
    connect(&camera, &StateNotifierBase::changed, this, &RoleGate::_update);
    // connect only catches later changes, so one call by hand builds the first page; _hasBuilt is
    // still false here, so a page is always made.
    _update();
}

// Loading is checked first, then whether a role was chosen this run. For example, {node, loaded,
// not chosen} gives roleChoice, and {off, loaded, chosen} falls through the switch to roleChoice.
RoleGate::Page RoleGate::decide(const View& view)
{
    if (!view.isLoaded)
        return Page::empty;
    if (!view.roleChosenThisLaunch)
        return Page::roleChoice;
    switch (view.role) {
    case LocalCameraRole::node:
        return Page::node;
    case LocalCameraRole::main:
        return Page::main;
    case LocalCameraRole::off:
        break;
    }
    return Page::roleChoice;
}

RoleGate::Page RoleGate::page() const
{
    return _page;
}

QWidget* RoleGate::currentPage() const
{
    return _current;
}

int RoleGate::buildCount() const
{
    return _buildCount;
}

void RoleGate::_update()
{
    const View view = View::of(_providers.read<LocalCameraViewModel>().state());
    // The comparison is skipped before the first build: the default _view would equal a
    // not-yet-loaded state, and no page would ever be made.
    if (_hasBuilt && view == _view)
        return;
    const Page page = decide(view);
    // For example, {off, loaded, not chosen} becoming {node, loaded, not chosen} still decides
    // roleChoice. The new View is stored, but the widget is kept.
    const bool samePage = _hasBuilt && page == _page;
    _hasBuilt = true;
    _view = view;
    // The same page keeps its widget, as a rebuild of the same view would.
    if (samePage)
        return;
    _page = page;
    QWidget* next = _make(_page);
    ++_buildCount;
    _layout->addWidget(next);
    if (_current != nullptr) {
        _layout->removeWidget(_current);
        _current->hide();
        // deleteLater destroys the old page from the event loop, so a call still running inside
        // it, such as a card click that changed the role, can return first.
        _current->deleteLater();
    }
    _current = next;
}

QWidget* RoleGate::_make(Page page)
{
    switch (page) {
    case Page::roleChoice:
        return new RoleSelectScreen(_providers, this);
    case Page::node:
        return new NodeCameraScreen(_providers, this);
    case Page::main:
        return _mainPage(this);
    case Page::empty:
        break;
    }
    // Page::empty uses the gate's own background colour, so going from the bare gate to this page
    // shows no change.
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("roleGateEmptyPage"));
    empty->setAutoFillBackground(true);
    QPalette background = empty->palette();
    background.setColor(QPalette::Window, QColor::fromRgba(kEmptyPageColor));
    empty->setPalette(background);
    return empty;
}

}  // namespace vlm::app
