/*
 * Turns each broadcast operation into one method call on the broadcast channel through a
 * ChannelClient, and decodes the host's broadcast events on a stream that is built the first time
 * it is asked for. Each call goes through _invokeVoid, which completes with an empty, successful
 * CallOutcome without sending anything when the native stack is not ready. JSON stream settings
 * are converted recursively by encodeJson into the codec's values. Program video frames have two
 * paths: appendProgramVideoFrame awaits a call on the UI loop, while programVideoFrameCall builds
 * an already encoded call that lets the caller write the pixels in place, and
 * handOverProgramVideoFrame sends that call from any thread. The program-video and screen-capture
 * flags record what was last requested and are set before the call goes out.
 */
#include "platform/broadcast_bridge.h"

#include "codec/method_codec.h"
#include "protocol/broadcast_protocol.h"

#include "platform/call_arguments.h"
#include "platform/desktop_platform.h"
#include "platform/host_event_stream.h"
#include "platform/host_payload_decoders.h"
#include "platform/host_messenger.h"

#include <limits>

namespace vlm::app {

namespace broadcast = protocol::broadcast;

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

BroadcastBridge::BroadcastBridge(engine::BinaryMessenger* messenger, bool nativeStackReady)
    : _nativeStackReady(nativeStackReady), _messenger(messenger), _client(messenger, kMethodChannel)
{
}

BroadcastBridge& BroadcastBridge::instance()
{
    // Built on first use from the host messenger and the platform's native-audio readiness, both
    // read only that once, so later changes to either do not reach the bridge.
    static BroadcastBridge bridge(hostMessenger(), DesktopPlatform::nativeAudioStackReady());
    return bridge;
}

EventStream<BroadcastEvent>& BroadcastBridge::events()
{
    // The stream is created lazily and then reused, so every caller shares one decoder on the
    // event channel.
    if (!_events)
        _events = makeHostEventStream<BroadcastEvent>(_messenger, _nativeStackReady, kEventChannel, &decodeBroadcastEvent);
    return *_events;
}

EncodableValue BroadcastBridge::encodeJson(const nlohmann::ordered_json& value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::boolean:
        return EncodableValue(value.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
        // Integers are narrowed where they fit: 5 travels as a 32-bit integer and 3000000000 as a
        // 64-bit one.
        return encodeInteger(value.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        // Only values above the signed 64-bit maximum become doubles, so 2^63 travels as
        // 9.223372036854775808e18 and may lose its low digits; smaller unsigned values take the
        // integer path.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return EncodableValue(static_cast<double>(number));
        return encodeInteger(static_cast<std::int64_t>(number));
    }
    case nlohmann::ordered_json::value_t::number_float:
        return EncodableValue(value.get<double>());
    case nlohmann::ordered_json::value_t::string:
        return EncodableValue(value.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
        EncodableList list;
        // Arrays and objects recurse, so nested settings keep their shape.
        for (const auto& item : value)
            list.push_back(encodeJson(item));
        return EncodableValue(std::move(list));
    }
    case nlohmann::ordered_json::value_t::object: {
        EncodableMap map;
        // items() walks an ordered_json in insertion order, so the keys reach the map in the order
        // the JSON was built.
        for (const auto& [key, item] : value.items())
            map.set(EncodableValue(key), encodeJson(item));
        return EncodableValue(std::move(map));
    }
    default:
        // Null and any other kind of JSON value become the codec's default value.
        return EncodableValue();
    }
}

QCoro::Task<CallOutcome> BroadcastBridge::_invokeVoid(std::string method, std::optional<EncodableMap> arguments)
{
    // This check is the single place where the missing native stack is handled for every operation
    // that goes through here.
    if (!_nativeStackReady)
        co_return CallOutcome{};
    co_return co_await _client.invoke(std::move(method), std::move(arguments));
}

QCoro::Task<CallOutcome> BroadcastBridge::start(QString channelId, QString channelName,
                                                nlohmann::ordered_json streamConfig, bool autoReconnect)
{
    EncodableMap arguments{{broadcast::kChannelId, encodeText(channelId)},
                           {broadcast::kChannelName, encodeText(channelName)},
                           {broadcast::kAutoReconnect, autoReconnect},
                           {broadcast::kMaxReconnectAttempts, std::int32_t{0}}};
    // A streamConfig that is not a JSON object adds nothing, and only the four leading entries are
    // sent.
    if (streamConfig.is_object()) {
        for (const auto& [key, item] : streamConfig.items()) {
            // A pasted address or key often carries a trailing newline or space.
            if ((key == broadcast::kServerUrl || key == broadcast::kStreamKey) && item.is_string())
                arguments.set(EncodableValue(key), encodeText(QString::fromStdString(item.get<std::string>()).trimmed()));
            else
                arguments.set(EncodableValue(key), encodeJson(item));
        }
    }
    return _invokeVoid(broadcast::kStart, std::move(arguments));
}

QCoro::Task<CallOutcome> BroadcastBridge::stop(QString channelId)
{
    return _invokeVoid(broadcast::kStop, EncodableMap{{broadcast::kChannelId, encodeText(channelId)}});
}

QCoro::Task<CallOutcome> BroadcastBridge::setSource(SelectedAudioSource source)
{
    // Any source other than mic or playlist is sent as the mixed name.
    const char* name = source == SelectedAudioSource::mic        ? broadcast::kSourceMic
                       : source == SelectedAudioSource::playlist ? broadcast::kSourcePlaylist
                                                                 : broadcast::kSourceMixed;
    return _invokeVoid(broadcast::kSetSource, EncodableMap{{broadcast::kSource, name}});
}

QCoro::Task<CallOutcome> BroadcastBridge::setMicMuted(bool muted)
{
    return _invokeVoid(broadcast::kSetMicMuted, EncodableMap{{broadcast::kMuted, muted}});
}

QCoro::Task<CallOutcome> BroadcastBridge::setMicVolume(double volume)
{
    return _invokeVoid(broadcast::kSetMicVolume, EncodableMap{{broadcast::kVolume, volume}});
}

QCoro::Task<CallOutcome> BroadcastBridge::setPlaylistVolume(double volume)
{
    return _invokeVoid(broadcast::kSetPlaylistVolume, EncodableMap{{broadcast::kVolume, volume}});
}

QCoro::Task<CallOutcome> BroadcastBridge::setMicBoost(double boost)
{
    return _invokeVoid(broadcast::kSetMicBoost, EncodableMap{{broadcast::kBoost, boost}});
}

QCoro::Task<CallOutcome> BroadcastBridge::setSidechain(bool enabled, double amount)
{
    return _invokeVoid(broadcast::kSetSidechain, EncodableMap{{broadcast::kEnabled, enabled}, {broadcast::kAmount, amount}});
}

QCoro::Task<CallOutcome> BroadcastBridge::startProgramVideo(int width, int height, int fps, int bitrateKbps)
{
    // Without the native stack _invokeVoid sends nothing, so the flag stays as it was.
    if (isProgramVideoSupported()) {
        _programVideoActive = true;
        _programVideoSize = QSize(width, height);
    }
    // The frame size and rate are sent as 32-bit integers whether or not the native stack is
    // ready.
    return _invokeVoid(broadcast::kStartProgramVideo, EncodableMap{{broadcast::kWidth, std::int32_t{width}},
                                                         {broadcast::kHeight, std::int32_t{height}},
                                                         {broadcast::kFps, std::int32_t{fps}},
                                                         {broadcast::kBitrateKbps, std::int32_t{bitrateKbps}}});
}

namespace {

// Takes the picture by value and moves it into the map, so the caller's buffer is consumed and not
// copied.
EncodableMap programVideoFrameArguments(std::vector<std::uint8_t> rgba, int width, int height)
{
    // Built entry by entry: a brace-built map copies its entries, and this one holds a whole picture.
    EncodableMap arguments;
    arguments.set(EncodableValue(broadcast::kRgba), EncodableValue(std::move(rgba)));
    arguments.set(EncodableValue(broadcast::kWidth), EncodableValue(std::int32_t{width}));
    arguments.set(EncodableValue(broadcast::kHeight), EncodableValue(std::int32_t{height}));
    return arguments;
}

// Far past any program-video size, and inside the codec's 32-bit list lengths.
constexpr int kLargestPictureSide = 16384;

}  // namespace

QCoro::Task<CallOutcome> BroadcastBridge::appendProgramVideoFrame(std::vector<std::uint8_t> rgba, int width, int height)
{
    // Goes through the UI loop like the other operations, so the whole picture travels inside the
    // encoded call.
    return _invokeVoid(broadcast::kAppendProgramVideoFrame, programVideoFrameArguments(std::move(rgba), width, height));
}

std::vector<std::uint8_t> BroadcastBridge::programVideoFrameCall(
    int width, int height, const std::function<void(std::span<std::uint8_t> rgba)>& write) const
{
    // Returns an empty call for a missing stack, a non-positive side or a side over the limit;
    // handOverProgramVideoFrame then reports it as not taken, unless the stack is missing, in
    // which case it reports success.
    if (!_nativeStackReady || width <= 0 || height <= 0 || width > kLargestPictureSide || height > kLargestPictureSide)
        return {};
    // Four bytes per RGBA pixel: 1920 x 1080 needs 8294400 bytes, and the largest allowed 16384 x
    // 16384 picture needs 1073741824, which still fits in 32 bits.
    const std::size_t pictureBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U;
    // The call is encoded with pictureBytes of room left for the kRgba entry, and call.offset says
    // where that room starts in the message.
    engine::MethodCallWithRoom call = engine::encodeMethodCallWithRoom(
        broadcast::kAppendProgramVideoFrame,
        EncodableMap{{EncodableValue(broadcast::kWidth), EncodableValue(std::int32_t{width})},
                     {EncodableValue(broadcast::kHeight), EncodableValue(std::int32_t{height})}},
        broadcast::kRgba, pictureBytes);
    // `write` fills exactly the picture's bytes inside the encoded message, so the pixels are
    // never copied into a separate buffer.
    write(std::span<std::uint8_t>(call.message).subspan(call.offset, pictureBytes));
    return std::move(call.message);
}

void BroadcastBridge::handOverProgramVideoFrame(std::vector<std::uint8_t> call, std::function<void(bool taken)> done)
{
    if (!_nativeStackReady) {
        // Without the native stack the frame counts as taken, which matches the no-op completion
        // of the other operations.
        done(true);
        return;
    }
    if (call.empty()) {
        done(false);
        return;
    }
    // Uses the overload for an already encoded call, and `done` only learns whether the outcome
    // succeeded.
    _client.invokeFromAnyThread(broadcast::kAppendProgramVideoFrame, std::move(call),
                                [done = std::move(done)](CallOutcome outcome) { done(outcome.succeeded()); });
}

QCoro::Task<CallOutcome> BroadcastBridge::stopProgramVideo()
{
    // The flags and size are cleared before the call, even when the native stack is missing and
    // nothing is sent.
    _programVideoActive = false;
    _programVideoSize = {};
    return _invokeVoid(broadcast::kStopProgramVideo);
}

QCoro::Task<CallOutcome> BroadcastBridge::startScreenCapture(int width, int height)
{
    // Set to whether program video is supported, so without the native stack the flag stays false.
    _screenCaptureActive = isProgramVideoSupported();
    return _invokeVoid(broadcast::kStartScreenCapture,
                       EncodableMap{{broadcast::kWidth, std::int32_t{width}}, {broadcast::kHeight, std::int32_t{height}}});
}

QCoro::Task<CallOutcome> BroadcastBridge::stopScreenCapture()
{
    // Cleared unconditionally, whether or not a capture was ever started.
    _screenCaptureActive = false;
    return _invokeVoid(broadcast::kStopScreenCapture);
}

}  // namespace vlm::app
