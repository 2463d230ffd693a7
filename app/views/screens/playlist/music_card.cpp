/*
 * Provides a compact player card driven by the audio view model. The constructor builds a header
 * (icon, title, position counter, open button), an empty-queue line, and a queue section. The
 * queue section holds the now-playing text, a scrub slider, transport buttons and a scrolling list
 * of rows. Every `changed` notification from the view model runs `_render`, which also runs once
 * when construction finishes. User actions go back to the view model as tasks passed to `launch`.
 * The card keeps no playback state of its own, only copies of what it last showed, which it uses
 * to skip needless rebuilds.
 */
#include "music_card.h"

#include "theme/view_style.h"
#include "util/format_utils.h"
#include "util/launch_task.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "views/screens/playlist/playlist_page.h"
#include "views/screens/playlist/playlist_texts.h"
#include "views/widgets/card_style.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/layout_rows.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/scrub_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Builds a square-icon tool button with an accessible name and a widened hit area. Play/pause uses
// size 36 and the skip buttons use 24, which makes play/pause the largest.
QToolButton* transportButton(GlyphIcon::Kind kind, const QString& tooltip, const QString& objectName, int size,
                             QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(GlyphIcon::icon(kind));
    button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    IconControl::setName(button, tooltip);
    IconControl::fitHitArea(button);
    return button;
}

}  // namespace

// One queue entry built from a track. It stores its playlist index and emits that index when
// clicked. The artist line appears only when the artist is non-empty, and the duration only when
// it is above zero.
MusicCardQueueRow::MusicCardQueueRow(int index, const AudioTrack& track, QWidget* parent)
    : QWidget(parent), _index(index)
{
    setObjectName(QStringLiteral("musicQueueRow"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    _icon = new QLabel(this);
    _icon->setFixedSize(20, 20);
    layout->addWidget(_icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    _title = new ElidedLabel(this);
    _title->setObjectName(QStringLiteral("musicQueueRowTitle"));
    _title->setFullText(track.title);
    texts->addWidget(_title);
    if (!track.artist.isEmpty()) {
        auto* artist = new ElidedLabel(this);
        artist->setFullText(track.artist);
        artist->setObjectName(QStringLiteral("musicQueueRowArtist"));
        ViewStyle::mute(artist, QStringLiteral("font-size: 11px;"));
        texts->addWidget(artist);
    }
    layout->addLayout(texts, 1);
    if (track.duration > 0.0) {
        auto* duration = new QLabel(FormatUtils::formatDuration(track.duration), this);
        duration->setObjectName(QStringLiteral("musicQueueRowDuration"));
        ViewStyle::mute(duration);
        layout->addWidget(duration);
    }
    // Gives the row its idle glyph at once, so a row is never shown without an icon before
    // `_render` marks it.
    setStatus(false, false);
}

// Picks the glyph: the current track while playing gets the equalizer, the current track while
// paused gets the paused circle, and any other row gets a note. The current row is also purple and
// bold; the others are grey and plain. `_glyph` keeps the chosen glyph's name as text alongside
// the pixmap.
void MusicCardQueueRow::setStatus(bool current, bool playing)
{
    GlyphIcon::Kind kind = GlyphIcon::Kind::note;
    _glyph = QStringLiteral("note");
    if (current && playing) {
        kind = GlyphIcon::Kind::equalizer;
        _glyph = QStringLiteral("equalizer");
    } else if (current) {
        kind = GlyphIcon::Kind::pausedCircle;
        _glyph = QStringLiteral("pausedCircle");
    }
    const QColor glyphColour = ViewStyle::color(current ? ViewStyle::kPurple : ViewStyle::kGrey);
    _icon->setPixmap(GlyphIcon::icon(kind, glyphColour).pixmap(18, 18));
    ViewStyle::setCss(_title, current ? QStringLiteral("font-weight: bold;") : QString());
}

void MusicCardQueueRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Fires only for a left-button release inside the row, and reports the index the row was built
    // with.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated(_index);
    QWidget::mouseReleaseEvent(event);
}

MusicCard::MusicCard(ProviderContainer& providers, std::function<void()> onOpenPlaylist, QWidget* parent)
    : QWidget(parent),
      _providers(providers),
      _audio(providers.read<AudioViewModel>()),
      _onOpenPlaylist(std::move(onOpenPlaylist))
{
    setObjectName(QStringLiteral("musicCard"));
    const QColor accent = ViewStyle::color(ViewStyle::kPurple);
    // Seeds the last-seen error with the view model's current one. An error already present when
    // the card is built is therefore not reported by the first `_render`; only later changes are.
    _lastPlaybackError = _audio.state().playbackError;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget();
    auto* card = new CardStyle(content, this);
    card->setPadding(QMargins(16, 14, 16, 14));
    outer->addWidget(card);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // Header.
    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(content);
    icon->setPixmap(GlyphIcon::icon(GlyphIcon::Kind::musicLibrary, accent).pixmap(22, 22));
    header->addWidget(icon);
    auto* title = new QLabel(PlaylistTexts::playlistCardTitle(), content);
    title->setObjectName(QStringLiteral("musicCardTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    header->addWidget(title);
    _counter = new QLabel(content);
    _counter->setObjectName(QStringLiteral("musicCardCounter"));
    ViewStyle::mute(_counter);
    header->addWidget(_counter);
    header->addStretch();
    auto* open = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::musicQueue, accent), PlaylistTexts::openPlaylist(),
                                 content);
    open->setObjectName(QStringLiteral("openPlaylistButton"));
    open->setFlat(true);
    header->addWidget(open);
    connect(open, &QPushButton::clicked, this, &MusicCard::_openPlaylist);
    layout->addLayout(header);

    _emptyLine = new QLabel(PlaylistTexts::noMusicQueued(), content);
    _emptyLine->setObjectName(QStringLiteral("musicCardEmpty"));
    _emptyLine->setAlignment(Qt::AlignCenter);
    _emptyLine->setWordWrap(true);
    ViewStyle::mute(_emptyLine);
    layout->addWidget(_emptyLine);

    _queueSection = new QWidget(content);
    _queueSection->setObjectName(QStringLiteral("musicCardQueueSection"));
    auto* section = new QVBoxLayout(_queueSection);
    section->setContentsMargins(0, 0, 0, 0);
    auto* nowPlaying = new QHBoxLayout();
    auto* tile = new QLabel(_queueSection);
    tile->setPixmap(GlyphIcon::icon(GlyphIcon::Kind::note, accent).pixmap(26, 26));
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: #EFEDFD; border-radius: 10px;"));
    nowPlaying->addWidget(tile);
    auto* nowTexts = new QVBoxLayout();
    _title = new ElidedLabel(_queueSection);
    _title->setObjectName(QStringLiteral("musicCardNowTitle"));
    _title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    nowTexts->addWidget(_title);
    _artist = new ElidedLabel(_queueSection);
    _artist->setObjectName(QStringLiteral("musicCardNowArtist"));
    ViewStyle::mute(_artist);
    nowTexts->addWidget(_artist);
    nowPlaying->addLayout(nowTexts, 1);
    section->addLayout(nowPlaying);

    _scrub = new ScrubSlider(ScrubSlider::Look::plain, _queueSection);
    _scrub->setObjectName(QStringLiteral("musicScrub"));
    // A drag on the scrub slider becomes an asynchronous seek on the view model. The slider's
    // position is refreshed on the next render.
    connect(_scrub, &ScrubSlider::seekRequested, this, [this](double seconds) { launch(_audio.seekTo(seconds)); });
    section->addWidget(_scrub);

    auto* transport = new QHBoxLayout();
    transport->addStretch();
    auto* previous = transportButton(GlyphIcon::Kind::skipBack, PlaylistTexts::previous(),
                                     QStringLiteral("previousButton"), 24, _queueSection);
    _playPause = transportButton(GlyphIcon::Kind::play, PlaylistTexts::play(), QStringLiteral("playPauseButton"), 36,
                                 _queueSection);
    auto* next = transportButton(GlyphIcon::Kind::skipForward, PlaylistTexts::next(), QStringLiteral("nextButton"),
                                 24, _queueSection);
    transport->addWidget(previous);
    transport->addWidget(_playPause);
    transport->addWidget(next);
    transport->addStretch();
    section->addLayout(transport);
    connect(previous, &QToolButton::clicked, this, [this]() { launch(_audio.previousTrack()); });
    connect(_playPause, &QToolButton::clicked, this, [this]() { launch(_audio.togglePlayPause()); });
    connect(next, &QToolButton::clicked, this, [this]() { launch(_audio.nextTrack()); });

    _listScroll = new QScrollArea(_queueSection);
    _listScroll->setObjectName(QStringLiteral("musicCardQueueList"));
    _listScroll->setWidgetResizable(true);
    _listScroll->setFrameShape(QFrame::NoFrame);
    _listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list = new QWidget(_listScroll);
    _rowsLayout = new QVBoxLayout(_list);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(0);
    _listScroll->setWidget(_list);
    section->addWidget(_listScroll);
    layout->addWidget(_queueSection);

    // Every change to the audio state triggers a full render pass; `_render` itself decides how
    // much to rebuild.
    connect(&_audio, &StateNotifierBase::changed, this, &MusicCard::_render);
    _render();
}

MusicCard::~MusicCard() = default;

std::vector<MusicCardQueueRow*> MusicCard::rows() const
{
    return rowsIn<MusicCardQueueRow>(_rowsLayout);
}

// An injected callback takes precedence. Without one, the card opens its own playlist page on the
// top-level window, and while `_page` is set, further taps do nothing.
void MusicCard::_openPlaylist()
{
    if (_onOpenPlaylist) {
        _onOpenPlaylist();
        return;
    }
    if (_page)
        return;
    _page = new PlaylistPage(_providers, window());
}

void MusicCard::_render()
{
    const AudioState& state = _audio.state();
    // Reports an error only when it differs from the last one seen, is set, and the card is
    // visible. It then clears the error in the view model and returns, skipping the rest of this
    // pass. An error that arrives while the card is hidden is still recorded as seen, so it is not
    // shown later when the card appears.
    if (state.playbackError != _lastPlaybackError) {
        _lastPlaybackError = state.playbackError;
        // Only a shown card reports it: a hidden one would take it where nobody sees it.
        if (state.playbackError && isVisible()) {
            SnackMessenger::of(this)->showNow(
                SnackMessage::timed(nullptr, PlaylistTexts::couldNotOpen(*state.playbackError), SnackTone::error));
            _audio.clearPlaybackError();
            return;
        }
    }
    const bool empty = state.playlist.empty();
    const AudioTrack* current = state.currentTrack();
    const int queueLength = static_cast<int>(state.playlist.size());
    _counter->setVisible(!empty);
    // The counter shows the one-based current position over the queue length, for example index 2
    // of 5 as "3/5". With no current track it shows "0/5".
    _counter->setText(QStringLiteral("%1/%2").arg(current ? state.currentTrackIndex + 1 : 0).arg(queueLength));
    _emptyLine->setVisible(empty);
    _queueSection->setVisible(!empty);
    // An empty queue forgets what was shown and drops every row, so the next non-empty queue
    // rebuilds both the rows and the transport from scratch.
    if (empty) {
        _shownQueue.reset();
        _shownTransport.reset();
        discardRows<MusicCardQueueRow>(_rowsLayout);
        return;
    }
    // Title, artist and scrub position are cheap, so they are set on every pass. This happens
    // before the early return below, which lets position updates still move the slider.
    _title->setFullText(current ? current->title : PlaylistTexts::nothingPlaying());
    _artist->setVisible(current && !current->artist.isEmpty());
    _artist->setFullText(current ? current->artist : QString());
    _scrub->setPosition(state.positionSec, state.durationSec);

    // Meter and position updates arrive many times a second and leave the rest as it is.
    const ShownTransport transport{state.currentTrackIndex, state.isPlaying};
    // The queue counts as changed when nothing has been shown yet or the playlist differs from the
    // stored copy. When neither the queue nor the (index, playing) pair changed, the pass stops
    // here.
    const bool queueChanged = !_shownQueue || *_shownQueue != state.playlist;
    if (!queueChanged && _shownTransport == transport)
        return;
    _shownTransport = transport;
    _playPause->setIcon(GlyphIcon::icon(state.isPlaying ? GlyphIcon::Kind::pause : GlyphIcon::Kind::play));
    IconControl::setName(_playPause, state.isPlaying ? PlaylistTexts::pause() : PlaylistTexts::play());

    // Rebuilds every row from the new playlist. Each row's click plays the index it was built
    // with.
    if (queueChanged) {
        _shownQueue = state.playlist;
        discardRows<MusicCardQueueRow>(_rowsLayout);
        for (int index = 0; index < queueLength; ++index) {
            auto* row = new MusicCardQueueRow(index, state.playlist[static_cast<size_t>(index)], _list);
            connect(row, &MusicCardQueueRow::activated, this, [this](int position) { launch(_audio.playTrack(position)); });
            _rowsLayout->addWidget(row);
        }
        // Resizes the list so its size hint counts the new rows before the height is computed
        // below.
        _list->adjustSize();
    }
    // Marks every row on each transport or queue change, so exactly one row, the one at the
    // current index if there is one, shows as current.
    for (auto* row : rows())
        row->setStatus(row->index() == state.currentTrackIndex, state.isPlaying);
    // The scroll area is exactly as tall as the list up to `kQueueMaxHeight`. A shorter list
    // leaves no blank space, and a taller one scrolls inside the cap.
    _listScroll->setFixedHeight(std::min(kQueueMaxHeight, _list->sizeHint().height()));
}

}  // namespace vlm::app
