#pragma once

// The names of the broadcast channel pair, shared by the host that serves it and the bridge that calls it.
namespace vlm::protocol::broadcast {

// Methods.
inline constexpr const char* kStart = "start";
inline constexpr const char* kStop = "stop";
inline constexpr const char* kCurrentState = "currentState";
inline constexpr const char* kSetSource = "setSource";
inline constexpr const char* kSetMicMuted = "setMicMuted";
inline constexpr const char* kSetMicVolume = "setMicVolume";
inline constexpr const char* kSetPlaylistVolume = "setPlaylistVolume";
inline constexpr const char* kSetMicBoost = "setMicBoost";
inline constexpr const char* kSetSidechain = "setSidechain";
inline constexpr const char* kStartProgramVideo = "startProgramVideo";
inline constexpr const char* kAppendProgramVideoFrame = "appendProgramVideoFrame";
inline constexpr const char* kStopProgramVideo = "stopProgramVideo";
inline constexpr const char* kStartScreenCapture = "startScreenCapture";
inline constexpr const char* kStopScreenCapture = "stopScreenCapture";

// Argument keys.
inline constexpr const char* kChannelId = "channelId";
inline constexpr const char* kChannelName = "channelName";
inline constexpr const char* kServerUrl = "serverUrl";
inline constexpr const char* kStreamKey = "streamKey";
inline constexpr const char* kPort = "port";
inline constexpr const char* kBitrate = "bitrate";
inline constexpr const char* kIsStereo = "isStereo";
inline constexpr const char* kAutoReconnect = "autoReconnect";
inline constexpr const char* kMaxReconnectAttempts = "maxReconnectAttempts";
inline constexpr const char* kSource = "source";
inline constexpr const char* kMuted = "muted";
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kBoost = "boost";
inline constexpr const char* kEnabled = "enabled";
inline constexpr const char* kAmount = "amount";
inline constexpr const char* kWidth = "width";
inline constexpr const char* kHeight = "height";
inline constexpr const char* kFps = "fps";
inline constexpr const char* kBitrateKbps = "bitrateKbps";
inline constexpr const char* kRgba = "rgba";

// Values of the source argument.
inline constexpr const char* kSourceMic = "MIC";
inline constexpr const char* kSourcePlaylist = "PLAYLIST";
inline constexpr const char* kSourceMixed = "MIXED";

// The texts of a session's state, in state events and the currentState answer.
inline constexpr const char* kIdle = "IDLE";
inline constexpr const char* kConnecting = "CONNECTING";
inline constexpr const char* kConnected = "CONNECTED";
inline constexpr const char* kLive = "LIVE";
inline constexpr const char* kReconnecting = "RECONNECTING";
inline constexpr const char* kError = "ERROR";
inline constexpr const char* kDisconnected = "DISCONNECTED";

// Event types and their keys.
inline constexpr const char* kStateEvent = "state";
inline constexpr const char* kStatsEvent = "stats";
inline constexpr const char* kErrorEvent = "error";
inline constexpr const char* kLogEvent = "log";
inline constexpr const char* kState = "state";
inline constexpr const char* kUptimeMs = "uptimeMs";
inline constexpr const char* kDroppedFrames = "droppedFrames";
inline constexpr const char* kBytesSent = "bytesSent";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kCode = "code";
inline constexpr const char* kTimestampMs = "timestampMs";
inline constexpr const char* kSeverity = "severity";
inline constexpr const char* kSeverityWarning = "WARNING";
inline constexpr const char* kSeverityError = "ERROR";

// The log line of a session that is about to wait and try again; it names no cause.
inline constexpr const char* kReconnectingLog = "Reconnecting…";

}  // namespace vlm::protocol::broadcast
