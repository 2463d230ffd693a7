#pragma once

#include "models/audio_track.h"
#include "util/provider_container.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QFileDialog;

namespace vlm::app {

class ActiveDeckPicker;
class BottomSheet;
class DeckPanel;
class DjViewModel;
class MixerStrip;

// The two-deck DJ mode: active-deck picker, deck A and deck B side by side and the mixer
// strip, on its own dark background. It keeps no state of its own: every control calls the
// DJ view model, and every published state is shown in place. Leaving it stops nothing.
class DjModeScreen : public QWidget {
    Q_OBJECT
public:
    inline static const QStringList kAudioExtensions = {QStringLiteral("mp3"), QStringLiteral("m4a"),
                                                        QStringLiteral("wav"), QStringLiteral("aac"),
                                                        QStringLiteral("flac"), QStringLiteral("ogg")};

    explicit DjModeScreen(ProviderContainer& providers, QWidget* parent = nullptr);

    DjViewModel& viewModel() const { return _model; }
    ActiveDeckPicker* picker() const { return _picker; }
    DeckPanel* panel(const QString& deck) const;
    MixerStrip* mixer() const { return _mixer; }
    // The open load sheet or file dialog, if any.
    BottomSheet* loadSheet() const;
    QFileDialog* fileDialog() const;

    // The load sheet for a deck, with the now-playing queue as it is now.
    void showLoadSheet(const QString& deck);
    // The file dialog (non-native, not modal), then a load of the chosen file.
    void pickAndLoad(const QString& deck);
    // The track a picked file becomes: id "deck-<letter>-<µs since the epoch>".
    static AudioTrack trackFromPickedFile(const QString& deck, const QString& path, qint64 epochMicros);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _render();
    QCoro::Task<void> _pickAndLoad(QString deck);

    ProviderContainer& _providers;
    DjViewModel& _model;
    ActiveDeckPicker* _picker = nullptr;
    DeckPanel* _panelA = nullptr;
    DeckPanel* _panelB = nullptr;
    MixerStrip* _mixer = nullptr;
    QPointer<BottomSheet> _sheet;
    QPointer<QFileDialog> _fileDialog;
    // The gradient, drawn once per size: the platters and beat dots repaint what lies beneath them.
    QPixmap _background;
};

}  // namespace vlm::app
