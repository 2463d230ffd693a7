#pragma once

// The names of the recording channel pair, shared by the host that serves it and the bridge that calls it.
namespace vlm::protocol::recording {

// Methods.
inline constexpr const char* kStart = "start";
inline constexpr const char* kStop = "stop";
inline constexpr const char* kDelete = "delete";
inline constexpr const char* kListFiles = "listFiles";

// Argument keys, and the keys of each file that listFiles answers.
inline constexpr const char* kFilePath = "filePath";
inline constexpr const char* kFileName = "fileName";
inline constexpr const char* kSizeBytes = "sizeBytes";
inline constexpr const char* kCreatedAtMs = "createdAtMs";

// Event types and their keys.
inline constexpr const char* kStateEvent = "state";
inline constexpr const char* kElapsedEvent = "elapsed";
inline constexpr const char* kLevelEvent = "level";
inline constexpr const char* kFilesChangedEvent = "filesChanged";
inline constexpr const char* kErrorEvent = "error";
inline constexpr const char* kIsRecording = "isRecording";
inline constexpr const char* kSeconds = "seconds";
inline constexpr const char* kLeft = "left";
inline constexpr const char* kRight = "right";
inline constexpr const char* kMessage = "message";

}  // namespace vlm::protocol::recording
