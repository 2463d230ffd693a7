#pragma once

#include "models/camera/camera_enums.h"
#include "platform/preferences.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <QString>


namespace vlm::app {

// This device's role in the camera network, as far as the start of the studio needs it.
struct LocalCameraVmState {
    LocalCameraRole role = LocalCameraRole::off;
    // Empty until the saved state has been loaded.
    QString localNodeId;
    // False at every start; set by the first setRole of the run.
    bool roleChosenThisLaunch = false;

    bool operator==(const LocalCameraVmState&) const = default;
};

// The camera view model's role and node id: reads the saved node id and role when made,
// and keeps the role the user chooses. It opens no LAN socket.
class LocalCameraViewModel : public StateNotifier<LocalCameraVmState> {
    Q_OBJECT
public:
    inline static const QString kNodeIdKey = QStringLiteral("local_camera.node_id");
    inline static const QString kRoleKey = QStringLiteral("local_camera.role");

    explicit LocalCameraViewModel(Preferences& preferences, QObject* parent = nullptr);

    // Registers the view model; making it makes the broadcast view model first.
    static void provide(ProviderContainer& providers);

    void setRole(LocalCameraRole role);

private:
    void _load();

    Preferences& _preferences;
};

}  // namespace vlm::app
