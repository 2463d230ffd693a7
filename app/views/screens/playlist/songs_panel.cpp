/*
 * Builds and refreshes the songs level of one playlist inside a single scroll area: header, queue
 * panel, search field, two empty states and the song list. The constructor creates every widget
 * once. After that, render is called with the whole current state and mostly toggles visibility
 * and updates texts. It hands the queue part to QueuePanel and rebuilds the song rows only when
 * the filtered entries differ from those last shown. Header buttons and row signals are re-emitted
 * as this panel's own signals, so the owner never needs a reference to an individual row. The
 * playlist name is elided to the label's width both in render and, through the event filter,
 * whenever the label is resized.
 */
#include "songs_panel.h"

#include "views/screens/playlist/playlist_texts.h"
#include "views/screens/playlist/queue_panel.h"
#include "views/screens/playlist/song_row.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/layout_rows.h"
#include "views/widgets/search_field.h"
#include "theme/view_style.h"
#include "views/widgets/widget_texts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

SongsPanel::SongsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("songsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("songsScroll"));
    // A resizable widget makes the column follow the viewport's width. With the horizontal bar
    // always off, wide content has to shrink (the name and titles use Ignored policies) instead of
    // scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* column = new QWidget(scroll);
    scroll->setWidget(column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(12);

    // Header.
    auto* header = new QHBoxLayout();
    _back = new QToolButton(column);
    _back->setObjectName(QStringLiteral("songsBackButton"));
    _back->setIcon(GlyphIcon::icon(GlyphIcon::Kind::back));
    _back->setAutoRaise(true);
    IconControl::setName(_back, PlaylistTexts::back());
    IconControl::fitHitArea(_back);
    header->addWidget(_back);
    // Signal-to-signal connection: the panel only reports the click, and its owner decides what
    // "back" does.
    connect(_back, &QToolButton::clicked, this, &SongsPanel::backRequested);
    auto* titles = new QVBoxLayout();
    _name = new QLabel(column);
    _name->setObjectName(QStringLiteral("songsPlaylistName"));
    _name->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #2D3436;"));
    // The Ignored policy lets the label become narrower than its text; _elideName then shortens
    // the text to fit.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter is how a resize of _name reaches eventFilter, which re-elides the name for the
    // new width.
    _name->installEventFilter(this);
    titles->addWidget(_name);
    _count = new QLabel(column);
    _count->setObjectName(QStringLiteral("songsCount"));
    _count->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    titles->addWidget(_count);
    header->addLayout(titles, 1);
    auto* add = new QToolButton(column);
    add->setObjectName(QStringLiteral("addSongsButton"));
    add->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plus, ViewStyle::color(ViewStyle::kPurple)));
    add->setIconSize(QSize(24, 24));
    add->setAutoRaise(true);
    IconControl::setName(add, PlaylistTexts::addSongs());
    IconControl::fitHitArea(add);
    header->addWidget(add);
    connect(add, &QToolButton::clicked, this, &SongsPanel::addSongsRequested);
    _playAll = new QToolButton(column);
    _playAll->setObjectName(QStringLiteral("playAllButton"));
    // A fixed 44 by 44 size with a 22px border radius, half the side, draws the button as a
    // circle.
    _playAll->setFixedSize(44, 44);
    _playAll->setIconSize(QSize(22, 22));
    _playAll->setStyleSheet(QStringLiteral("QToolButton { background: #6C5CE7; border-radius: 22px; border: none; }"
                                           " QToolButton:hover { background: #5A4BD6; }"));
    header->addWidget(_playAll);
    // The button emits playAllRequested whether it shows play or pause; render only swaps its icon
    // and accessible name.
    connect(_playAll, &QToolButton::clicked, this, &SongsPanel::playAllRequested);
    layout->addLayout(header);

    _queue = new QueuePanel(column);
    layout->addWidget(_queue);

    _search = new SearchField(PlaylistTexts::searchSongs(), column);
    _search->setObjectName(QStringLiteral("songSearchField"));
    layout->addWidget(_search);
    connect(_search, &SearchField::queryEdited, this, &SongsPanel::songQueryEdited);

    _emptySongs = new QWidget(column);
    _emptySongs->setObjectName(QStringLiteral("emptySongs"));
    auto* emptyLayout = new QVBoxLayout(_emptySongs);
    emptyLayout->addWidget(ViewStyle::centredLabel(PlaylistTexts::noSongsYet(), QStringLiteral("emptySongsTitle"), _emptySongs,
                                        QStringLiteral("font-weight: bold; color: #2D3436;")));
    emptyLayout->addWidget(ViewStyle::centredLabel(PlaylistTexts::addSongsHint(), QStringLiteral("emptySongsLine"), _emptySongs,
                                        QStringLiteral("color: #6B6F84;")));
    auto* emptyAdd = new QPushButton(PlaylistTexts::addSongs(), _emptySongs);
    emptyAdd->setObjectName(QStringLiteral("emptySongsAddButton"));
    emptyLayout->addWidget(emptyAdd, 0, Qt::AlignCenter);
    connect(emptyAdd, &QPushButton::clicked, this, &SongsPanel::addSongsRequested);
    layout->addWidget(_emptySongs);

    _emptySearch = new QWidget(column);
    _emptySearch->setObjectName(QStringLiteral("emptySongSearch"));
    auto* emptySearchLayout = new QVBoxLayout(_emptySearch);
    emptySearchLayout->addWidget(ViewStyle::centredLabel(PlaylistTexts::noMatches(), QStringLiteral("emptySongSearchTitle"),
                                              _emptySearch, QStringLiteral("font-weight: bold; color: #2D3436;")));
    _emptySearchQuery = ViewStyle::centredLabel(QString(), QStringLiteral("emptySongSearchQuery"), _emptySearch,
                                     QStringLiteral("color: #6B6F84;"));
    _emptySearchQuery->setWordWrap(false);
    emptySearchLayout->addWidget(_emptySearchQuery);
    auto* reset = new QPushButton(WidgetTexts::reset(), _emptySearch);
    reset->setObjectName(QStringLiteral("emptySongSearchReset"));
    emptySearchLayout->addWidget(reset, 0, Qt::AlignCenter);
    connect(reset, &QPushButton::clicked, this, &SongsPanel::resetSongSearchRequested);
    layout->addWidget(_emptySearch);

    _list = new QWidget(column);
    _list->setObjectName(QStringLiteral("songList"));
    _rowsLayout = new QVBoxLayout(_list);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(0);
    layout->addWidget(_list);
    // The trailing stretch keeps the rows and empty states at the top when the column is taller
    // than its content.
    layout->addStretch();
}

void SongsPanel::render(const SavedPlaylist& playlist, const AudioState& audio, const QString& songQuery,
                        const QString& queueQuery, bool showBack)
{
    _back->setVisible(showBack);
    _fullName = playlist.name;
    _elideName();
    const bool hasSongs = !playlist.tracks.empty();
    // The count is of the whole playlist, not of the songs that match the search.
    _count->setText(PlaylistTexts::songCount(static_cast<qsizetype>(playlist.tracks.size())));
    _playAll->setVisible(hasSongs);
    // The icon follows the global audio.isPlaying flag, not whether this particular playlist is
    // the one playing.
    _playAll->setIcon(GlyphIcon::icon(audio.isPlaying ? GlyphIcon::Kind::pause : GlyphIcon::Kind::play, Qt::white));
    IconControl::setName(_playAll, audio.isPlaying ? PlaylistTexts::pause() : PlaylistTexts::playNow());

    _queue->render(audio, queueQuery);

    _search->setVisible(hasSongs);
    // The query is written back only when it differs, so a field that already holds it is left
    // untouched.
    if (_search->text() != songQuery)
        _search->setText(songQuery);
    // With no songs, filtering is skipped and the entry list is empty, which also hides the list
    // below.
    const auto entries = hasSongs ? TrackFilter::filterTracks(playlist.tracks, songQuery) : std::vector<FilteredTrack>{};
    _emptySongs->setVisible(!hasSongs);
    // There are three outcomes. With no songs, only emptySongs shows. With songs but no match, for
    // example the query "zzz", only emptySearch shows. With matches, only the list shows.
    _emptySearch->setVisible(hasSongs && entries.empty());
    // The trimmed query is shown because the filter trims too, so "  rock " is displayed as
    // "rock", the text actually searched for.
    _emptySearchQuery->setText(songQuery.trimmed());
    // An unset _shownEntries forces a build on the first render, even for an empty list. After
    // that, rows are rebuilt only when an index or any field of a track differs, through the
    // defaulted operator==. Repeated renders with unchanged data therefore keep the existing row
    // widgets.
    if (!_shownEntries || *_shownEntries != entries)
        _rebuildRows(entries);
    _list->setVisible(!entries.empty());
}

bool SongsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _name && event->type() == QEvent::Resize)
        _elideName();
    // The base result is returned, so the resize event is not consumed and still reaches the
    // label.
    return QWidget::eventFilter(watched, event);
}

void SongsPanel::_elideName()
{
    // Polishing first applies the stylesheet's 20px bold font, so the metrics measure the font
    // actually drawn rather than the default one.
    _name->ensurePolished();
    // Before layout the label's width can be 0, so the width is floored at 10px. The name then
    // shows as little more than an ellipsis until the first resize event re-elides it.
    _name->setText(QFontMetrics(_name->font()).elidedText(_fullName, Qt::ElideRight, std::max(10, _name->width())));
    // The tooltip always carries the unelided name, whatever was cut from the label.
    _name->setToolTip(_fullName);
}

std::vector<SongRow*> SongsPanel::rows() const
{
    return rowsIn<SongRow>(_rowsLayout);
}

void SongsPanel::_rebuildRows(const std::vector<FilteredTrack>& entries)
{
    // The new entries are recorded first, so the next render compares against what is now on
    // screen.
    _shownEntries = entries;
    // The existing SongRow widgets in the layout are discarded before the new rows are added, so
    // rows are never doubled.
    discardRows<SongRow>(_rowsLayout);
    for (const auto& entry : entries) {
        auto* row = new SongRow(entry, _list);
        // Each row's four signals are forwarded unchanged. Their entry.index therefore refers to
        // the full playlist, not to the filtered position.
        connect(row, &SongRow::playNowRequested, this, &SongsPanel::playNowRequested);
        connect(row, &SongRow::playNextRequested, this, &SongsPanel::playNextRequested);
        connect(row, &SongRow::addToQueueRequested, this, &SongsPanel::addToQueueRequested);
        connect(row, &SongRow::removeRequested, this, &SongsPanel::removeRequested);
        _rowsLayout->addWidget(row);
    }
}

}  // namespace vlm::app
