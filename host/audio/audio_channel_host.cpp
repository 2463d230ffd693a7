/*
 * Serves the audio method channel by dispatching each call through a table of handlers onto the
 * borrowed engine, and turns the engine's reports into event maps. Engine callbacks, which may run
 * on real-time threads, only push fixed-size records into a ring and request a drain. drainEvents,
 * on the UI thread, pops those records in order, rebuilds pad lists and device labels, and sends
 * them when a listener is present. Loads decode through the background loader keyed by target, and
 * their answers come later through a shared copy of the method result. Microphone takes are
 * counted so that releases undo only this channel's own takes.
 */
#include "audio_channel_host.h"

#include "protocol/argument_readers.h"
#include "protocol/audio_protocol.h"
#include "protocol/channel_names.h"

namespace vlm {

namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodResult;

// Load targets: each deck and each pad is one, apart from the main player.
constexpr int kMainPlayerTarget = 0;
// Pad index i maps to kFirstPadTarget + i, so no pad shares a loader target with a deck or the
// main player; only loads of the same target supersede each other.
constexpr int kFirstDeckTarget = 1;
constexpr int kFirstPadTarget = kFirstDeckTarget + AudioEngine::kDeckCount;

}  // namespace

// A value that is not a string, such as a number, also gives deck A.
int deckArg(const EncodableMap& args)
{
    const EncodableValue* deck = findArg(args, protocol::audio::kDeck);
    const auto* text = deck ? deck->get<std::string>() : nullptr;
    return text && *text == protocol::audio::kDeckB ? 1 : 0;
}

namespace {

// A missing index gives pad 0; only padLoad checks the range, and the other pad calls pass the
// index to the engine as it came.
std::int32_t padArg(const EncodableMap& args)
{
    return argInt(args, protocol::audio::kIndex, 0);
}

}  // namespace

// Position and playback-state events are always tagged with the main deck, since the records carry
// no deck.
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
        // The list is built from the record's already expanded pad numbers, in their order.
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
    // Reached only for a kind value outside the enumerators, which gives an empty map.
    return {};
}

// _methods is built in the initializer list after _engine and _loader, which its handlers use. The
// channel pair is created last, so no call can reach the table before it exists; until then
// drainEvents sees no channels and drops what it pops.
AudioChannelHost::AudioChannelHost(engine::BinaryMessenger& messenger, AudioEngine& engine,
                                   DrainSignal& engineReports)
    : _drainSignal(engineReports)
    , _engine(engine)
    , _loader(std::make_unique<BackgroundClipLoader>())
    , _captureProbe(std::make_unique<CaptureDeviceProbe>())
    , _methods(_makeMethodTable())
{
    _installEngineCallbacks();
    _channels = std::make_unique<ChannelPairHost>(
        messenger, protocol::kAudioMethods, protocol::kAudioEvents,
        [this](const engine::MethodCall& call, engine::MethodResult& result) { _methods.dispatch(call, result); });
}

AudioChannelHost::~AudioChannelHost()
{
    // Loads still running are abandoned; their callers get no answer from a host going away.
    _loader.reset();
    // The probe goes next and the channel pair last, the reverse of what member order alone would
    // do, where the channel pair would be destroyed first.
    _captureProbe.reset();
    _channels.reset();
}

void AudioChannelHost::_installEngineCallbacks()
{
    // The render and capture threads call most of these: each writes one fixed-size record.
    AudioEngine& engine = _engine;
    engine.onVu = [this](double left, double right) {
        _push({.kind = AudioEventKind::vu, .flag = false, .pads = 0, .first = left, .second = right});
    };
    engine.onMicVu = [this](double level) {
        _push({.kind = AudioEventKind::micVu, .flag = false, .pads = 0, .first = level, .second = 0.0});
    };
    engine.onPosition = [this](double position, double duration) {
        _push({.kind = AudioEventKind::position, .flag = false, .pads = 0, .first = position, .second = duration});
    };
    engine.onPlaybackState = [this](bool isPlaying) {
        _push({.kind = AudioEventKind::playbackState, .flag = isPlaying, .pads = 0, .first = 0.0, .second = 0.0});
    };
    engine.onPadState = [this](const std::vector<int>& playing) {
        // Pads outside 0 to 31 are left out because the bit set has 32 bits; for example, playing
        // {2, 5} gives pads 36 (binary 100100).
        std::uint32_t pads = 0;
        for (const int pad : playing) {
            if (pad >= 0 && pad < 32)
                pads |= 1u << pad;
        }
        _push({.kind = AudioEventKind::padState, .flag = false, .pads = pads, .first = 0.0, .second = 0.0});
    };
    engine.onTrackComplete = [this] {
        _push({.kind = AudioEventKind::trackComplete, .flag = false, .pads = 0, .first = 0.0, .second = 0.0});
    };
    // Only the UI thread opens the microphone, so the label may wait beside the ring.
    engine.onInputDevice = [this](const std::string& label, bool external) {
        // The label goes in before the record, and comes out again if the ring is full, so the
        // deque always holds exactly one label per inputDevice record in the ring, in the same
        // order.
        _inputDeviceLabels.push_back(label);
        if (!_ring.push({.kind = AudioEventKind::inputDevice, .flag = external, .pads = 0, .first = 0.0,
                         .second = 0.0})) {
            _inputDeviceLabels.pop_back();
            return;
        }
        _drainSignal.request();
    };
}

void AudioChannelHost::_push(const RealtimeAudioEvent& event)
{
    // A full ring drops the event and requests no drain.
    if (_ring.push(event))
        _drainSignal.request();
}

void AudioChannelHost::drainEvents()
{
    // Read once per drain. Records are still popped when nobody listens, so the ring empties and
    // the label deque stays matched with it.
    const bool isListening = _channels && _channels->hasListener();
    RealtimeAudioEvent event;
    while (_ring.pop(event)) {
        AudioEventRecord record{.kind = event.kind, .first = event.first, .second = event.second,
                                .flag = event.flag, .pads = {}, .text = {}};
        if (event.kind == AudioEventKind::inputDevice) {
            // The front label belongs to this record because labels are queued in the same order
            // as their records.
            record.text = std::move(_inputDeviceLabels.front());
            _inputDeviceLabels.pop_front();
        }
        // Turns the bit set back into an ascending list; for example, 36 gives [2, 5].
        for (std::int32_t pad = 0; pad < 32; ++pad) {
            if (event.pads & (1u << pad))
                record.pads.push_back(pad);
        }
        if (isListening)
            _channels->sendEvent(audioEventMap(record));
    }
}

void AudioChannelHost::_loadInBackground(int target, const std::string& path, MethodResult& result,
                                         std::function<EncodableValue(std::shared_ptr<const PcmClip>)> install)
{
    // The result is moved into a shared pointer so the answer can outlive this call; the loader's
    // callback runs later on the UI thread and passes install's value on.
    auto answer = std::make_shared<MethodResult>(std::move(result));
    _loader->load(target, path, [answer, install = std::move(install)](std::shared_ptr<const PcmClip> clip) {
        answer->success(install(std::move(clip)));
    });
}

MethodTable AudioChannelHost::_makeMethodTable()
{
    namespace audio = protocol::audio;
    AudioEngine& engine = _engine;
    // Answers with no value, for calls that report nothing.
    const auto done = [](MethodResult& result) { result.success(); };
    // The effects and the microphone gain are the mixer's, as the broadcast channel's settings are.
    MixerControls& mixer = engine;
    // Effects take their number under "value" and fall back to 0.
    const auto effect = [&mixer, done](void (MixerControls::*setter)(double)) {
        // Capturing mixer or engine by reference binds to the engine object itself, not to the
        // local reference, so the handlers stay valid after this function returns.
        return [&mixer, setter, done](const EncodableMap& args, MethodResult& result) {
            (mixer.*setter)(argDouble(args, audio::kValue, 0.0));
            done(result);
        };
    };
    return MethodTable{
        {audio::kLoadTrack,
         [this](const EncodableMap& args, MethodResult& result) {
             _loadInBackground(kMainPlayerTarget, argString(args, audio::kFilePath), result,
                               [this](std::shared_ptr<const PcmClip> clip) {
                                   // Answers with whatever installTrack returns for the clip,
                                   // which may be empty when the decode failed or a newer load
                                   // came.
                                   return EncodableValue(_engine.installTrack(std::move(clip)));
                               });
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
         [this](const EncodableMap& args, MethodResult& result) {
             // The deck is read once and captured by value, so the install targets the same deck
             // the load was keyed on.
             const int deck = deckArg(args);
             _loadInBackground(kFirstDeckTarget + deck, argString(args, audio::kFilePath), result,
                               [this, deck](std::shared_ptr<const PcmClip> clip) {
                                   return EncodableValue(_engine.installDeck(deck, std::move(clip)));
                               });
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
             // The crossfader spans both decks, so it takes no deck argument; a missing position
             // gives the middle, 0.5.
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
             // Answers with a map of the deck's position and duration.
             result.success(EncodableMap{{audio::kPosition, state.position}, {audio::kDuration, state.duration}});
         }},
        {audio::kPadLoad,
         [this, done](const EncodableMap& args, MethodResult& result) {
             const std::int32_t index = padArg(args);
             // An index out of range answers false at once, without starting a load.
             if (index < 0 || index >= AudioEngine::kPadCount) {
                 result.success(EncodableValue(false));
                 return;
             }
             // Answers whether the pad now holds the new sound; a file that cannot be
             // decoded leaves the pad's old sound in place.
             _loadInBackground(kFirstPadTarget + index, argString(args, audio::kFilePath), result,
                               [this, index](std::shared_ptr<const PcmClip> clip) {
                                   return EncodableValue(_engine.installPad(index, std::move(clip)));
                               });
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
             // Enabling answers whether the take succeeded, while disabling always answers true,
             // even when the guard in _releaseMicrophone ignores it.
             if (argBool(args, audio::kEnabled, false)) {
                 result.success(_takeMicrophone());
                 return;
             }
             _releaseMicrophone();
             result.success(true);
         }},
        {audio::kMicSetGain,
         [&mixer, done](const EncodableMap& args, MethodResult& result) {
             mixer.setMicGain(argDouble(args, audio::kGain, 1.0));
             done(result);
         }},
        {audio::kMicPreviewStart,
         [this](const EncodableMap&, MethodResult& result) { result.success(_takeMicrophone()); }},
        {audio::kMicPreviewStop,
         [this, done](const EncodableMap&, MethodResult& result) {
             _releaseMicrophone();
             done(result);
         }},
        {audio::kSetEqBass, effect(&MixerControls::setEqBass)},
        {audio::kSetEqMid, effect(&MixerControls::setEqMid)},
        {audio::kSetEqTreble, effect(&MixerControls::setEqTreble)},
        {audio::kSetReverbMix, effect(&MixerControls::setReverbMix)},
        {audio::kSetDelayTime, effect(&MixerControls::setDelayTime)},
        {audio::kSetDelayFeedback, effect(&MixerControls::setDelayFeedback)},
        {audio::kSetDelayMix, effect(&MixerControls::setDelayMix)},
        {audio::kDeviceStatus,
         [this](const EncodableMap&, MethodResult& result) { _answerDeviceStatus(result); }},
    };
}

bool AudioChannelHost::_takeMicrophone()
{
    // The count grows only when the engine accepts the request, so a failed take needs no release.
    if (!_engine.micEnable(true))
        return false;
    ++_microphoneUses;
    return true;
}

void AudioChannelHost::_releaseMicrophone()
{
    // A stop beyond this channel's own starts would take away another owner's microphone.
    if (_microphoneUses == 0)
        return;
    // With two takes and three releases, the third is ignored by the guard above, so
    // micEnable(false) runs once per successful take.
    --_microphoneUses;
    _engine.micEnable(false);
}

void AudioChannelHost::_answerDeviceStatus(MethodResult& result)
{
    namespace audio = protocol::audio;
    const bool isOpen = _engine.isRenderDeviceOpen();
    const AudioBackend backend = _engine.renderBackend();
    // A closed render device reports "none" whatever its backend; an open one reports "null" for
    // the null backend and "pulse" for every other backend.
    const std::string outputBackend = !isOpen ? "none" : (backend == AudioBackend::null ? "null" : "pulse");
    // The result moves into a shared pointer because the probe answers later through its callback.
    auto answer = std::make_shared<MethodResult>(std::move(result));
    _captureProbe->probe(backend, [answer, outputBackend](bool hasCaptureDevice) {
        answer->success(EncodableMap{{audio::kOutputBackend, outputBackend}, {audio::kHasCaptureDevice, hasCaptureDevice}});
    });
}

}  // namespace vlm
