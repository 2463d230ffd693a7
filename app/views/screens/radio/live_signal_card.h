/*
 * Declares the Live Signal card, the plain value snapshot that feeds it, and accessors that read
 * back its texts, status colour and child meters.
 */
#pragma once

#include "models/broadcast_state.h"
#include "models/broadcast_statistics.h"
#include "models/selected_audio_source.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

class SignalMeterRow;
class StereoSignalMeterRow;

// Everything the card shows, in one copyable snapshot; the defaults describe an idle, unmuted,
// mixed source with silent meters.
struct LiveSignalValues {
    BroadcastState state = BroadcastState::idle;
    BroadcastStatistics statistics;
    SelectedAudioSource source = SelectedAudioSource::mixed;
    QString inputDeviceLabel;
    bool isExternalInput = false;
    // Raw levels; the card passes them through meterVisualLevel before comparing them with its
    // ready threshold.
    double micLevel = 0.0;
    double leftLevel = 0.0;
    double rightLevel = 0.0;
    bool isMicMuted = false;
    bool isPlaylistMuted = false;
};

// Whether the selected source carries sound, with the microphone and output meters and,
// while live, the duration, bitrate and bytes sent.
class LiveSignalCard : public QWidget {
    Q_OBJECT
public:
    explicit LiveSignalCard(QWidget* parent = nullptr);

    void setValues(const LiveSignalValues& values);

    QString inputPillText() const;
    QString captionText() const;
    QString mainLineText() const;
    QString statusText() const;
    QColor statusColor() const { return _statusColor; }
    SignalMeterRow* micMeter() const { return _mic; }
    StereoSignalMeterRow* outputMeters() const { return _output; }
    QWidget* statistics() const { return _stats; }

private:
    QLabel* _inputIcon = nullptr;
    QLabel* _inputPill = nullptr;
    QLabel* _sourceIcon = nullptr;
    QLabel* _caption = nullptr;
    QLabel* _mainLine = nullptr;
    QLabel* _statusPill = nullptr;
    // The colour of the current status, reused for the source icon and the microphone meter.
    QColor _statusColor;
    // The key of the last icon draw; setValues redraws the icons only when the key it computes
    // differs.
    qint64 _iconKey = -1;
    SignalMeterRow* _mic = nullptr;
    StereoSignalMeterRow* _output = nullptr;
    QWidget* _stats = nullptr;
    QLabel* _duration = nullptr;
    QLabel* _bitrate = nullptr;
    QLabel* _sent = nullptr;
};

}  // namespace vlm::app
