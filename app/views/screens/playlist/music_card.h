#pragma once

#include "models/audio_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class AudioViewModel;
class CardStyle;
class ElidedLabel;
class ProviderContainer;
class ScrubSlider;

// One entry of the music card's queue list; a click plays it.
class MusicCardQueueRow : public QWidget {
    Q_OBJECT
public:
    MusicCardQueueRow(int index, const AudioTrack& track, QWidget* parent = nullptr);

    int index() const { return _index; }
    void setStatus(bool current, bool playing);
    // "equalizer", "pausedCircle" or "note".
    QString glyph() const { return _glyph; }

signals:
    void activated(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int _index = 0;
    QString _glyph;
    QLabel* _icon = nullptr;
    ElidedLabel* _title = nullptr;
};

// A compact player for the now-playing queue: the current track, a position slider, the
// transport buttons and the queue, and a way to the playlist screen. It keeps no state of
// its own besides the last playback error it reported.
class MusicCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kQueueMaxHeight = 220;

    // Without onOpenPlaylist, "Open playlist" opens a page with the playlist screen over
    // the card's window.
    explicit MusicCard(ProviderContainer& providers, std::function<void()> onOpenPlaylist = {},
                       QWidget* parent = nullptr);
    ~MusicCard() override;

    ScrubSlider* scrub() const { return _scrub; }
    std::vector<MusicCardQueueRow*> rows() const;
    // The page opened by "Open playlist" without a callback, while it is open.
    QWidget* playlistPage() const { return _page; }

private:
    void _openPlaylist();
    void _render();

    ProviderContainer& _providers;
    AudioViewModel& _audio;
    std::function<void()> _onOpenPlaylist;
    std::optional<QString> _lastPlaybackError;

    QLabel* _counter = nullptr;
    QLabel* _emptyLine = nullptr;
    QWidget* _queueSection = nullptr;
    ElidedLabel* _title = nullptr;
    ElidedLabel* _artist = nullptr;
    ScrubSlider* _scrub = nullptr;
    QToolButton* _playPause = nullptr;
    QScrollArea* _listScroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    std::optional<std::vector<AudioTrack>> _shownQueue;
    struct ShownTransport {
        int currentTrackIndex = 0;
        bool isPlaying = false;
        bool operator==(const ShownTransport&) const = default;
    };
    std::optional<ShownTransport> _shownTransport;
    QPointer<QWidget> _page;
};

}  // namespace vlm::app
