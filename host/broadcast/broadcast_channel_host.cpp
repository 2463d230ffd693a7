/*
 * Connects the broadcast method channel to a Broadcaster it owns, to the program video and to the
 * mixer, and carries the sessions' reports back as events. Calls arriving through the channel pair
 * go through a name-keyed MethodTable built once in the constructor. Picture messages the
 * messenger can deliver on other threads go straight to ProgramVideo. Reports the Broadcaster
 * raises are queued in a HostEventQueue tied to the drain target, and drainEvents later turns each
 * into an event map. Members are built in declaration order, so the queue exists before the
 * broadcaster's callback, and the table and channels come after everything their handlers touch.
 */
#include "broadcast_channel_host.h"

#include "audio/engine/program_audio.h"
#include "protocol/argument_readers.h"
#include "protocol/broadcast_protocol.h"
#include "protocol/channel_names.h"

#include <cmath>

namespace vlm {

namespace broadcast = protocol::broadcast;
using engine::MethodResult;

namespace {

// A number for a mixer setting; NaN and infinities are not passed on.
std::optional<double> finiteArg(const EncodableMap& args, const char* key, double fallback)
{
    // argDouble supplies the fallback when the key is missing. Only a finite value comes back, so
    // the callers below skip the mixer call entirely rather than clamp.
    const double value = argDouble(args, key, fallback);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Maps the protocol's source name to the mixer's number (1 microphone, 2 playlist). Any other
// string, the empty one included, gives 0, mixed.
unsigned int programSource(const std::string& source)
{
    if (source == broadcast::kSourceMic)
        return 1;
    if (source == broadcast::kSourcePlaylist)
        return 2;
    return 0;
}

// Defaults for missing keys: bitrate 128, stereo on, auto-reconnect on, 0 reconnect attempts. An
// empty or missing channel id is stored as "default".
BroadcastSessionSettings readSettings(const EncodableMap& args)
{
    BroadcastSessionSettings settings;
    settings.channelId = argString(args, broadcast::kChannelId);
    if (settings.channelId.empty())
        settings.channelId = "default";
    settings.channelName = argString(args, broadcast::kChannelName);
    settings.bitrate = argInt(args, broadcast::kBitrate, 128);
    settings.isStereo = argBool(args, broadcast::kIsStereo, true);
    settings.autoReconnect = argBool(args, broadcast::kAutoReconnect, true);
    settings.maxReconnectAttempts = argInt(args, broadcast::kMaxReconnectAttempts, 0);
    return settings;
}

// The port falls back to 1935. readPublishTarget may return an empty target, and start receives it
// as is.
std::optional<PublishTarget> readTarget(const EncodableMap& args)
{
    return readPublishTarget(argString(args, broadcast::kServerUrl), argInt(args, broadcast::kPort, 1935),
                             argString(args, broadcast::kStreamKey));
}

// Missing keys give 1280x720 at 24 pictures a second and 2500 kbps; the ranges are checked by
// ProgramVideo::start, not here.
ProgramVideoFormat readVideoFormat(const EncodableMap& args)
{
    return ProgramVideoFormat{argInt(args, broadcast::kWidth, 1280), argInt(args, broadcast::kHeight, 720),
                              argInt(args, broadcast::kFps, 24), argInt(args, broadcast::kBitrateKbps, 2500)};
}

}  // namespace

// The broadcaster's callback only queues the record. Nothing reaches the channel until drainEvents
// runs.
BroadcastChannelHost::BroadcastChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget,
                                           ProgramAudio& audio)
    : _anyThreadMessenger(engine::anyThreadSide(messenger)),
      _audio(audio),
      _queue(drainTarget, DrainRequest::Broadcast),
      _broadcaster(audio, [this](BroadcastEventRecord record) { _queue.queue(std::move(record)); }),
      _programVideo(_broadcaster),
      _methods(_makeMethodTable()),
      _channels(messenger, protocol::kBroadcastMethods, protocol::kBroadcastEvents,
                [this](const engine::MethodCall& call, MethodResult& result) { _methods.dispatch(call, result); })
{
    // Pictures the frame tap hands over on its own thread skip the UI loop.
    if (_anyThreadMessenger)
        _anyThreadMessenger->setAnyThreadMessageHandler(
            protocol::kBroadcastMethods,
            [this](engine::Bytes call, engine::BinaryReply reply) { _programVideo.receive(std::move(call), std::move(reply)); });
}

// The any-thread handler is removed in the destructor body, which runs before any member is
// destroyed, so no late picture message reaches a dying _programVideo.
BroadcastChannelHost::~BroadcastChannelHost()
{
    if (_anyThreadMessenger)
        _anyThreadMessenger->setAnyThreadMessageHandler(protocol::kBroadcastMethods, {});
}

void BroadcastChannelHost::drainEvents()
{
    // Maps are built here rather than where the records are made, since a record's map is made
    // only on the UI thread. noteDelivered sees each record just before its event is sent.
    for (const BroadcastEventRecord& record : _queue.take()) {
        _broadcaster.noteDelivered(record);
        _channels.sendEvent(record.toEventMap());
    }
}

// The handlers capture this and the mixer by reference, so the table must not outlive the host.
// plain reports success even when its action ignores the call; for example, a NaN volume changes
// nothing and still answers success.
MethodTable BroadcastChannelHost::_makeMethodTable()
{
    // Every method but currentState and a refused startProgramVideo answers an empty success.
    const auto plain = [](std::function<void(const EncodableMap&)> action) {
        return [action = std::move(action)](const EncodableMap& args, MethodResult& result) {
            action(args);
            result.success();
        };
    };
    // ProgramAudio is reached through its MixerControls side; every setter below acts on the audio
    // the host borrows.
    MixerControls& mixer = _audio;
    return MethodTable{
        {broadcast::kStart,
         plain([this](const EncodableMap& args) {
             // start reads the program video's format at the moment of the call.
             _broadcaster.start(readSettings(args), readTarget(args), _programVideo.format());
         })},
        {broadcast::kStop,
         plain([this](const EncodableMap& args) { _broadcaster.stop(argString(args, broadcast::kChannelId)); })},
        {broadcast::kCurrentState,
         [this](const EncodableMap&, MethodResult& result) { result.success(_broadcaster.currentState()); }},
        {broadcast::kSetSource, plain([&mixer](const EncodableMap& args) {
             mixer.setProgramSource(programSource(argString(args, broadcast::kSource)));
         })},
        {broadcast::kSetMicMuted,
         plain([&mixer](const EncodableMap& args) { mixer.setMicMuted(argBool(args, broadcast::kMuted, false)); })},
        {broadcast::kSetMicVolume, plain([&mixer](const EncodableMap& args) {
             // A NaN or infinite volume leaves the microphone gain as it was.
             if (const auto volume = finiteArg(args, broadcast::kVolume, 1.0))
                 mixer.setMicGain(*volume);
         })},
        {broadcast::kSetPlaylistVolume, plain([&mixer](const EncodableMap& args) {
             if (const auto volume = finiteArg(args, broadcast::kVolume, 1.0))
                 mixer.setPlaylistVolume(*volume);
         })},
        {broadcast::kSetMicBoost, plain([&mixer](const EncodableMap& args) {
             if (const auto boost = finiteArg(args, broadcast::kBoost, 1.0))
                 mixer.setMicBoost(*boost);
         })},
        {broadcast::kSetSidechain, plain([&mixer](const EncodableMap& args) {
             // enabled is applied only together with a finite amount; a non-finite amount drops
             // both.
             if (const auto amount = finiteArg(args, broadcast::kAmount, 0.0))
                 mixer.setSidechain(argBool(args, broadcast::kEnabled, false), *amount);
         })},
        {broadcast::kStartProgramVideo,
         [this](const EncodableMap& args, MethodResult& result) {
             // A refused format is the one case in this table that answers with an error instead
             // of success.
             if (_programVideo.start(readVideoFormat(args)))
                 result.success();
             else
                 result.error({"INVALID_ARGUMENT",
                               "Program video needs even width and height of 16 to 3840, 1 to 60 pictures a second "
                               "and a bitrate above 0",
                               {}});
         }},
        {broadcast::kAppendProgramVideoFrame, plain([this](const EncodableMap& args) {
             // A missing rgba key, or a value that is not a byte list, is skipped silently.
             // Missing width or height keys reach copyOfFirst as 0.
             const EncodableValue* rgba = findArg(args, broadcast::kRgba);
             const auto* bytes = rgba ? rgba->get<std::vector<std::uint8_t>>() : nullptr;
             if (bytes != nullptr)
                 _programVideo.offer(
                     VideoFrame::copyOfFirst(*bytes, argInt(args, broadcast::kWidth, 0), argInt(args, broadcast::kHeight, 0)));
         })},
        {broadcast::kStopProgramVideo, plain([this](const EncodableMap&) { _programVideo.stop(); })},
        {broadcast::kStartScreenCapture, plain([this](const EncodableMap&) { _programVideo.startScreenCapture(); })},
        {broadcast::kStopScreenCapture, plain([this](const EncodableMap&) { _programVideo.stopScreenCapture(); })},
    };
}

}  // namespace vlm
