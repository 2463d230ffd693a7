#pragma once

// The names of the audio channel pair, shared by the host that serves it and the bridge that calls it.
namespace vlm::protocol::audio {

// Methods.
inline constexpr const char* kLoadTrack = "loadTrack";
inline constexpr const char* kPlay = "play";
inline constexpr const char* kPause = "pause";
inline constexpr const char* kStop = "stop";
inline constexpr const char* kSeek = "seek";
inline constexpr const char* kSetVolume = "setVolume";
inline constexpr const char* kDeckLoad = "deckLoad";
inline constexpr const char* kDeckPlay = "deckPlay";
inline constexpr const char* kDeckPause = "deckPause";
inline constexpr const char* kDeckSeek = "deckSeek";
inline constexpr const char* kDeckSetSpeed = "deckSetSpeed";
inline constexpr const char* kDeckSetPitch = "deckSetPitch";
inline constexpr const char* kDeckSetFilter = "deckSetFilter";
inline constexpr const char* kDeckCrossfade = "deckCrossfade";
inline constexpr const char* kDeckGetState = "deckGetState";
inline constexpr const char* kPadLoad = "padLoad";
inline constexpr const char* kPadTrigger = "padTrigger";
inline constexpr const char* kPadStop = "padStop";
inline constexpr const char* kPadSetVolume = "padSetVolume";
inline constexpr const char* kPadSetLooping = "padSetLooping";
inline constexpr const char* kMicEnable = "micEnable";
inline constexpr const char* kMicSetGain = "micSetGain";
inline constexpr const char* kMicPreviewStart = "micPreviewStart";
inline constexpr const char* kMicPreviewStop = "micPreviewStop";
inline constexpr const char* kSetEqBass = "setEqBass";
inline constexpr const char* kSetEqMid = "setEqMid";
inline constexpr const char* kSetEqTreble = "setEqTreble";
inline constexpr const char* kSetReverbMix = "setReverbMix";
inline constexpr const char* kSetDelayTime = "setDelayTime";
inline constexpr const char* kSetDelayFeedback = "setDelayFeedback";
inline constexpr const char* kSetDelayMix = "setDelayMix";
// Answers the output backend ("pulse", "null", or "none" when the render device is not open)
// and whether a capture device exists.
inline constexpr const char* kDeviceStatus = "deviceStatus";

// Argument and reply keys.
inline constexpr const char* kFilePath = "filePath";
inline constexpr const char* kTitle = "title";
inline constexpr const char* kArtist = "artist";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kDuration = "duration";
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kDeck = "deck";
inline constexpr const char* kSpeed = "speed";
inline constexpr const char* kPitch = "pitch";
inline constexpr const char* kValue = "value";
inline constexpr const char* kIndex = "index";
inline constexpr const char* kLooping = "looping";
inline constexpr const char* kEnabled = "enabled";
inline constexpr const char* kGain = "gain";
inline constexpr const char* kOutputBackend = "outputBackend";
inline constexpr const char* kHasCaptureDevice = "hasCaptureDevice";

// The deck argument names deck B with this text; anything else means deck A.
inline constexpr const char* kDeckB = "B";

// Event types and their keys.
inline constexpr const char* kVuEvent = "vu";
inline constexpr const char* kMicVuEvent = "micVu";
inline constexpr const char* kPositionEvent = "position";
inline constexpr const char* kPlaybackStateEvent = "playbackState";
inline constexpr const char* kPadStateEvent = "padState";
inline constexpr const char* kTrackCompleteEvent = "trackComplete";
inline constexpr const char* kInputDeviceEvent = "inputDevice";
// Read by the application only; this host never sends it.
inline constexpr const char* kRemoteCommandEvent = "remoteCommand";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kLeft = "left";
inline constexpr const char* kRight = "right";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kIsPlaying = "isPlaying";
inline constexpr const char* kPlaying = "playing";
inline constexpr const char* kLabel = "label";
inline constexpr const char* kExternal = "external";
// The deck key of the main player's events.
inline constexpr const char* kMainDeck = "main";

}  // namespace vlm::protocol::audio
