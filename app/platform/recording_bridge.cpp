/*
 * Sends recording commands to the host over a method channel, or to a local fallback when the
 * native audio stack is not ready. The event stream is created on first use, and a subscription on
 * it remembers the file currently being written so rename can refuse it. File listings are decoded
 * entry by entry, and any bad entry fails the whole listing. A delete that the host answers with
 * false becomes a failed call. Rename checks the new name and folder on the desktop side and never
 * replaces an existing file.
 */
#include "platform/recording_bridge.h"

#include "protocol/recording_protocol.h"

#include "platform/call_arguments.h"
#include "platform/desktop_platform.h"
#include "platform/host_event_stream.h"
#include "platform/host_payload_decoders.h"
#include "platform/host_messenger.h"
#include "platform/recording_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vlm::app {

namespace recording = protocol::recording;

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

RecordingBridge::RecordingBridge(engine::BinaryMessenger* messenger, bool nativeStackReady, QString recordingsFolder)
    : _nativeStackReady(nativeStackReady),
      _messenger(messenger),
      _recordingsFolder(std::move(recordingsFolder)),
      _client(messenger, kMethodChannel)
{
}

// One bridge for the process, built on the first call; with no folder given, recordingsDir falls
// back to Documents/Recordings.
RecordingBridge& RecordingBridge::instance()
{
    static RecordingBridge bridge(hostMessenger(), DesktopPlatform::nativeAudioStackReady());
    return bridge;
}

QString RecordingBridge::recordingsDir() const
{
    if (!_recordingsFolder.isEmpty())
        return _recordingsFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents location the folder is empty, and rename's folder check and the fallback's
    // listing get an empty path.
    if (documents.isEmpty())
        return {};
    return documents + QStringLiteral("/Recordings");
}

EventStream<RecordingEvent>& RecordingBridge::events()
{
    // Built lazily so the host event channel is only opened when something listens.
    if (!_events) {
        _events = makeHostEventStream<RecordingEvent>(_messenger, _nativeStackReady, kEventChannel, &decodeRecordingEvent);
        _writingWatch = _events->subscribe([this](const RecordingEvent& event) {
            if (const auto* state = event.as<RecordingStateChanged>()) {
                // Cleared on every state change, so a stop, or a start reported without a path,
                // leaves no file marked as being written.
                _writingFilePath.reset();
                if (state->isRecording && state->filePath)
                    _writingFilePath = QString::fromStdString(*state->filePath);
            }
        });
    }
    return *_events;
}

RecordingFallback& RecordingBridge::fallback()
{
    // Creating the fallback also creates the event stream, because it is built on events().
    if (!_fallback)
        _fallback = std::make_unique<RecordingFallback>(events(), recordingsDir());
    return *_fallback;
}

QCoro::Task<CallOutcome> RecordingBridge::_invokeVoid(std::string method, std::optional<EncodableMap> arguments)
{
    // Without the native stack no call is made and the default outcome is returned.
    if (!_nativeStackReady)
        co_return CallOutcome{};
    co_return co_await _client.invoke(std::move(method), std::move(arguments));
}

QCoro::Task<bool> RecordingBridge::start()
{
    if (!_nativeStackReady)
        co_return fallback().start();
    auto outcome = co_await _client.invoke(recording::kStart);
    const auto* started = outcome.value.get<bool>();
    // True only for a bool true reply; a failed call, a null reply or any other kind gives false.
    co_return started && *started;
}

QCoro::Task<CallOutcome> RecordingBridge::stop()
{
    // Not a coroutine: the fallback stops right away at the call, and the returned task then
    // yields the default outcome, since the stack is not ready.
    if (!_nativeStackReady)
        fallback().stop();
    return _invokeVoid(recording::kStop);
}

QCoro::Task<std::vector<RecordedFile>> RecordingBridge::listFiles()
{
    auto files = co_await fetchFiles();
    // A failed fetch and an empty folder both give an empty list here; fetchFiles tells them
    // apart.
    co_return files.value_or(std::vector<RecordedFile>{});
}

QCoro::Task<std::optional<std::vector<RecordedFile>>> RecordingBridge::fetchFiles()
{
    if (!_nativeStackReady)
        co_return RecordingFiles::list(recordingsDir());
    auto outcome = co_await _client.invoke(recording::kListFiles);
    std::vector<RecordedFile> files;
    if (!outcome.succeeded())
        co_return std::nullopt;
    // A null reply means the host has no recordings, not an error.
    if (outcome.value.isNull())
        co_return files;
    const auto* entries = outcome.value.get<EncodableList>();
    if (!entries) {
        _client.reportBadReply(recording::kListFiles, "Expected a list, got " + PayloadMap::kindName(outcome.value));
        co_return std::nullopt;
    }
    // One unreadable entry fails the whole listing.
    for (const auto& entry : *entries) {
        auto map = PayloadMap::fromPayload(entry);
        // A non-map entry keeps its map error so that both kinds of failure are reported by the
        // same path below.
        auto file = map.value ? decodeRecordedFile(std::move(*map.value)) : Decoded<RecordedFile>::failure(*map.error);
        if (!file.value) {
            _client.reportBadReply(recording::kListFiles, file.error->message);
            co_return std::nullopt;
        }
        files.push_back(std::move(*file.value));
    }
    co_return files;
}

QCoro::Task<CallOutcome> RecordingBridge::deleteFile(QString filePath)
{
    CallOutcome outcome;
    if (!_nativeStackReady) {
        // The fallback's bool result goes into the outcome's value, so the check below treats it
        // like a host reply.
        outcome.value = fallback().deleteFile(filePath);
    } else {
        EncodableMap arguments;
        arguments.set(EncodableValue(std::string(recording::kFilePath)), encodeText(filePath));
        outcome = co_await _client.invoke(recording::kDelete, std::move(arguments));
    }
    // The host answers whether the file is gone; a refusal is a failure of the call.
    const auto* isDeleted = outcome.value.get<bool>();
    // Only an explicit false is turned into NOT_DELETED; a reply of another kind is passed back
    // unchanged.
    if (outcome.succeeded() && isDeleted && !*isDeleted) {
        outcome.failure = ChannelFailure{kMethodChannel, recording::kDelete, "NOT_DELETED",
                                         "the recording " + filePath.toStdString() + " was not deleted"};
        _client.report(*outcome.failure);
    }
    co_return outcome;
}

// Applies the name rules Windows enforces on every platform: not empty, no trailing dot, no
// control characters below 0x20 and none of the listed characters.
bool RecordingBridge::isValidFileBaseName(const QString& name)
{
    if (name.isEmpty() || name.endsWith(QLatin1Char('.')))
        return false;
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    for (const QChar character : name) {
        if (character.unicode() < 0x20 || forbidden.contains(character))
            return false;
    }
    static const QStringList reserved = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                         "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                         "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // Reserved device names are matched on the part before the first dot, ignoring case: "con.txt"
    // has stem "CON" and is refused, while "console" is allowed.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).toUpper();
    return !reserved.contains(stem);
}

std::optional<QString> RecordingBridge::rename(const QString& filePath, const QString& newName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty() || !isValidFileBaseName(name))
        return std::nullopt;
    // Only regular files directly inside the recordings folder are renamed.
    if (!RecordingFiles::isRecordingInFolder(filePath, recordingsDir()))
        return std::nullopt;
    // Ensures the subscription exists; without it _writingFilePath would never be set.
    events();
    if (_writingFilePath && RecordingFiles::isSameFile(filePath, *_writingFilePath))
        return std::nullopt;
    // The old extension is kept: "/r/take.wav" renamed to "b" becomes "/r/b.wav", and a new name
    // of "b.wav" becomes "/r/b.wav.wav".
    const int slash = filePath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : filePath.left(slash);
    const QString oldName = filePath.mid(slash + 1);
    const int dot = oldName.lastIndexOf(QLatin1Char('.'));
    // dot > 0 treats a leading dot as part of the name, so ".take" has no extension to keep.
    const QString extension = dot > 0 ? oldName.mid(dot) : QString();
    const QString newPath = folder.isEmpty() ? name + extension : folder + QLatin1Char('/') + name + extension;
    // An unchanged name returns the path untouched without calling the file system.
    if (newPath == filePath)
        return filePath;
    QString errorText;
    switch (RecordingFiles::renameWithoutReplacing(filePath, newPath, &errorText)) {
    case RecordingFiles::RenameResult::renamed:
        return QFileInfo(newPath).absoluteFilePath();
    case RecordingFiles::RenameResult::targetExists:
        // An existing target is refused quietly; only a real rename error is reported to the
        // channel below.
        return std::nullopt;
    case RecordingFiles::RenameResult::failed:
        break;
    }
    _client.report(ChannelFailure{kMethodChannel, "rename", "RENAME_FAILED", errorText.toStdString()});
    return std::nullopt;
}

}  // namespace vlm::app
