/*
 * Turns the recording bridge's events into RecordingVmState and runs the screen's operations
 * through the bridge. The constructor subscribes to events and starts a file listing. Each event
 * kind updates its own fields, and a stop or a files event starts a new listing. Awaiting
 * operations hold a QPointer and touch state only while the view model still exists. Tasks not
 * waited on are handed to detach.
 */
#include "viewmodels/recording_view_model.h"

#include "platform/recording_bridge.h"
#include "platform/sound_settings_launcher.h"

#include <QPointer>

#include <algorithm>

namespace vlm::app {

namespace {

// Runs an operation without waiting for it; the task finishes by itself.
template <class T>
void detach(QCoro::Task<T> task)
{
    Q_UNUSED(task);
}

// Keeps levels in [0, 1]: 1.4 gives 1.0 and -0.2 gives 0.0.
double clampLevel(double level)
{
    // A NaN level reads as silence.
    return level > 0.0 ? std::min(level, 1.0) : 0.0;
}

}  // namespace

RecordingViewModel::RecordingViewModel(RecordingBridge& bridge, SettingsLauncher openSettings, QObject* parent)
    : StateNotifier<RecordingVmState>(RecordingVmState{}, parent),
      _bridge(bridge),
      _openSettings(openSettings ? std::move(openSettings) : SettingsLauncher(&SoundSettingsLauncher::open))
{
    _sub = _bridge.events().subscribe([this](const RecordingEvent& event) { _onEvent(event); },
                                      [](const PayloadError&) {});
    detach(_refreshFiles());
}

RecordingViewModel::~RecordingViewModel() = default;

void RecordingViewModel::provide(ProviderContainer& providers, RecordingBridge& bridge)
{
    providers.provide<RecordingViewModel>(
        [&bridge](ProviderContainer&) { return std::make_unique<RecordingViewModel>(bridge); });
}

void RecordingViewModel::_onEvent(const RecordingEvent& event)
{
    RecordingVmState next = state();
    if (const auto* level = event.as<RecordingLevelChanged>()) {
        next.inputLeft = clampLevel(level->left);
        next.inputRight = clampLevel(level->right);
        setState(std::move(next));
    } else if (const auto* elapsed = event.as<RecordingElapsed>()) {
        // Clamped into int range before the cast: -5 gives 0, and counts above INT32_MAX give
        // INT32_MAX.
        next.elapsedSeconds = static_cast<int>(std::clamp<std::int64_t>(elapsed->seconds, 0, INT32_MAX));
        setState(std::move(next));
    } else if (const auto* changed = event.as<RecordingStateChanged>()) {
        next.isRecording = changed->isRecording;
        // The file path is kept only while recording.
        next.recordingFilePath = changed->isRecording ? changed->filePath : std::nullopt;
        // On a stop, state is published twice: first the stopped flag, then the cleared meters and
        // elapsed time.
        setState(next);
        if (!changed->isRecording) {
            next.elapsedSeconds = 0;
            next.inputLeft = 0.0;
            next.inputRight = 0.0;
            setState(std::move(next));
            // A stop starts a listing, so a newly finished file shows up.
            detach(_refreshFiles());
        }
    } else if (event.as<RecordingFilesChanged>()) {
        detach(_refreshFiles());
    } else if (const auto* error = event.as<RecordingErrorEvent>()) {
        next.lastError = error->message;
        setState(std::move(next));
        // An error during a recording also asks the host to stop, without waiting.
        if (state().isRecording)
            detach(_bridge.stop());
    }
}

QCoro::Task<bool> RecordingViewModel::toggle()
{
    QPointer<RecordingViewModel> self(this);
    // The choice follows isRecording, which only host events change.
    if (!state().isRecording) {
        const bool started = co_await _bridge.start();
        // A refused start sets the message and the mic settings prompt. A failed stop sets
        // neither.
        if (!started && self) {
            RecordingVmState next = self->state();
            next.lastError = kStartFailedMessage;
            next.needsMicSettings = true;
            self->setState(std::move(next));
        }
        co_return started;
    }
    const CallOutcome stopped = co_await _bridge.stop();
    co_return stopped.succeeded();
}

QCoro::Task<bool> RecordingViewModel::refreshFiles()
{
    return _refreshFiles();
}

QCoro::Task<bool> RecordingViewModel::_refreshFiles()
{
    QPointer<RecordingViewModel> self(this);
    auto files = co_await _bridge.fetchFiles();
    // A failed listing or a destroyed view model leaves the list unchanged.
    if (!files || !self)
        co_return false;
    RecordingVmState next = self->state();
    next.files = std::move(*files);
    self->setState(std::move(next));
    co_return true;
}

QCoro::Task<bool> RecordingViewModel::deleteFile(QString filePath)
{
    QPointer<RecordingViewModel> self(this);
    const CallOutcome outcome = co_await _bridge.deleteFile(filePath);
    // A host that kept the file answered; only a call that failed on the way ends here.
    if (!self || (outcome.failure && outcome.failure->code != "NOT_DELETED"))
        co_return false;
    co_return co_await self->_refreshFiles();
}

QCoro::Task<bool> RecordingViewModel::rename(QString filePath, QString newName)
{
    // The rename call returns at once. The listing's result does not change the true returned.
    const std::optional<QString> renamed = _bridge.rename(filePath, newName);
    if (!renamed) {
        RecordingVmState next = state();
        next.lastError = kRenameRefusedMessage;
        setState(std::move(next));
        co_return false;
    }
    co_await _refreshFiles();
    co_return true;
}

void RecordingViewModel::clearError()
{
    RecordingVmState next = state();
    // Also drops the mic settings prompt that a failed start raised.
    next.lastError.reset();
    next.needsMicSettings = false;
    setState(std::move(next));
}

bool RecordingViewModel::openPermissionSettings()
{
    return _openSettings();
}

void RecordingViewModel::dispose()
{
    // Only the subscription is cancelled, so events stop reaching the state.
    _sub.cancel();
}

}  // namespace vlm::app
