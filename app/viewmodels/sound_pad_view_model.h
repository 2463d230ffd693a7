#pragma once

#include "models/sound_pad_vm_state.h"
#include "models/sound_preset.h"
#include "platform/audio_transport_bridge.h"
#include "platform/completion_gate.h"
#include "platform/preferences.h"
#include "util/debouncer.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <QByteArray>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace vlm::app {

// Where the pads find the documents folder, the packaged sounds and the time of the
// re-trigger guard.
struct SoundPadEnvironment {
    std::function<std::optional<QString>()> documentsDirectory;
    std::function<std::optional<QByteArray>(const QString& assetKey)> readAsset;
    std::function<QStringList()> assetKeys;
    // Microseconds on a clock that never goes back.
    std::function<qint64()> monotonicMicros;

    // The user's documents folder, the module's resources and a steady clock.
    static SoundPadEnvironment standard();
};

// The sixteen sound pads: what each holds, the host's pad commands, the pads the host
// reports sounding, and the saved pads (restored, or the six home presets, at creation).
// Everything runs on the UI thread.
class SoundPadViewModel : public StateNotifier<SoundPadVmState> {
    Q_OBJECT
public:
    inline static const QString kPadsKey = QStringLiteral("sound_pads_json");
    inline static const QString kUnreadableSuffix = QStringLiteral(".unreadable");
    static constexpr qint64 kTriggerGuardMicros = 120'000;

    // Reads the saved pads at once, then sends them to the host without waiting.
    SoundPadViewModel(AudioTransportBridge& bridge, Preferences& preferences,
                      SoundPadEnvironment environment = SoundPadEnvironment::standard(), QObject* parent = nullptr);
    ~SoundPadViewModel() override;

    static void provide(ProviderContainer& providers, AudioTransportBridge& bridge);

    // Plays a loaded pad whose file exists, once the load has ended; one call per pad toward
    // the host at a time, and at most one per 120 ms.
    QCoro::Task<void> trigger(int index);
    QCoro::Task<void> stop(int index);
    QCoro::Task<void> stopAll();
    QCoro::Task<void> setVolume(int index, double volume);
    QCoro::Task<void> setLooping(int index, bool looping);
    // Puts a file on a pad. False when the host could not load it: the pad keeps its file
    // and label (and the host its sound), and nothing is saved.
    QCoro::Task<bool> assignFile(int index, QString path, QString label);
    // Copies the packaged sound into <Documents>/SoundPads unless a file of that name is
    // there already (on a worker), then assigns the copy. False when the copy or the load failed.
    QCoro::Task<bool> loadPreset(int index, SoundPreset preset);
    // The six home presets onto pads 1 to 6.
    QCoro::Task<void> loadDefaultHomePads();

    std::vector<SoundPreset> listAvailablePresets() const;

    // Completes once the saved pads (or the home presets) have been sent to the host.
    QCoro::Task<void> waitUntilLoaded();

    // Writes a pending save at once and stops listening to the host.
    void dispose();
    // Writes pending debounced saves now.
    void flushSaves();

private:
    // The pads read from the store; the raw value is kept aside when anything was dropped.
    std::vector<SoundPad> _readSavedPads();
    QCoro::Task<void> _load(std::shared_ptr<CompletionGate> loaded);
    void _onAudioEvent(const AudioEvent& event);
    void _replacePad(const SoundPad& pad);
    void _schedulePersist();
    void _write();

    AudioTransportBridge& _bridge;
    Preferences& _preferences;
    SoundPadEnvironment _environment;
    EventSubscription _eventSubscription;
    Debouncer _persistTimer;
    std::set<int> _triggersInFlight;
    std::map<int, qint64> _lastTriggerAt;
    // Pads whose saved file the host could not load at start: shown, never played.
    std::set<int> _padsWithoutSound;
    std::shared_ptr<CompletionGate> _loaded;
    bool _disposed = false;
};

}  // namespace vlm::app
