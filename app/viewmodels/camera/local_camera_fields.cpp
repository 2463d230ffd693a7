/*
 * Records which members of LocalCameraVmState differ between two states, as a set that callers can
 * test, combine and list by name. A table pairs each member's name with a comparator built from a
 * pointer to that member. between() runs each comparator to fill a bitset, and names() walks the
 * same table to turn set bits back into names. A LocalCameraField value is used directly as both
 * the bit index and the table index, so the table must stay in the enum's order.
 */
#include "viewmodels/camera/local_camera_fields.h"

#include <array>

namespace vlm::app {

namespace {

// Each pointer to a member produces its own plain function, so every table entry can hold an
// ordinary function pointer with no captured state. Only operator== is used, so a member's type
// needs equality but not inequality.
template <auto member>
bool differs(const LocalCameraVmState& before, const LocalCameraVmState& after)
{
    return !(before.*member == after.*member);
}

struct FieldEntry {
    std::string_view name;
    bool (*differs)(const LocalCameraVmState&, const LocalCameraVmState&);
};

// In the order of LocalCameraField; the names are the members' own.
constexpr std::array<FieldEntry, kLocalCameraFieldCount> kFields{{
    {"role", &differs<&LocalCameraVmState::role>},
    {"localNodeId", &differs<&LocalCameraVmState::localNodeId>},
    {"localNodeName", &differs<&LocalCameraVmState::localNodeName>},
    {"nodeNameConfigured", &differs<&LocalCameraVmState::nodeNameConfigured>},
    {"pairingCode", &differs<&LocalCameraVmState::pairingCode>},
    {"localCameras", &differs<&LocalCameraVmState::localCameras>},
    {"localActiveCameraId", &differs<&LocalCameraVmState::localActiveCameraId>},
    {"pairedControllerId", &differs<&LocalCameraVmState::pairedControllerId>},
    {"pairedControllerName", &differs<&LocalCameraVmState::pairedControllerName>},
    {"pairedControllerToken", &differs<&LocalCameraVmState::pairedControllerToken>},
    {"localPreviewEnabled", &differs<&LocalCameraVmState::localPreviewEnabled>},
    {"localLiveEnabled", &differs<&LocalCameraVmState::localLiveEnabled>},
    {"localCameraOff", &differs<&LocalCameraVmState::localCameraOff>},
    {"localMicEnabled", &differs<&LocalCameraVmState::localMicEnabled>},
    {"remoteNodes", &differs<&LocalCameraVmState::remoteNodes>},
    {"selectedNodeId", &differs<&LocalCameraVmState::selectedNodeId>},
    {"programNodeId", &differs<&LocalCameraVmState::programNodeId>},
    {"programCameraId", &differs<&LocalCameraVmState::programCameraId>},
    {"isTransportRunning", &differs<&LocalCameraVmState::isTransportRunning>},
    {"lastError", &differs<&LocalCameraVmState::lastError>},
    {"logs", &differs<&LocalCameraVmState::logs>},
    {"pendingPairingNodeIds", &differs<&LocalCameraVmState::pendingPairingNodeIds>},
    {"quickPresets", &differs<&LocalCameraVmState::quickPresets>},
    {"activePresetId", &differs<&LocalCameraVmState::activePresetId>},
    {"savedPresets", &differs<&LocalCameraVmState::savedPresets>},
    {"programLayoutMode", &differs<&LocalCameraVmState::programLayoutMode>},
    {"programLayoutSlots", &differs<&LocalCameraVmState::programLayoutSlots>},
    {"programFx", &differs<&LocalCameraVmState::programFx>},
    {"nowMs", &differs<&LocalCameraVmState::nowMs>},
    {"transportReconnectInMs", &differs<&LocalCameraVmState::transportReconnectInMs>},
    {"localAddress", &differs<&LocalCameraVmState::localAddress>},
    {"incomingPairRequest", &differs<&LocalCameraVmState::incomingPairRequest>},
    {"joinToken", &differs<&LocalCameraVmState::joinToken>},
    {"connectivityHintVisible", &differs<&LocalCameraVmState::connectivityHintVisible>},
    {"controllerSeenUnpaired", &differs<&LocalCameraVmState::controllerSeenUnpaired>},
    {"roleChosenThisLaunch", &differs<&LocalCameraVmState::roleChosenThisLaunch>},
    {"nodeCameraOff", &differs<&LocalCameraVmState::nodeCameraOff>},
    {"joinTimedOut", &differs<&LocalCameraVmState::joinTimedOut>},
    {"pairingTimedOut", &differs<&LocalCameraVmState::pairingTimedOut>},
    {"localNetworkDenied", &differs<&LocalCameraVmState::localNetworkDenied>},
}};

}  // namespace

// Listing a field twice is harmless because setting a bit again leaves it set. An empty list gives
// the empty set.
LocalCameraFieldSet::LocalCameraFieldSet(std::initializer_list<LocalCameraField> fields)
{
    for (const LocalCameraField field : fields)
        _bits.set(static_cast<std::size_t>(field));
}

LocalCameraFieldSet LocalCameraFieldSet::between(const LocalCameraVmState& before, const LocalCameraVmState& after)
{
    LocalCameraFieldSet changed;
    // Each table entry sets its bit to that member's comparison, so the result holds exactly the
    // members that differ, and two equal states give the empty set. Bit i means LocalCameraField i
    // only because the table keeps the enum's order.
    for (std::size_t index = 0; index < kFields.size(); ++index)
        changed._bits.set(index, kFields[index].differs(before, after));
    return changed;
}

std::vector<std::string_view> LocalCameraFieldSet::names() const
{
    std::vector<std::string_view> named;
    // Names come out in table order, not in the order the fields were added. For example, a set
    // built from {logs, role} yields role and then logs.
    for (std::size_t index = 0; index < kFields.size(); ++index) {
        if (_bits.test(index))
            named.push_back(kFields[index].name);
    }
    return named;
}

}  // namespace vlm::app
