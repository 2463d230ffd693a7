/*
 * Keeps the camera view model's state in preferences: plain values as strings or bools, and lists
 * as compact JSON text. Each loader keeps every element it can read. When the stored text is not a
 * whole valid list, it copies the raw text to the key with kUnreadableSuffix before the next save
 * overwrites it. entries turns a state into key and value pairs, where nullopt means the key is
 * removed, and write applies only the values that differ. Remote nodes are kept only with a pair
 * token and always come back unpaired and off.
 */
#include "viewmodels/camera/local_camera_store.h"

#include "models/camera/camera_text.h"

#include <algorithm>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// Parsing never throws: bad text gives a discarded value whose is_array() is false, which the
// loaders treat as broken.
Json parsed(const QString& text)
{
    return Json::parse(text.toStdString(), nullptr, false);
}

// Compact output; invalid UTF-8 is replaced instead of throwing, so a save cannot fail on a bad
// name.
QString dumped(const Json& json)
{
    return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A missing key, null or text that is blank after trimming gives nullopt. Any other type sets
// *isWrongType. The flag is only ever set, so two calls can share one flag.
std::optional<std::string> nonBlankTrimmed(const Json& object, const char* key, bool* isWrongType)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string()) {
        *isWrongType = true;
        return std::nullopt;
    }
    const std::string text = trimmed(found->get_ref<const std::string&>());
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

}  // namespace

LocalCameraStore::LocalCameraStore(Preferences& preferences) : _preferences(preferences) {}

// Copies the raw text aside without changing the original key.
void LocalCameraStore::_setAside(const QString& key)
{
    _preferences.setString(key + kUnreadableSuffix, _preferences.getString(key));
}

// Broken elements mark the list as not whole, but readable ones are still kept; elements with an
// empty id are dropped without marking it. An empty result becomes one default camera. If no kept
// camera can produce video, a default is appended, so the list always has a usable camera.
std::vector<LocalCameraSource> LocalCameraStore::loadCameras(const std::function<LocalCameraSource()>& newDefaultCamera)
{
    std::vector<LocalCameraSource> cameras;
    if (_preferences.contains(kCameras)) {
        const Json list = parsed(_preferences.getString(kCameras));
        bool isWhole = list.is_array();
        if (isWhole) {
            for (const Json& element : list) {
                auto camera = LocalCameraSource::fromJson(element);
                if (!camera)
                    isWhole = false;
                else if (!camera->id.empty())
                    cameras.push_back(std::move(*camera));
            }
        }
        if (!isWhole)
            _setAside(kCameras);
    }
    if (cameras.empty())
        return {newDefaultCamera()};
    const bool canAnyProduceVideo =
        std::any_of(cameras.begin(), cameras.end(), [](const auto& camera) { return camera.canProduceVideo(); });
    if (!canAnyProduceVideo)
        cameras.push_back(newDefaultCamera());
    return cameras;
}

// Non-object elements are skipped without counting as broken, while one fromJson rejects does
// count. Kept nodes are reset to unpaired with preview and live off, and last seen at the load
// time.
RemoteNodeMap LocalCameraStore::loadRemoteNodes(std::int64_t loadedAtMs)
{
    RemoteNodeMap nodes;
    const QString text = _preferences.getString(kRemoteNodes);
    if (text.isEmpty())
        return nodes;
    const Json list = parsed(text);
    bool isWhole = list.is_array();
    if (isWhole) {
        for (const Json& element : list) {
            if (!element.is_object())
                continue;
            auto node = LocalCameraNode::fromJson(element, loadedAtMs);
            if (!node) {
                isWhole = false;
                continue;
            }
            // An unpaired node saved by an earlier version comes back with its next hello, if ever.
            if (node->id.empty() || !node->hasPairToken())
                continue;
            node->isPaired = false;
            node->previewEnabled = false;
            node->liveEnabled = false;
            node->lastSeenMs = loadedAtMs;
            nodes.upsert(*node);
        }
    }
    if (!isWhole)
        _setAside(kRemoteNodes);
    return nodes;
}

std::optional<std::string> LocalCameraStore::loadSelectedRemoteNode(const RemoteNodeMap& nodes) const
{
    if (!_preferences.contains(kRemoteNodesSelected))
        return std::nullopt;
    const std::string id = _preferences.getString(kRemoteNodesSelected).toStdString();
    // A stored selection survives only if its node was loaded above.
    return nodes.contains(id) ? std::optional<std::string>(id) : std::nullopt;
}

std::vector<LocalCameraQuickPreset> LocalCameraStore::loadQuickPresets()
{
    std::vector<LocalCameraQuickPreset> slotList;
    const QString text = _preferences.getString(kQuickPresets);
    if (!isBlank(text.toStdString())) {
        const Json list = parsed(text);
        bool isWhole = list.is_array();
        if (isWhole) {
            for (const Json& element : list) {
                if (!element.is_object())
                    continue;
                // Reading stops at kQuickPresetLimit slots; later elements are ignored and not
                // judged broken.
                if (static_cast<int>(slotList.size()) == kQuickPresetLimit)
                    break;
                bool isWrongType = false;
                auto nodeId = nonBlankTrimmed(element, "nodeId", &isWrongType);
                auto cameraId = nonBlankTrimmed(element, "cameraId", &isWrongType);
                // An element whose nodeId or cameraId is not a string marks the list broken and is
                // skipped, so the indices stay consecutive.
                if (isWrongType) {
                    isWhole = false;
                    continue;
                }
                slotList.push_back({static_cast<int>(slotList.size()), std::move(nodeId), std::move(cameraId)});
            }
        }
        if (!isWhole)
            _setAside(kQuickPresets);
    }
    if (!slotList.empty())
        return slotList;
    const auto legacy = [this](const QString& key) -> std::optional<std::string> {
        const QString value = _preferences.getString(key);
        return isBlank(value.toStdString()) ? std::nullopt : std::optional<std::string>(value.toStdString());
    };
    // With no slots read, the two legacy key pairs always give exactly slots 0 and 1, and blank
    // values leave them empty.
    return {{0, legacy(kQuickPreset0Node), legacy(kQuickPreset0Camera)},
            {1, legacy(kQuickPreset1Node), legacy(kQuickPreset1Camera)}};
}

std::vector<CameraPreset> LocalCameraStore::loadSavedPresets()
{
    std::vector<CameraPreset> presets;
    const QString text = _preferences.getString(kSavedPresets);
    if (isBlank(text.toStdString()))
        return presets;
    const Json list = parsed(text);
    bool isWhole = list.is_array();
    if (isWhole) {
        for (const Json& element : list) {
            auto preset = CameraPreset::fromJson(element);
            if (!preset)
                isWhole = false;
            else if (!preset->id.empty())
                presets.push_back(std::move(*preset));
        }
    }
    if (!isWhole)
        _setAside(kSavedPresets);
    return presets;
}

// Validates only the first kCellCount elements and only to decide whether to set the text aside;
// the cells are read by readSavedCells from the raw text either way.
ProgramLayoutSlot::Cells LocalCameraStore::loadProgramLayoutSlots()
{
    const QString text = _preferences.getString(kProgramLayoutSlots);
    if (isBlank(text.toStdString()))
        return {};
    const Json list = parsed(text);
    bool isWhole = list.is_array();
    for (std::size_t i = 0; isWhole && i < list.size() && i < ProgramLayoutSlot::kCellCount; ++i) {
        if (!list[i].is_null() && !ProgramLayoutSlot::fromJson(list[i]))
            isWhole = false;
    }
    if (!isWhole)
        _setAside(kProgramLayoutSlots);
    return ProgramLayoutSlot::readSavedCells(text.toStdString());
}

ProgramFx LocalCameraStore::loadProgramFx()
{
    const QString text = _preferences.getString(kProgramFx);
    if (isBlank(text.toStdString()))
        return {};
    // Any parse or validation failure sets the text aside and falls back to default fx.
    if (auto fx = ProgramFx::fromJson(parsed(text)))
        return *fx;
    _setAside(kProgramFx);
    return {};
}

std::vector<LocalCameraStore::Entry> LocalCameraStore::entries(const LocalCameraVmState& state,
                                                               std::int64_t savedAtWallMs)
{
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    std::vector<Entry> entries;
    entries.push_back({kNodeId, text(state.localNodeId)});
    entries.push_back({kPairingCode, text(state.pairingCode)});
    entries.push_back({kNodeName, text(state.localNodeName)});
    entries.push_back({kNodeNameSet, state.nodeNameConfigured});
    entries.push_back({kRole, text(std::string(valueName(state.role)))});

    Json cameras = Json::array();
    for (const LocalCameraSource& camera : state.localCameras)
        cameras.push_back(camera.toJson());
    entries.push_back({kCameras, dumped(cameras)});
    entries.push_back({kActiveCamera, state.localActiveCameraId
                                          ? std::optional<std::variant<QString, bool>>(text(*state.localActiveCameraId))
                                          : std::nullopt});

    // Controller pairing is saved only in node role with both id and token present; otherwise the
    // three keys are removed.
    const bool hasPairing = state.role == LocalCameraRole::node && state.pairedControllerId
        && state.pairedControllerToken;
    if (hasPairing) {
        entries.push_back({kPairedControllerId, text(*state.pairedControllerId)});
        entries.push_back({kPairedControllerName, text(state.pairedControllerName.value_or(std::string()))});
        entries.push_back({kPairedControllerToken, text(*state.pairedControllerToken)});
    } else {
        entries.push_back({kPairedControllerId, std::nullopt});
        entries.push_back({kPairedControllerName, std::nullopt});
        entries.push_back({kPairedControllerToken, std::nullopt});
    }

    // A node this Main holds no token for is found again by its next hello: saving it would let
    // any neighbour fill the preferences file.
    const auto isSaved = [](const LocalCameraNode& node) { return node.hasPairToken(); };
    if (std::none_of(state.remoteNodes.begin(), state.remoteNodes.end(), isSaved)) {
        entries.push_back({kRemoteNodes, std::nullopt});
    } else {
        Json nodes = Json::array();
        // Each node is taken by value, so resetting pairing, preview, live and last seen touches
        // only the saved copy.
        for (LocalCameraNode node : state.remoteNodes) {
            if (!isSaved(node))
                continue;
            node.isPaired = false;
            node.previewEnabled = false;
            node.liveEnabled = false;
            node.lastSeenMs = savedAtWallMs;
            nodes.push_back(node.toJson());
        }
        entries.push_back({kRemoteNodes, dumped(nodes)});
    }
    const LocalCameraNode* selected = state.selectedNodeId ? state.remoteNodes.find(*state.selectedNodeId) : nullptr;
    // The selection is saved only when it names a node that is itself saved, matching
    // loadSelectedRemoteNode.
    const bool isSelectionKnown = selected && isSaved(*selected);
    entries.push_back({kRemoteNodesSelected, isSelectionKnown
                                                 ? std::optional<std::variant<QString, bool>>(text(*state.selectedNodeId))
                                                 : std::nullopt});

    Json slotList = Json::array();
    for (const LocalCameraQuickPreset& slot : state.presetSlots())
        slotList.push_back(Json{{"nodeId", optionalText(slot.nodeId)}, {"cameraId", optionalText(slot.cameraId)}});
    entries.push_back({kQuickPresets, dumped(slotList)});
    // Legacy quick-preset keys are always removed, so after one save the loader never falls back
    // to them again.
    for (const QString& legacy : {kQuickPreset0Node, kQuickPreset0Camera, kQuickPreset1Node, kQuickPreset1Camera})
        entries.push_back({legacy, std::nullopt});

    if (state.savedPresets.empty()) {
        entries.push_back({kSavedPresets, std::nullopt});
    } else {
        Json presets = Json::array();
        for (const CameraPreset& preset : state.savedPresets)
            presets.push_back(preset.toJson());
        entries.push_back({kSavedPresets, dumped(presets)});
    }
    entries.push_back({kActivePresetId, state.activePresetId
                                            ? std::optional<std::variant<QString, bool>>(text(*state.activePresetId))
                                            : std::nullopt});
    entries.push_back({kProgramLayoutMode, text(std::string(valueName(state.programLayoutMode)))});
    entries.push_back({kProgramFx, dumped(state.programFx.toJson())});

    const bool hasCells = std::any_of(state.programLayoutSlots.begin(), state.programLayoutSlots.end(),
                                      [](const auto& cell) { return cell.has_value(); });
    // When every cell is empty the key is removed; the loader then returns empty cells for the
    // blank text.
    if (hasCells) {
        Json cells = Json::array();
        for (const auto& cell : state.programLayoutSlots)
            cells.push_back(cell ? cell->toJson() : Json(nullptr));
        entries.push_back({kProgramLayoutSlots, dumped(cells)});
    } else {
        entries.push_back({kProgramLayoutSlots, std::nullopt});
    }
    return entries;
}

// Missing values remove the key if present; strings and bools are written only when absent or
// different. The default passed to getBool, !flag, is never what it is compared against, though
// contains has already been checked.
void LocalCameraStore::write(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        if (!entry.value) {
            if (_preferences.contains(entry.key))
                _preferences.remove(entry.key);
        } else if (const auto* text = std::get_if<QString>(&*entry.value)) {
            if (!_preferences.contains(entry.key) || _preferences.getString(entry.key) != *text)
                _preferences.setString(entry.key, *text);
        } else {
            const bool flag = std::get<bool>(*entry.value);
            if (!_preferences.contains(entry.key) || _preferences.getBool(entry.key, !flag) != flag)
                _preferences.setBool(entry.key, flag);
        }
    }
}

}  // namespace vlm::app
