#include "local_camera_view_model.h"

#include "viewmodels/broadcast_view_model.h"

#include <QTimer>
#include <QUuid>

namespace vlm::app {

namespace {

QString roleName(LocalCameraRole role)
{
    const std::string_view name = valueName(role);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

LocalCameraViewModel::LocalCameraViewModel(Preferences& preferences, QObject* parent)
    : StateNotifier<LocalCameraVmState>(LocalCameraVmState{}, parent), _preferences(preferences)
{
    // The saved state arrives after the first frame, as a real load would.
    QTimer::singleShot(0, this, &LocalCameraViewModel::_load);
}

void LocalCameraViewModel::provide(ProviderContainer& providers)
{
    providers.provide<LocalCameraViewModel>([](ProviderContainer& container) {
        container.read<BroadcastViewModel>();
        return std::make_unique<LocalCameraViewModel>(container.read<Preferences>());
    });
}

void LocalCameraViewModel::_load()
{
    QString nodeId = _preferences.getString(kNodeIdKey, QString());
    if (nodeId.isEmpty())
        nodeId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto role = enumFromName<LocalCameraRole>(_preferences.getString(kRoleKey, QString()).toStdString())
                          .value_or(LocalCameraRole::off);
    LocalCameraVmState next = state();
    next.localNodeId = nodeId;
    next.role = role;
    _loaded = true;
    setState(next);
    _preferences.setString(kNodeIdKey, nodeId);
    _preferences.setString(kRoleKey, roleName(role));
    auto queued = std::move(_afterLoadQueue);
    _afterLoadQueue.clear();
    for (auto& action : queued)
        action();
}

void LocalCameraViewModel::setRole(LocalCameraRole role)
{
    if (!_loaded) {
        _afterLoadQueue.push_back([this, role]() { setRole(role); });
        return;
    }
    LocalCameraVmState next = state();
    next.role = role;
    next.roleChosenThisLaunch = true;
    setState(next);
    _preferences.setString(kRoleKey, roleName(role));
}

}  // namespace vlm::app
