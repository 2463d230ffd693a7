#pragma once

#include "protocol/channel_names.h"
#include "models/recorded_file.h"
#include "models/recording_event.h"
#include "platform/channel_client.h"
#include "platform/event_stream.h"
#include "platform/recording_fallback.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace vlm::app {

// The application's end of the recording channel pair; renames recordings itself. Without
// the native stack it records through RecordingFallback and sends nothing. Failures follow
// the bridges' one rule: no throw, a neutral result, a warning and callFailures().
class RecordingBridge {
public:
    inline static const std::string kMethodChannel = protocol::kRecordingMethods;
    inline static const std::string kEventChannel = protocol::kRecordingEvents;

    // An empty recordings folder means <Documents>/Recordings. Calls in flight resume into
    // the bridge, so it must outlive them.
    RecordingBridge(engine::BinaryMessenger* messenger, bool nativeStackReady, QString recordingsFolder = {});

    static RecordingBridge& instance();

    EventStream<RecordingEvent>& events();
    EventStream<ChannelFailure>& callFailures() { return _client.failures(); }

    QCoro::Task<bool> start();
    QCoro::Task<CallOutcome> stop();
    QCoro::Task<std::vector<RecordedFile>> listFiles();
    // As listFiles, but none when the call failed or its answer could not be read.
    QCoro::Task<std::optional<std::vector<RecordedFile>>> fetchFiles();
    // Fails (NOT_DELETED) when the host answers that the file was not deleted.
    QCoro::Task<CallOutcome> deleteFile(QString filePath);
    // The new path, the same path when nothing changes, or none when refused (also for the
    // file a recording is writing).
    std::optional<QString> rename(const QString& filePath, const QString& newName);
    bool isSupported() const { return true; }

    static bool isValidFileBaseName(const QString& name);
    QString recordingsDir() const;

private:
    QCoro::Task<CallOutcome> _invokeVoid(std::string method, std::optional<engine::EncodableMap> arguments = {});
    RecordingFallback& fallback();

    bool _nativeStackReady = false;
    engine::BinaryMessenger* _messenger = nullptr;
    QString _recordingsFolder;
    ChannelClient _client;
    std::unique_ptr<EventStream<RecordingEvent>> _events;
    EventSubscription _writingWatch;
    // The file the running recording writes, as the host's state event named it.
    std::optional<QString> _writingFilePath;
    std::unique_ptr<RecordingFallback> _fallback;
};

}  // namespace vlm::app
