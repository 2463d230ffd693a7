#pragma once

#include "platform/preferences.h"
#include "viewmodels/camera/local_camera_vm_state.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vlm::app {

// The camera state's `local_camera.*` keys in the preferences store: the readers of each
// saved value and the table of what a save writes. A saved value that cannot be read in
// full keeps its readable parts, and its raw text is copied to "<key>.unreadable" before
// anything overwrites it.
class LocalCameraStore {
public:
    inline static const QString kNodeId = QStringLiteral("local_camera.node_id");
    inline static const QString kPairingCode = QStringLiteral("local_camera.pairing_code");
    inline static const QString kNodeName = QStringLiteral("local_camera.node_name");
    inline static const QString kNodeNameSet = QStringLiteral("local_camera.node_name_set");
    inline static const QString kRole = QStringLiteral("local_camera.role");
    inline static const QString kCameras = QStringLiteral("local_camera.cameras");
    inline static const QString kActiveCamera = QStringLiteral("local_camera.active_camera");
    inline static const QString kPairedControllerId = QStringLiteral("local_camera.paired_controller_id");
    inline static const QString kPairedControllerName = QStringLiteral("local_camera.paired_controller_name");
    inline static const QString kPairedControllerToken = QStringLiteral("local_camera.paired_controller_token");
    inline static const QString kRemoteNodes = QStringLiteral("local_camera.remote_nodes");
    inline static const QString kRemoteNodesSelected = QStringLiteral("local_camera.remote_nodes_selected");
    inline static const QString kQuickPresets = QStringLiteral("local_camera.quick_presets");
    inline static const QString kQuickPreset0Node = QStringLiteral("local_camera.quick_preset0_node");
    inline static const QString kQuickPreset0Camera = QStringLiteral("local_camera.quick_preset0_camera");
    inline static const QString kQuickPreset1Node = QStringLiteral("local_camera.quick_preset1_node");
    inline static const QString kQuickPreset1Camera = QStringLiteral("local_camera.quick_preset1_camera");
    inline static const QString kSavedPresets = QStringLiteral("local_camera.saved_presets");
    inline static const QString kActivePresetId = QStringLiteral("local_camera.active_preset_id");
    inline static const QString kProgramLayoutMode = QStringLiteral("local_camera.program_layout_mode");
    inline static const QString kProgramFx = QStringLiteral("local_camera.program_fx");
    inline static const QString kProgramLayoutSlots = QStringLiteral("local_camera.program_layout_slots");
    inline static const QString kUnreadableSuffix = QStringLiteral(".unreadable");
    static constexpr int kQuickPresetLimit = 6;

    // One write of a save: a string or bool value, or none to remove the key.
    struct Entry {
        QString key;
        std::optional<std::variant<QString, bool>> value;
        bool operator==(const Entry&) const = default;
    };

    explicit LocalCameraStore(Preferences& preferences);

    // Never empty: unreadable or missing cameras give one new default device camera.
    std::vector<LocalCameraSource> loadCameras(const std::function<LocalCameraSource()>& newDefaultCamera);
    // Each node comes back unpaired, not previewing and not live, last heard at loadedAtMs.
    RemoteNodeMap loadRemoteNodes(std::int64_t loadedAtMs);
    std::optional<std::string> loadSelectedRemoteNode(const RemoteNodeMap& nodes) const;
    std::vector<LocalCameraQuickPreset> loadQuickPresets();
    std::vector<CameraPreset> loadSavedPresets();
    ProgramLayoutSlot::Cells loadProgramLayoutSlots();
    ProgramFx loadProgramFx();

    // The writes of one save, in the order of the key table. Saved nodes carry savedAtWallMs.
    static std::vector<Entry> entries(const LocalCameraVmState& state, std::int64_t savedAtWallMs);
    // Writes the entries, leaving alone keys that already hold the value.
    void write(const std::vector<Entry>& entries);

private:
    void _setAside(const QString& key);

    Preferences& _preferences;
};

}  // namespace vlm::app
