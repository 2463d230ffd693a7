#pragma once

#include "models/recording_event.h"
#include "models/recording_vm_state.h"
#include "platform/event_stream.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace vlm::app {

class RecordingBridge;

// The application's view of the full-mix recorder: the host's recording events as one
// state record, the saved recordings, and the operations the screens call. It reaches the
// host and the files only through the recording bridge. UI thread only.
class RecordingViewModel : public StateNotifier<RecordingVmState> {
    Q_OBJECT
public:
    inline static const std::string kStartFailedMessage = "Failed to start recording — mic in use?";
    inline static const std::string kRenameRefusedMessage = "Could not rename — name in use or invalid.";

    // Starts the desktop's sound settings; false when none could be started.
    using SettingsLauncher = std::function<bool()>;

    explicit RecordingViewModel(RecordingBridge& bridge, SettingsLauncher openSettings = {}, QObject* parent = nullptr);
    ~RecordingViewModel() override;

    // Registers the view model on the process-wide bridge, made on its first read.
    static void provide(ProviderContainer& providers, RecordingBridge& bridge);

    // Starts when idle, else stops. False when the host refused the start or a call failed.
    QCoro::Task<bool> toggle();
    // False when the listing failed; the list then stays as it was.
    QCoro::Task<bool> refreshFiles();
    // False when the call failed (the list is then not refreshed); a host that kept the
    // file still answers true, so callers check the file itself.
    QCoro::Task<bool> deleteFile(QString filePath);
    QCoro::Task<bool> rename(QString filePath, QString newName);
    void clearError();
    // Opens the desktop's sound settings; false when no settings program could be started.
    bool openPermissionSettings();

    void dispose();

private:
    void _onEvent(const RecordingEvent& event);
    QCoro::Task<bool> _refreshFiles();

    RecordingBridge& _bridge;
    SettingsLauncher _openSettings;
    EventSubscription _sub;
};

}  // namespace vlm::app
