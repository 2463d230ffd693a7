#include "audio_channel_host.h"

#include "protocol/argument_readers.h"
#include "protocol/audio_protocol.h"
#include "protocol/channel_names.h"
#include "serving/drain_request.h"

namespace vlm {

namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodResult;

}  // namespace

int deckArg(const EncodableMap& args)
{
    const EncodableValue* deck = findArg(args, protocol::audio::kDeck);
    const auto* text = deck ? deck->get<std::string>() : nullptr;
    return text && *text == protocol::audio::kDeckB ? 1 : 0;
}

namespace {

std::int32_t padArg(const EncodableMap& args)
{
    return argInt(args, protocol::audio::kIndex, 0);
}

}  // namespace

EncodableMap audioEventMap(const AudioEventRecord& record)
{
    namespace audio = protocol::audio;
    using protocol::kEventType;
    switch (record.kind) {
    case AudioEventKind::vu:
        return {{kEventType, audio::kVuEvent}, {audio::kLeft, record.first}, {audio::kRight, record.second}};
    case AudioEventKind::micVu:
        return {{kEventType, audio::kMicVuEvent}, {audio::kLevel, record.first}};
    case AudioEventKind::position:
        return {{kEventType, audio::kPositionEvent},
                {audio::kDeck, audio::kMainDeck},
                {audio::kPosition, record.first},
                {audio::kDuration, record.second}};
    case AudioEventKind::playbackState:
        return {{kEventType, audio::kPlaybackStateEvent}, {audio::kDeck, audio::kMainDeck}, {audio::kIsPlaying, record.flag}};
    case AudioEventKind::padState: {
        EncodableList playing;
        playing.reserve(record.pads.size());
        for (const std::int32_t pad : record.pads)
            playing.emplace_back(pad);
        return {{kEventType, audio::kPadStateEvent}, {audio::kPlaying, std::move(playing)}};
    }
    case AudioEventKind::trackComplete:
        return {{kEventType, audio::kTrackCompleteEvent}};
    case AudioEventKind::inputDevice:
        return {{kEventType, audio::kInputDeviceEvent}, {audio::kLabel, record.text}, {audio::kExternal, record.flag}};
    }
    return {};
}

AudioChannelHost::AudioChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget, AudioEngine& engine)
    : _queue(drainTarget, DrainRequest::Audio)
    , _engine(engine)
    , _methods(makeMethodTable())
{
    installEngineCallbacks();
    _channels = std::make_unique<ChannelPairHost>(
        messenger, protocol::kAudioMethods, protocol::kAudioEvents,
        [this](const engine::MethodCall& call, engine::MethodResult& result) { _methods.dispatch(call, result); });
}

AudioChannelHost::~AudioChannelHost()
{
    _channels.reset();
}

void AudioChannelHost::installEngineCallbacks()
{
    AudioEngine& engine = _engine;
    engine.onVu = [this](double left, double right) {
        queueEvent({.kind = AudioEventKind::vu, .first = left, .second = right, .flag = false, .pads = {}, .text = {}});
    };
    engine.onMicVu = [this](double level) {
        queueEvent({.kind = AudioEventKind::micVu, .first = level, .second = 0.0, .flag = false, .pads = {}, .text = {}});
    };
    engine.onPosition = [this](double position, double duration) {
        queueEvent({.kind = AudioEventKind::position, .first = position, .second = duration, .flag = false,
                    .pads = {}, .text = {}});
    };
    engine.onPlaybackState = [this](bool isPlaying) {
        queueEvent({.kind = AudioEventKind::playbackState, .first = 0.0, .second = 0.0, .flag = isPlaying,
                    .pads = {}, .text = {}});
    };
    engine.onPadState = [this](const std::vector<int>& playing) {
        queueEvent({.kind = AudioEventKind::padState, .first = 0.0, .second = 0.0, .flag = false,
                    .pads = std::vector<std::int32_t>(playing.begin(), playing.end()), .text = {}});
    };
    engine.onTrackComplete = [this] {
        queueEvent({.kind = AudioEventKind::trackComplete, .first = 0.0, .second = 0.0, .flag = false, .pads = {},
                    .text = {}});
    };
    engine.onInputDevice = [this](const std::string& label, bool external) {
        queueEvent({.kind = AudioEventKind::inputDevice, .first = 0.0, .second = 0.0, .flag = external, .pads = {},
                    .text = label});
    };
}

void AudioChannelHost::queueEvent(AudioEventRecord record)
{
    _queue.queue(std::move(record));
}

void AudioChannelHost::drainEvents()
{
    const std::vector<AudioEventRecord> records = _queue.take();
    if (!_channels || !_channels->hasListener())
        return;
    for (const AudioEventRecord& record : records)
        _channels->sendEvent(audioEventMap(record));
}

MethodTable AudioChannelHost::makeMethodTable()
{
    namespace audio = protocol::audio;
    AudioEngine& engine = _engine;
    const auto done = [](MethodResult& result) { result.success(); };
    // Effects take their number under "value" and fall back to 0.
    const auto effect = [&engine, done](void (AudioEngine::*setter)(double)) {
        return [&engine, setter, done](const EncodableMap& args, MethodResult& result) {
            (engine.*setter)(argDouble(args, audio::kValue, 0.0));
            done(result);
        };
    };
    return MethodTable{
        {audio::kLoadTrack,
         [&engine](const EncodableMap& args, MethodResult& result) {
             result.success(engine.loadTrack(argString(args, audio::kFilePath)));
         }},
        {audio::kPlay, [&engine, done](const EncodableMap&, MethodResult& result) { engine.play(); done(result); }},
        {audio::kPause, [&engine, done](const EncodableMap&, MethodResult& result) { engine.pause(); done(result); }},
        {audio::kStop, [&engine, done](const EncodableMap&, MethodResult& result) { engine.stop(); done(result); }},
        {audio::kSeek,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.seek(argDouble(args, audio::kPosition, 0.0));
             done(result);
         }},
        {audio::kSetVolume,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.setVolume(argDouble(args, audio::kVolume, 1.0));
             done(result);
         }},
        {audio::kDeckLoad,
         [&engine](const EncodableMap& args, MethodResult& result) {
             result.success(engine.deckLoad(deckArg(args), argString(args, audio::kFilePath)));
         }},
        {audio::kDeckPlay,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.deckPlay(deckArg(args));
             done(result);
         }},
        {audio::kDeckPause,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.deckPause(deckArg(args));
             done(result);
         }},
        {audio::kDeckSetSpeed,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.deckSetSpeed(deckArg(args), argDouble(args, audio::kSpeed, 1.0));
             done(result);
         }},
        {audio::kDeckSetPitch,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.deckSetPitch(deckArg(args), argDouble(args, audio::kPitch, 0.0));
             done(result);
         }},
        {audio::kDeckSetFilter,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.deckSetFilter(deckArg(args), argDouble(args, audio::kValue, 0.5));
             done(result);
         }},
        {audio::kDeckCrossfade,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.setCrossfader(argDouble(args, audio::kPosition, 0.5));
             done(result);
         }},
        {audio::kDeckSeek,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.deckSeek(deckArg(args), argDouble(args, audio::kPosition, 0.0));
             done(result);
         }},
        {audio::kDeckGetState,
         [&engine](const EncodableMap& args, MethodResult& result) {
             const DeckState state = engine.deckGetState(deckArg(args));
             result.success(EncodableMap{{audio::kPosition, state.position}, {audio::kDuration, state.duration}});
         }},
        {audio::kPadLoad,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.padLoad(padArg(args), argString(args, audio::kFilePath));
             done(result);
         }},
        {audio::kPadTrigger,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.padTrigger(padArg(args));
             done(result);
         }},
        {audio::kPadStop,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.padStop(padArg(args));
             done(result);
         }},
        {audio::kPadSetVolume,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.padSetVolume(padArg(args), argDouble(args, audio::kVolume, 1.0));
             done(result);
         }},
        {audio::kPadSetLooping,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.padSetLooping(padArg(args), argBool(args, audio::kLooping, false));
             done(result);
         }},
        {audio::kMicEnable,
         [this](const EncodableMap& args, MethodResult& result) {
             if (argBool(args, audio::kEnabled, false)) {
                 result.success(takeMicrophone());
                 return;
             }
             releaseMicrophone();
             result.success(true);
         }},
        {audio::kMicSetGain,
         [&engine, done](const EncodableMap& args, MethodResult& result) {
             engine.setMicGain(argDouble(args, audio::kGain, 1.0));
             done(result);
         }},
        {audio::kMicPreviewStart,
         [this](const EncodableMap&, MethodResult& result) { result.success(takeMicrophone()); }},
        {audio::kMicPreviewStop,
         [this, done](const EncodableMap&, MethodResult& result) {
             releaseMicrophone();
             done(result);
         }},
        {audio::kSetEqBass, effect(&AudioEngine::setEqBass)},
        {audio::kSetEqMid, effect(&AudioEngine::setEqMid)},
        {audio::kSetEqTreble, effect(&AudioEngine::setEqTreble)},
        {audio::kSetReverbMix, effect(&AudioEngine::setReverbMix)},
        {audio::kSetDelayTime, effect(&AudioEngine::setDelayTime)},
        {audio::kSetDelayFeedback, effect(&AudioEngine::setDelayFeedback)},
        {audio::kSetDelayMix, effect(&AudioEngine::setDelayMix)},
    };
}

bool AudioChannelHost::takeMicrophone()
{
    if (!_engine.micEnable(true))
        return false;
    ++_microphoneUses;
    return true;
}

void AudioChannelHost::releaseMicrophone()
{
    // A stop beyond this channel's own starts would take away another owner's microphone.
    if (_microphoneUses == 0)
        return;
    --_microphoneUses;
    _engine.micEnable(false);
}

}  // namespace vlm
