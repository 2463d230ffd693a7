#include "recording_channel_host.h"

#include "protocol/argument_readers.h"
#include "protocol/channel_names.h"
#include "protocol/recording_protocol.h"
#include "recording_deletion.h"
#include "recording_listing.h"

#include <QByteArray>

#include <algorithm>

namespace vlm {

using engine::MethodResult;

RecordingChannelHost::RecordingChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget,
                                           ProgramAudio& audio, DrainSignal& renderReports)
    : _events(drainTarget, DrainRequest::Recorder),
      _recorder(audio, renderReports, [this](RecorderEventRecord record) { _events.queue(std::move(record)); }),
      _methods(_makeMethodTable()),
      _channels(messenger, protocol::kRecordingMethods, protocol::kRecordingEvents,
                [this](const engine::MethodCall& call, MethodResult& result) { _methods.dispatch(call, result); })
{
}

RecordingChannelHost::~RecordingChannelHost()
{
    _recorder.stop();
}

void RecordingChannelHost::drainEvents()
{
    // Nothing queued is newer than the meter's reports: a recording's start is queued in the
    // call that adds its tap, and its stop moves the meter's last reports into the queue first.
    std::vector<RecorderEventRecord> records = _events.take();
    const bool hasWriteFailure = std::any_of(records.begin(), records.end(), [](const RecorderEventRecord& record) {
        return record.kind == RecorderEventKind::error;
    });
    // After a write failure the recording's levels no longer describe its file: its stop follows.
    if (!hasWriteFailure) {
        for (RecorderEventRecord& record : _recorder.takeMeterReports())
            records.push_back(std::move(record));
    }
    for (const RecorderEventRecord& record : records) {
        if (!_channels.hasListener()) {
            continue;
        }
        if (const auto map = recorderEventMap(record)) {
            _channels.sendEvent(*map);
        }
    }
    // The failed recording ends as with "stop"; its events follow the error in the next drain.
    if (hasWriteFailure) {
        _recorder.stopAfterWriteFailure();
    }
}

MethodTable RecordingChannelHost::_makeMethodTable()
{
    namespace recording = protocol::recording;
    return MethodTable{
        {recording::kStart,
         [this](const EncodableMap&, MethodResult& result) { result.success(EncodableValue(_recorder.start())); }},
        {recording::kStop,
         [this](const EncodableMap&, MethodResult& result) {
             _recorder.stop();
             result.success();
         }},
        {recording::kDelete,
         [this](const EncodableMap& args, MethodResult& result) {
             const QString path = QString::fromUtf8(QByteArray::fromStdString(argString(args, recording::kFilePath)));
             const bool isDeleted = !path.isEmpty() && deleteRecording(path, _recorder.writingFile());
             _recorder.reportFilesChanged();
             // The caller learns whether the file is gone, so a refusal is not taken for success.
             result.success(isDeleted);
         }},
        {recording::kListFiles,
         [](const EncodableMap&, MethodResult& result) { result.success(recordingListValue(listRecordings())); }},
    };
}

}  // namespace vlm
