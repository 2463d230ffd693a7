// "camera": saved scenes, quick slots, program look and scene recall.
#include "camera_scene_adapter.h"

#include "viewmodels/camera/local_camera_view_model.h"

#include <cmath>
#include <limits>

namespace vlm::appctl {

namespace {

using app::LocalCameraViewModel;

// Looks up the argument's text with app::enumFromName<E>. A name with no matching enumerator
// throws an OperationError that gives both the argument name and the text, so the view model is
// never called with a made-up value.
template <typename E>
E namedValue(const OperationArguments& arguments, const char* name)
{
    const std::string text = arguments.text(name).toStdString();
    if (const auto value = app::enumFromName<E>(text))
        return *value;
    throw OperationError(std::string("argument ") + name + " has no value named " + text);
}

// Reads the argument as a 64-bit integer and rejects anything outside the int range instead of
// narrowing it. For example, 4294967296 would otherwise become 0 in the cast and quietly pick the
// first slot or row.
int indexArgument(const OperationArguments& arguments, const char* name)
{
    const std::int64_t value = arguments.integer(name);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw OperationError(std::string("argument ") + name + " is out of range");
    return static_cast<int>(value);
}

// Converts the text argument to the std::string form that the view model setters take.
std::string textArgument(const OperationArguments& arguments, const char* name)
{
    return arguments.text(name).toStdString();
}

// Absent or null: no id.
std::optional<std::string> optionalId(const OperationArguments& arguments, const char* name)
{
    // has() is checked before value() is read. Both a missing argument and an explicit JSON null
    // give nullopt, and any other value goes through textArgument.
    if (!arguments.has(name) || arguments.value(name).is_null())
        return std::nullopt;
    return textArgument(arguments, name);
}

// A flag that is not given counts as false, and flag() is only read when the argument is present.
// The recall operations use this so "aspectLocked" can be left out.
bool optionalFlag(const OperationArguments& arguments, const char* name)
{
    return arguments.has(name) && arguments.flag(name);
}

// Turns an empty optional into a JSON null. This way every readout key is always present, whether
// or not a node or camera is assigned.
Json optionalJson(const std::optional<app::LocalCameraNode>& node)
{
    return node ? Json(node->toJson()) : Json(nullptr);
}

Json optionalJson(const std::optional<app::LocalCameraSource>& camera)
{
    return camera ? Json(camera->toJson()) : Json(nullptr);
}

// Builds a read-only snapshot straight from the state's getters. It holds each preset slot with
// its index, ids and configured flag, one cell per layout index, and the program and preview node
// and camera. A slot with a node but no camera reports cameraId as null next to its nodeId.
Json programReadouts(const app::LocalCameraVmState& state)
{
    Json slotList = Json::array();
    for (const auto& slot : state.presetSlots())
        slotList.push_back({{"index", slot.index},
                         {"nodeId", slot.nodeId ? Json(*slot.nodeId) : Json(nullptr)},
                         {"cameraId", slot.cameraId ? Json(*slot.cameraId) : Json(nullptr)},
                         {"isConfigured", slot.isConfigured()}});
    Json cells = Json::array();
    // Cells are pushed for indexes 0 to kCellCount - 1 in order, so a cell's position in the array
    // is its layout slot index.
    for (int index = 0; index < static_cast<int>(app::ProgramLayoutSlot::kCellCount); ++index)
        cells.push_back({{"node", optionalJson(state.layoutSlotNode(index))},
                         {"camera", optionalJson(state.layoutSlotCamera(index))}});
    return {
        {"presetSlots", slotList},
        {"programNode", optionalJson(state.programNode())},
        {"programCamera", optionalJson(state.programCamera())},
        {"previewNode", optionalJson(state.previewNode())},
        {"previewCamera", optionalJson(state.previewCamera())},
        {"programLayoutExtraSlots", state.programLayoutExtraSlots()},
        {"layoutCells", cells},
    };
}

// The given members over the current look, read as a stored look is.
app::ProgramFx lookArgument(const LocalCameraViewModel& viewModel, const OperationArguments& arguments)
{
    // fx must be an object of changes, not a complete look. Any other JSON type is rejected before
    // the current look is read.
    const Json& changes = arguments.value("fx");
    if (!changes.is_object())
        throw OperationError("argument fx is not an object");
    // The current look is serialised first, and update() then overwrites only the keys that fx
    // supplies. A call that gives one key leaves every other member at its current value.
    Json look = viewModel.state().programFx.toJson();
    look.update(changes);
    // The merged object is parsed the same way a stored look is. A type mismatch throws here, so
    // setProgramFx is never reached with a partial look.
    const auto fx = app::ProgramFx::fromJson(look);
    if (!fx)
        throw OperationError("argument fx holds a value of the wrong type");
    return *fx;
}

app::ProgramLowerThird lowerThirdArgument(const OperationArguments& arguments)
{
    // Unlike fx, the lower third is not merged with any current value: the whole object must
    // parse, or the call throws.
    const auto lowerThird = app::ProgramLowerThird::fromJson(arguments.value("lowerThird"));
    if (!lowerThird)
        throw OperationError("argument lowerThird is not a lower third");
    return *lowerThird;
}

// Registers the saved-scene operations. savePreset and updatePreset answer with whatever the view
// model returns, converted to Json. The rest answer null once the call returns.
void addSceneLibrary(LocalCameraViewModel& viewModel, const AddOperation& add)
{
    add("savePreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        co_return Json(viewModel.savePreset(textArgument(arguments, "name")));
    });
    add("updatePreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        co_return Json(viewModel.updatePreset(textArgument(arguments, "presetId")));
    });
    add("renamePreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.renamePreset(textArgument(arguments, "presetId"), textArgument(arguments, "name"));
        co_return Json(nullptr);
    });
    add("duplicatePreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.duplicatePreset(textArgument(arguments, "presetId"));
        co_return Json(nullptr);
    });
    add("deletePreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.deletePreset(textArgument(arguments, "presetId"));
        co_return Json(nullptr);
    });
    add("reorderSavedPreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.reorderSavedPreset(indexArgument(arguments, "oldIndex"), indexArgument(arguments, "newIndex"));
        co_return Json(nullptr);
    });
}

// Registers the quick-slot operations. It also registers cutToProgram and the programReadouts
// query, which reports the slots and layout those operations change.
void addQuickSlots(LocalCameraViewModel& viewModel, const AddOperation& add)
{
    add("setQuickPreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        // An absent or null nodeId or cameraId is passed through as nullopt.
        viewModel.setQuickPreset(indexArgument(arguments, "index"), optionalId(arguments, "nodeId"),
                                 optionalId(arguments, "cameraId"));
        co_return Json(nullptr);
    });
    add("clearQuickPreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.clearQuickPreset(indexArgument(arguments, "index"));
        co_return Json(nullptr);
    });
    add("addQuickSlot", [&viewModel](const OperationArguments&) -> QCoro::Task<Json> {
        viewModel.addQuickSlot();
        co_return Json(nullptr);
    });
    add("removeQuickSlot", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.removeQuickSlot(indexArgument(arguments, "index"));
        co_return Json(nullptr);
    });
    // These three share the signature Task<>(int) and the single "index" argument. A new entry
    // must match that signature to fit this table.
    const std::pair<const char*, QCoro::Task<> (LocalCameraViewModel::*)(int)> runs[] = {
        {"runQuickPresetPreview", &LocalCameraViewModel::runQuickPresetPreview},
        {"runQuickPresetLive", &LocalCameraViewModel::runQuickPresetLive},
        {"cutQuickPreset", &LocalCameraViewModel::cutQuickPreset},
    };
    for (const auto& [name, operation] : runs) {
        // The member pointer is captured by value because the runs array lives only until this
        // function returns. viewModel is captured by reference, so it must outlive every
        // registered operation.
        add(name, [&viewModel, operation](const OperationArguments& arguments) -> QCoro::Task<Json> {
            // The operation awaits the run, so the reply is sent only after the view model's task
            // has finished. A bad index throws before the run starts.
            co_await (viewModel.*operation)(indexArgument(arguments, "index"));
            co_return Json(nullptr);
        });
    }
    add("cutToProgram", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        co_await viewModel.cutToProgram(textArgument(arguments, "nodeId"));
        co_return Json(nullptr);
    });
    add("programReadouts", [&viewModel](const OperationArguments&) -> QCoro::Task<Json> {
        co_return programReadouts(viewModel.state());
    });
}

// Registers the program look operations: effects, capture target, lower thirds, image overlays,
// the program image and the program layout.
void addProgramLook(LocalCameraViewModel& viewModel, const AddOperation& add)
{
    add("setProgramFx", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        // lookArgument reads the view model's current look before setProgramFx replaces it.
        // Changes are therefore layered on the state as it is at the moment of the call.
        viewModel.setProgramFx(lookArgument(viewModel, arguments));
        co_return Json(nullptr);
    });
    add("setCaptureTarget", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.setCaptureTarget(namedValue<app::ProgramCaptureTarget>(arguments, "target"));
        co_return Json(nullptr);
    });
    add("addLowerThird", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.addLowerThird(lowerThirdArgument(arguments));
        co_return Json(nullptr);
    });
    add("replaceLowerThird", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.replaceLowerThird(lowerThirdArgument(arguments));
        co_return Json(nullptr);
    });
    add("updateLowerThird", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        // Here "shown" is required and read directly, unlike the optional aspectLocked flag of the
        // recall operations.
        viewModel.updateLowerThird(textArgument(arguments, "id"), arguments.flag("shown"));
        co_return Json(nullptr);
    });
    add("setImageOverlayShown", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.setImageOverlayShown(textArgument(arguments, "id"), arguments.flag("shown"));
        co_return Json(nullptr);
    });
    add("setImageOverlayScale", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.setImageOverlayScale(textArgument(arguments, "id"), arguments.real("scale"));
        co_return Json(nullptr);
    });
    // Operations whose only argument is "id"; the ones taking "path" are grouped below.
    const std::pair<const char*, void (LocalCameraViewModel::*)(std::string)> byText[] = {
        {"removeLowerThird", &LocalCameraViewModel::removeLowerThird},
        {"removeImageOverlay", &LocalCameraViewModel::removeImageOverlay},
    };
    for (const auto& [name, operation] : byText) {
        // Same capture rule as the quick-slot table: the member pointer is copied out of the local
        // array.
        add(name, [&viewModel, operation](const OperationArguments& arguments) -> QCoro::Task<Json> {
            (viewModel.*operation)(textArgument(arguments, "id"));
            co_return Json(nullptr);
        });
    }
    const std::pair<const char*, void (LocalCameraViewModel::*)(std::string)> byPath[] = {
        {"addImageOverlay", &LocalCameraViewModel::addImageOverlay},
        {"setProgramImage", &LocalCameraViewModel::setProgramImage},
    };
    for (const auto& [name, operation] : byPath) {
        add(name, [&viewModel, operation](const OperationArguments& arguments) -> QCoro::Task<Json> {
            (viewModel.*operation)(textArgument(arguments, "path"));
            co_return Json(nullptr);
        });
    }
    add("clearProgramImage", [&viewModel](const OperationArguments&) -> QCoro::Task<Json> {
        viewModel.clearProgramImage();
        co_return Json(nullptr);
    });
    add("setProgramLayoutMode", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.setProgramLayoutMode(namedValue<app::CameraPresetLayoutMode>(arguments, "mode"));
        co_return Json(nullptr);
    });
    add("setProgramLayoutSlot", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        // Both ids are required text here, unlike setQuickPreset, where either may be null.
        viewModel.setProgramLayoutSlot(indexArgument(arguments, "index"), textArgument(arguments, "nodeId"),
                                       textArgument(arguments, "cameraId"));
        co_return Json(nullptr);
    });
    add("clearProgramLayoutSlot", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.clearProgramLayoutSlot(indexArgument(arguments, "index"));
        co_return Json(nullptr);
    });
    add("setProgramLayoutImage", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.setProgramLayoutImage(indexArgument(arguments, "index"), textArgument(arguments, "path"));
        co_return Json(nullptr);
    });
    add("swapProgramWithLayoutSlot", [&viewModel](const OperationArguments&) -> QCoro::Task<Json> {
        co_await viewModel.swapProgramWithLayoutSlot();
        co_return Json(nullptr);
    });
    // Answers the bursts a listener received during the call.
    add("triggerEmojiBurst", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        // Stays empty if the view model emits no burst while triggerEmojiBurst runs.
        Json received = Json::array();
        {
            // The inner block limits the subscription handle's lifetime to the trigger call. It is
            // released before the coroutine returns, so the lambda's reference to received is not
            // kept past this scope.
            const auto listening =
                viewModel.emojiBursts().subscribe([&received](const std::string& burst) { received.push_back(burst); });
            viewModel.triggerEmojiBurst(textArgument(arguments, "emoji"));
        }
        co_return received;
    });
}

void addSceneRecall(LocalCameraViewModel& viewModel, const AddOperation& add)
{
    // aspectLocked defaults to false when it is left out.
    add("applyPreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.applyPreset(textArgument(arguments, "presetId"), optionalFlag(arguments, "aspectLocked"));
        co_return Json(nullptr);
    });
    add("startPresetLive", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        co_await viewModel.startPresetLive(textArgument(arguments, "presetId"), optionalFlag(arguments, "aspectLocked"));
        co_return Json(nullptr);
    });
    add("startPresetPreview", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        co_await viewModel.startPresetPreview(textArgument(arguments, "presetId"),
                                              optionalFlag(arguments, "aspectLocked"));
        co_return Json(nullptr);
    });
    add("stopAllInPreset", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        co_await viewModel.stopAllInPreset(textArgument(arguments, "presetId"));
        co_return Json(nullptr);
    });
    add("setPresetCameraOff", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
        viewModel.setPresetCameraOff(textArgument(arguments, "presetId"), arguments.flag("off"));
        co_return Json(nullptr);
    });
}

}  // namespace

// Registers every camera scene operation through the one add callback. The groups go in a fixed
// order: library, quick slots, program look, then recall.
void addCameraSceneOperations(LocalCameraViewModel& viewModel, const AddOperation& add)
{
    addSceneLibrary(viewModel, add);
    addQuickSlots(viewModel, add);
    addProgramLook(viewModel, add);
    addSceneRecall(viewModel, add);
}

}  // namespace vlm::appctl
