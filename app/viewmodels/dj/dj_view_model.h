#pragma once

#include "models/dj/dj_vm_state.h"
#include "platform/audio_transport_bridge.h"
#include "platform/preferences.h"
#include "util/debouncer.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"
#include "viewmodels/dj/tap_tempo_tracker.h"

#include <QElapsedTimer>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vlm::app {

// Where the DJ view model takes its time: a monotonic clock for taps, anchors and the
// position estimate, and the epoch clock for cue ids only. Empty members use the system's.
struct DjClock {
    std::function<qint64()> monotonicMicros;
    std::function<qint64()> epochMicros;
};

// The two-deck DJ mode: deck settings, transport and hot cues turned into the host's deck
// calls, the positions polled back every 250 ms while a deck plays, tap tempo and sync,
// and the settings saved 300 ms after a change. A failed host call leaves the state as it was.
class DjViewModel : public StateNotifier<DjVmState> {
    Q_OBJECT
public:
    inline static const QString kDeckA = QStringLiteral("A");
    inline static const QString kDeckB = QStringLiteral("B");
    inline static const QString kSettingsKey = QStringLiteral("dj_settings_json");
    inline static const QString kUnreadableSuffix = QStringLiteral(".unreadable");
    static constexpr int kPollIntervalMs = 250;
    static constexpr int kIdlePollLimit = 8;
    // Within this of its end, a deck that did not move between two polls was stopped by the host.
    static constexpr double kEndToleranceSeconds = 0.020;
    static constexpr quint32 kCuePalette[8] = {0xFF6C5CE7, 0xFFFF4757, 0xFF2ED573, 0xFFFFA502,
                                               0xFF1E90FF, 0xFFFFD700, 0xFFFF69B4, 0xFF00CED1};

    // Applies the saved settings at once and sends the crossfader to the host.
    DjViewModel(AudioTransportBridge& bridge, Preferences& preferences, DjClock clock = {}, QObject* parent = nullptr);
    ~DjViewModel() override;

    // Registers the view model, made on its first read (only the DJ screen reads it).
    static void provide(ProviderContainer& providers, AudioTransportBridge& bridge);

    QCoro::Task<void> loadDeck(QString deck, AudioTrack track);
    QCoro::Task<void> togglePlay(QString deck);
    QCoro::Task<void> seek(QString deck, double seconds);
    double estimatedPosition(const QString& deck) const;

    QCoro::Task<void> setSpeed(QString deck, double speed);
    QCoro::Task<void> setPitch(QString deck, double semitones);
    QCoro::Task<void> setFilter(QString deck, double value);
    QCoro::Task<void> resetFilter(QString deck);
    void setBpm(const QString& deck, double bpm);
    void resetBpm(const QString& deck);
    void tapTempo(const QString& deck);
    QCoro::Task<void> syncActiveDeck();
    void setActiveDeck(int index);
    QCoro::Task<void> setCrossfade(double value);

    void addCueAt(const QString& deck, double seconds);
    void removeCue(const QString& deck, const QString& id);
    QCoro::Task<void> jumpToCue(QString deck, CuePoint cue);

    // The screen has shown the failed load.
    void clearUnplayableFile();

    bool isLoaded() const { return _loaded; }
    bool isPolling() const { return _pollTimer.isActive(); }

    // Stops polling and writes a pending save at once.
    void dispose();
    // Writes pending debounced saves now.
    void flushSaves();

private:
    struct Anchor {
        double position = 0.0;
        // Monotonic microseconds at which the deck last started from `position`.
        std::optional<qint64> startedAt;
        // The position the previous poll brought, to tell a deck the host stopped at its end.
        std::optional<double> lastPolled;
    };

    QCoro::Task<void> _load();
    void _applySaved(const QString& raw);
    QCoro::Task<bool> _applyDeckSettingsToNative(const QString& deck, const DeckState& record);
    void _schedulePersist();
    void _flushPersist();
    QString _settingsJson(const DjVmState& state) const;
    void _wakePolling();
    QCoro::Task<void> _poll();
    void _applyPolled(const QString& deck, const DeckPlayback& playback);
    Anchor& _anchor(const QString& deck);
    const Anchor& _anchor(const QString& deck) const;
    qint64 _nowMicros() const;
    QString _nextCueId();

    AudioTransportBridge& _bridge;
    Preferences& _preferences;
    DjClock _clock;
    QElapsedTimer _stopwatch;
    TapTempoTracker _tapTracker;
    Debouncer _persistTimer;
    bool _loaded = false;
    bool _disposed = false;
    QTimer _pollTimer;
    int _idleTicks = 0;
    Anchor _anchorA;
    Anchor _anchorB;
    qint64 _lastCueId = 0;
};

}  // namespace vlm::app
