#pragma once

#include "models/recorded_file.h"
#include "models/recording_vm_state.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vlm::app {

class AudioTransportBridge;
class AudioViewModel;
class BroadcastViewModel;
class CardStyle;
class PreviewPlayer;
class ProviderContainer;
class RecordingConsoleCard;
class RecordingViewModel;
class RecordingsLibrary;
class SessionCard;
class StatusPill;

// The recorder page: header, recorder console and session card (side by side from 820
// wide), and the library of saved recordings with an in-page preview. While shown it holds
// one microphone-preview reference, so the meter moves while nothing records.
class RecordingsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideLayoutWidth = 820;

    RecordingsScreen(ProviderContainer& providers, AudioTransportBridge& audioBridge, QWidget* parent = nullptr);
    ~RecordingsScreen() override;

    bool isWideLayout() const { return _wide; }
    bool holdsMicPreview() const { return _holdsMicPreview; }
    std::optional<QString> previewPath() const { return _playingPath; }
    bool isPreviewPlaying() const { return _isPlaying; }

    RecordingConsoleCard* consoleCard() const { return _console; }
    CardStyle* consoleWrapper() const { return _consoleWrapper; }
    SessionCard* sessionCard() const { return _session; }
    CardStyle* sessionWrapper() const { return _sessionWrapper; }
    RecordingsLibrary* library() const { return _library; }
    StatusPill* headerPill() const { return _headerPill; }

    // The meter's levels: the recorder's while recording, else per side the output level
    // when above 0.001, else the microphone level.
    static std::pair<double, double> meterLevels(bool isRecording, double inputLeft, double inputRight, double vuLeft,
                                                 double vuRight, double micVu);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _buildWidgets();
    void _applyLayout(bool wide);
    void _onRecordingChanged();
    void _showPendingError();
    void _render();
    void _renderMeter();
    void _renderRows();
    void _clearPreview();
    // The preview stopped, or could not start, on this error.
    void _showPlayError(const QString& error);
    void _takeMicPreview();
    void _releaseMicPreview();

    QCoro::Task<void> _toggleRecording(bool wasRecording);
    QCoro::Task<void> _togglePlay(RecordedFile file);
    QCoro::Task<void> _stopPreview();
    QCoro::Task<void> _renameFlow(RecordedFile file);
    QCoro::Task<void> _deleteFlow(RecordedFile file);
    QCoro::Task<void> _share(RecordedFile file);
    void _openSettings();

    RecordingViewModel& _recording;
    AudioViewModel& _audio;
    BroadcastViewModel& _broadcast;
    AudioTransportBridge& _audioBridge;
    PreviewPlayer* _player = nullptr;
    std::optional<QString> _playingPath;
    bool _isPlaying = false;
    qint64 _positionMs = 0;
    qint64 _durationMs = 0;
    bool _holdsMicPreview = false;
    // The preview is suspended for a recording this page started.
    bool _suspendedForRecording = false;
    bool _wide = false;
    bool _layoutApplied = false;
    std::optional<RecordingVmState> _rendered;

    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _body = nullptr;
    QLabel* _title = nullptr;
    StatusPill* _headerPill = nullptr;
    QBoxLayout* _cards = nullptr;
    RecordingConsoleCard* _console = nullptr;
    CardStyle* _consoleWrapper = nullptr;
    SessionCard* _session = nullptr;
    CardStyle* _sessionWrapper = nullptr;
    RecordingsLibrary* _library = nullptr;
};

}  // namespace vlm::app
