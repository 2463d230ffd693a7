#include "local_camera_view_model.h"

#include "viewmodels/broadcast_view_model.h"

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
    // Read at once, so that the empty page of the gate lasts no longer than one frame.
    _load();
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
    setState(next);
    _preferences.setString(kNodeIdKey, nodeId);
    _preferences.setString(kRoleKey, roleName(role));
}

void LocalCameraViewModel::setRole(LocalCameraRole role)
{
    LocalCameraVmState next = state();
    next.role = role;
    next.roleChosenThisLaunch = true;
    setState(next);
    _preferences.setString(kRoleKey, roleName(role));
}

}  // namespace vlm::app
