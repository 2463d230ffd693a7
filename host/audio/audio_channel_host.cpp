#include "audio_channel_host.h"

#include "channels/argument_readers.h"
#include "channels/channel_names.h"
#include "channels/drain_request.h"

namespace vlm {

namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

// Load targets: each deck and each pad is one, apart from the main player.
constexpr int kMainPlayerTarget = 0;
constexpr int kFirstDeckTarget = 1;
constexpr int kFirstPadTarget = kFirstDeckTarget + AudioEngine::kDeckCount;

}  // namespace

int deckArg(const EncodableMap& args)
{
    const EncodableValue* deck = findArg(args, "deck");
    const auto* text = deck ? deck->get<std::string>() : nullptr;
    return text && *text == "B" ? 1 : 0;
}

EncodableMap audioEventMap(const AudioEventRecord& record)
{
    switch (record.kind) {
    case AudioEventKind::vu:
        return {{"type", "vu"}, {"left", record.first}, {"right", record.second}};
    case AudioEventKind::micVu:
        return {{"type", "micVu"}, {"level", record.first}};
    case AudioEventKind::position:
        return {{"type", "position"}, {"deck", "main"}, {"position", record.first}, {"duration", record.second}};
    case AudioEventKind::playbackState:
        return {{"type", "playbackState"}, {"deck", "main"}, {"isPlaying", record.flag}};
    case AudioEventKind::padState: {
        EncodableList playing;
        playing.reserve(record.pads.size());
        for (const std::int32_t pad : record.pads)
            playing.emplace_back(pad);
        return {{"type", "padState"}, {"playing", std::move(playing)}};
    }
    case AudioEventKind::trackComplete:
        return {{"type", "trackComplete"}};
    case AudioEventKind::inputDevice:
        return {{"type", "inputDevice"}, {"label", record.text}, {"external", record.flag}};
    }
    return {};
}

AudioChannelHost::AudioChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget)
    : _queue(drainTarget, DrainRequest::Audio)
    , _engine(std::make_unique<AudioEngine>())
    , _loader(std::make_unique<BackgroundClipLoader>())
{
    installEngineCallbacks();
    _channels = std::make_unique<ChannelPairHost>(
        messenger, channels::kAudioMethods, channels::kAudioEvents,
        [this](const engine::MethodCall& call, engine::MethodResult& result) { handleMethodCall(call, result); });
    // Without an output device the host goes on: calls work, the UI-thread events still come.
    _engine->startRenderDevice();
}

AudioChannelHost::~AudioChannelHost()
{
    // Loads still running are abandoned; their callers get no answer from a host going away.
    _loader.reset();
    _channels.reset();
    // Joins the render and capture threads, so no callback queues anything afterwards.
    _engine.reset();
}

void AudioChannelHost::installEngineCallbacks()
{
    AudioEngine& engine = *_engine;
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

void AudioChannelHost::handleMethodCall(const engine::MethodCall& call, engine::MethodResult& result)
{
    const EncodableMap& args = argumentMap(call.arguments);
    const std::string& method = call.method;
    if (handlePlayerCall(method, args, result) || handleDeckCall(method, args, result)
        || handlePadCall(method, args, result) || handleMicrophoneCall(method, args, result)
        || handleEffectCall(method, args, result))
        return;
    result.notImplemented();
}

bool AudioChannelHost::handlePlayerCall(const std::string& method, const EncodableMap& args,
                                        engine::MethodResult& result)
{
    AudioEngine& engine = *_engine;
    if (method == "loadTrack") {
        loadInBackground(kMainPlayerTarget, argString(args, "filePath"), result,
                         [this](std::shared_ptr<const PcmClip> clip) {
                             return EncodableValue(_engine->installTrack(std::move(clip)));
                         });
    } else if (method == "play") {
        engine.play();
        result.success();
    } else if (method == "pause") {
        engine.pause();
        result.success();
    } else if (method == "stop") {
        engine.stop();
        result.success();
    } else if (method == "seek") {
        engine.seek(argDouble(args, "position", 0.0));
        result.success();
    } else if (method == "setVolume") {
        engine.setVolume(argDouble(args, "volume", 1.0));
        result.success();
    } else {
        return false;
    }
    return true;
}

void AudioChannelHost::loadInBackground(int target, const std::string& path, engine::MethodResult& result,
                                        std::function<EncodableValue(std::shared_ptr<const PcmClip>)> install)
{
    auto answer = std::make_shared<engine::MethodResult>(std::move(result));
    _loader->load(target, path, [answer, install = std::move(install)](std::shared_ptr<const PcmClip> clip) {
        answer->success(install(std::move(clip)));
    });
}

bool AudioChannelHost::handleDeckCall(const std::string& method, const EncodableMap& args,
                                      engine::MethodResult& result)
{
    AudioEngine& engine = *_engine;
    if (method == "deckLoad") {
        const int deck = deckArg(args);
        loadInBackground(kFirstDeckTarget + deck, argString(args, "filePath"), result,
                         [this, deck](std::shared_ptr<const PcmClip> clip) {
                             return EncodableValue(_engine->installDeck(deck, std::move(clip)));
                         });
    } else if (method == "deckPlay") {
        engine.deckPlay(deckArg(args));
        result.success();
    } else if (method == "deckPause") {
        engine.deckPause(deckArg(args));
        result.success();
    } else if (method == "deckSetSpeed") {
        engine.deckSetSpeed(deckArg(args), argDouble(args, "speed", 1.0));
        result.success();
    } else if (method == "deckSetPitch") {
        engine.deckSetPitch(deckArg(args), argDouble(args, "pitch", 0.0));
        result.success();
    } else if (method == "deckSetFilter") {
        engine.deckSetFilter(deckArg(args), argDouble(args, "value", 0.5));
        result.success();
    } else if (method == "deckCrossfade") {
        engine.setCrossfader(argDouble(args, "position", 0.5));
        result.success();
    } else if (method == "deckSeek") {
        engine.deckSeek(deckArg(args), argDouble(args, "position", 0.0));
        result.success();
    } else if (method == "deckGetState") {
        const DeckState state = engine.deckGetState(deckArg(args));
        result.success(EncodableMap{{"position", state.position}, {"duration", state.duration}});
    } else {
        return false;
    }
    return true;
}

bool AudioChannelHost::handlePadCall(const std::string& method, const EncodableMap& args,
                                     engine::MethodResult& result)
{
    AudioEngine& engine = *_engine;
    const std::int32_t index = argInt(args, "index", 0);
    if (method == "padLoad") {
        if (index < 0 || index >= AudioEngine::kPadCount) {
            result.success();
            return true;
        }
        loadInBackground(kFirstPadTarget + index, argString(args, "filePath"), result,
                         [this, index](std::shared_ptr<const PcmClip> clip) {
                             _engine->installPad(index, std::move(clip));
                             return EncodableValue();
                         });
    } else if (method == "padTrigger") {
        engine.padTrigger(index);
        result.success();
    } else if (method == "padStop") {
        engine.padStop(index);
        result.success();
    } else if (method == "padSetVolume") {
        engine.padSetVolume(index, argDouble(args, "volume", 1.0));
        result.success();
    } else if (method == "padSetLooping") {
        engine.padSetLooping(index, argBool(args, "looping", false));
        result.success();
    } else {
        return false;
    }
    return true;
}

bool AudioChannelHost::handleMicrophoneCall(const std::string& method, const EncodableMap& args,
                                            engine::MethodResult& result)
{
    if (method == "micEnable") {
        if (argBool(args, "enabled", false)) {
            result.success(takeMicrophone());
        } else {
            releaseMicrophone();
            result.success(true);
        }
    } else if (method == "micSetGain") {
        _engine->setMicGain(argDouble(args, "gain", 1.0));
        result.success();
    } else if (method == "micPreviewStart") {
        result.success(takeMicrophone());
    } else if (method == "micPreviewStop") {
        releaseMicrophone();
        result.success();
    } else {
        return false;
    }
    return true;
}

bool AudioChannelHost::takeMicrophone()
{
    if (!_engine->micEnable(true))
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
    _engine->micEnable(false);
}

bool AudioChannelHost::handleEffectCall(const std::string& method, const EncodableMap& args,
                                        engine::MethodResult& result)
{
    using Setter = void (AudioEngine::*)(double);
    struct Effect {
        const char* method;
        Setter setter;
    };
    static constexpr Effect kEffects[] = {
        {"setEqBass", &AudioEngine::setEqBass},
        {"setEqMid", &AudioEngine::setEqMid},
        {"setEqTreble", &AudioEngine::setEqTreble},
        {"setReverbMix", &AudioEngine::setReverbMix},
        {"setDelayTime", &AudioEngine::setDelayTime},
        {"setDelayFeedback", &AudioEngine::setDelayFeedback},
        {"setDelayMix", &AudioEngine::setDelayMix},
    };
    for (const Effect& effect : kEffects) {
        if (method == effect.method) {
            (_engine.get()->*effect.setter)(argDouble(args, "value", 0.0));
            result.success();
            return true;
        }
    }
    return false;
}

}  // namespace vlm
