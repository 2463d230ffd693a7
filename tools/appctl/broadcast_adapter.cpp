// "broadcast": the broadcast view model.
#include "view_model_adapters.h"

#include "viewmodels/broadcast_view_model.h"

namespace vlm::appctl {

namespace {

using app::BroadcastViewModel;

// An absent text becomes JSON null.
Json optionalText(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// Indexes the names by the enum's integer value, so their order must follow the enum's order.
const char* stateName(app::BroadcastState state)
{
    static const char* const kNames[] = {"idle", "connecting", "reconnecting", "live", "error"};
    return kNames[static_cast<int>(state)];
}

// As with `stateName`, the names are indexed by the enum's value.
const char* sourceName(app::SelectedAudioSource source)
{
    static const char* const kNames[] = {"mic", "playlist", "mixed"};
    return kNames[static_cast<int>(source)];
}

// Accepts exactly the names that `sourceName` prints in the state, so state output can be fed back
// as an argument; any other text throws.
app::SelectedAudioSource sourceArgument(const OperationArguments& arguments)
{
    const QString name = arguments.text("source");
    for (const auto source : {app::SelectedAudioSource::mic, app::SelectedAudioSource::playlist,
                              app::SelectedAudioSource::mixed}) {
        if (name == sourceName(source))
            return source;
    }
    throw OperationError("argument source must be mic, playlist or mixed");
}

// Only the exact, case-sensitive names "aac" and "flac" are accepted.
app::AudioCodec codecArgument(const OperationArguments& arguments)
{
    const QString name = arguments.text("codec");
    if (name == "aac")
        return app::AudioCodec::aac;
    if (name == "flac")
        return app::AudioCodec::flac;
    throw OperationError("argument codec must be aac or flac");
}

// Runtimes become an object keyed by channel id, with a nested statistics object. An absent hint
// or last error becomes null. Each log entry keeps its timestamp, message and severity.
Json stateJson(const app::BroadcastVmState& state)
{
    Json channels = Json::array();
    for (const auto& channel : state.channels)
        channels.push_back(channel.toJson());
    Json runtimes = Json::object();
    for (const auto& [id, runtime] : state.runtimes.entries()) {
        runtimes[id.toStdString()] = {
            {"state", stateName(runtime.state)},
            {"statistics",
             {{"uptimeSeconds", runtime.statistics.uptimeSeconds},
              {"bytesSent", runtime.statistics.bytesSent},
              {"bitrateKbps", runtime.statistics.bitrateKbps},
              {"droppedFrames", runtime.statistics.droppedFrames}}},
            {"lastError", optionalText(runtime.lastError)},
        };
    }
    Json hint = nullptr;
    if (state.hint)
        hint = {{"title", state.hint->title().toStdString()}, {"message", state.hint->message().toStdString()}};
    Json logs = Json::array();
    for (const auto& entry : state.logs)
        logs.push_back({{"timestampMs", entry.timestampMs}, {"message", entry.message.toStdString()},
                        {"severity", entry.severity.toStdString()}});
    return {
        {"channels", channels},
        {"activeChannelId", optionalText(state.activeChannelId)},
        {"runtimes", runtimes},
        {"isMicMuted", state.isMicMuted},
        {"isPlaylistMuted", state.isPlaylistMuted},
        {"isPushToTalk", state.isPushToTalk},
        {"selectedSource", sourceName(state.selectedSource)},
        {"micVolume", state.micVolume},
        {"masterVolume", state.masterVolume},
        {"playlistVolume", state.playlistVolume},
        {"micBoost", state.micBoost},
        {"sidechainEnabled", state.sidechainEnabled},
        {"sidechainAmount", state.sidechainAmount},
        {"hint", hint},
        {"logs", logs},
    };
}

// Derives from `ViewModelAdapter` directly, so it keeps its own view-model pointer and supplies
// `notifier()` itself.
class BroadcastAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "broadcast"; }

    void attach(app::ProviderContainer& providers) override
    {
        // Set here and read by `state()` and `notifier()`, so `attach` must come before either.
        _viewModel = &providers.read<BroadcastViewModel>();
        auto& vm = *_viewModel;
        using Args = OperationArguments;
        // Operations that wait for the host answer with the host's reply.
        const auto hostCall = [this](const std::string& name, auto call) {
            // The call is copied into the operation. The outcome it awaits is turned into the JSON
            // result by `outcomeResult`.
            addOperation(name, [call](const Args& arguments) -> QCoro::Task<Json> {
                co_return outcomeResult(co_await call(arguments));
            });
        };
        // Wraps a call that returns nothing so its operation answers with null.
        const auto sync = [this](const std::string& name, std::function<void(const Args&)> call) {
            addSyncOperation(name, [call](const Args& arguments) {
                call(arguments);
                return Json(nullptr);
            });
        };
        // Returns the new channel's id, or null when the view model added none.
        addSyncOperation("addChannel", [&vm](const Args& a) {
            const auto id = vm.addChannel(a.text("name"));
            return id ? Json(id->toStdString()) : Json(nullptr);
        });
        sync("renameChannel", [&vm](const Args& a) { vm.renameChannel(a.text("channelId"), a.text("name")); });
        hostCall("removeChannel", [&vm](const Args& a) { return vm.removeChannel(a.text("channelId")); });
        sync("setActiveChannel", [&vm](const Args& a) { vm.setActiveChannel(a.text("channelId")); });
        hostCall("setChannelEnabled",
                 [&vm](const Args& a) { return vm.setChannelEnabled(a.text("channelId"), a.flag("enabled")); });
        hostCall("toggleChannelEnabled", [&vm](const Args& a) { return vm.toggleChannelEnabled(a.text("channelId")); });
        sync("setServerUrl", [&vm](const Args& a) { vm.setServerUrl(a.text("serverUrl")); });
        sync("setStreamKey", [&vm](const Args& a) { vm.setStreamKey(a.text("streamKey")); });
        sync("setPort", [&vm](const Args& a) { vm.setPort(static_cast<int>(a.integer("port"))); });
        sync("setAudioCodec", [&vm](const Args& a) { vm.setAudioCodec(codecArgument(a)); });
        sync("setStreamBitrate", [&vm](const Args& a) { vm.setStreamBitrate(static_cast<int>(a.integer("bitrateKbps"))); });
        sync("setStreamStereo", [&vm](const Args& a) { vm.setStreamStereo(a.flag("isStereo")); });
        sync("setStreamName", [&vm](const Args& a) { vm.setStreamName(a.text("name")); });
        sync("setStreamDescription", [&vm](const Args& a) { vm.setStreamDescription(a.text("description")); });
        sync("setStreamGenre", [&vm](const Args& a) { vm.setStreamGenre(a.text("genre")); });
        sync("applyPastedSetup", [&vm](const Args& a) { vm.applyPastedSetup(a.text("serverUrl"), a.text("streamKey")); });
        sync("setMicMuted", [&vm](const Args& a) { vm.setMicMuted(a.flag("muted")); });
        sync("setMicEnabled", [&vm](const Args& a) { vm.setMicEnabled(a.flag("enabled")); });
        sync("toggleMicMute", [&vm](const Args&) { vm.toggleMicMute(); });
        sync("togglePushToTalk", [&vm](const Args&) { vm.togglePushToTalk(); });
        sync("setSelectedSource", [&vm](const Args& a) { vm.setSelectedSource(sourceArgument(a)); });
        sync("setMicVolume", [&vm](const Args& a) { vm.setMicVolume(a.real("volume")); });
        sync("setPlaylistVolume", [&vm](const Args& a) { vm.setPlaylistVolume(a.real("volume")); });
        sync("setMicBoost", [&vm](const Args& a) { vm.setMicBoost(a.real("boost")); });
        sync("setSidechainEnabled", [&vm](const Args& a) { vm.setSidechainEnabled(a.flag("enabled")); });
        sync("setSidechainAmount", [&vm](const Args& a) { vm.setSidechainAmount(a.real("amount")); });
        hostCall("startChannel", [&vm](const Args& a) { return vm.startChannel(a.text("channelId")); });
        hostCall("startAllChannels", [&vm](const Args&) { return vm.startAllChannels(); });
        hostCall("stopChannel", [&vm](const Args& a) { return vm.stopChannel(a.text("channelId")); });
        hostCall("stopAllChannels", [&vm](const Args&) { return vm.stopAllChannels(); });
        hostCall("toggleChannel", [&vm](const Args& a) { return vm.toggleChannel(a.text("channelId")); });
        hostCall("toggleBroadcast", [&vm](const Args&) { return vm.toggleBroadcast(); });
        hostCall("toggleChannelEnabledLive",
                 [&vm](const Args& a) { return vm.toggleChannelEnabledLive(a.text("channelId")); });
        sync("clearConfigHint", [&vm](const Args&) { vm.clearConfigHint(); });
        sync("clearLogs", [&vm](const Args&) { vm.clearLogs(); });
    }

    Json state() const override { return stateJson(_viewModel->state()); }
    app::StateNotifierBase& notifier() override { return *_viewModel; }

protected:
    // Takes the messages of the `logs` entries, the array that `stateJson` builds.
    std::vector<std::string> logLines(const Json& state) const override
    {
        std::vector<std::string> lines;
        for (const Json& entry : state.at("logs"))
            lines.push_back(entry.at("message").get<std::string>());
        return lines;
    }

private:
    BroadcastViewModel* _viewModel = nullptr;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeBroadcastAdapter()
{
    return std::make_unique<BroadcastAdapter>();
}

}  // namespace vlm::appctl
