/*
 * Builds the queue card once and then refreshes it from AudioState and the raw search text through
 * render. render filters audio.playlist with TrackFilter and rebuilds the rows only when the
 * filtered entries differ from _shownEntries. It then marks the current row and sizes the list to
 * its content, up to kListMaxHeight. Visibility of the empty hint, search field, list and
 * no-matches line follows from whether the queue is empty and whether the filter left anything.
 * Row, search and button signals are forwarded as the panel's own, so clearing, searching and
 * removing are carried out by the owner.
 */
#include "queue_panel.h"

#include "views/screens/playlist/playlist_texts.h"
#include "views/screens/playlist/queue_row.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/layout_rows.h"
#include "views/widgets/search_field.h"
#include "views/widgets/widget_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

QueuePanel::QueuePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("queuePanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget();
    // The inner widgets are parented to content, which is handed to CardStyle; only the CardStyle
    // goes into the outer layout.
    auto* card = new CardStyle(content, this);
    card->setPadding(QMargins(14, 12, 14, 12));
    outer->addWidget(card);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    auto* title = new QLabel(PlaylistTexts::nowPlayingQueue(), content);
    title->setObjectName(QStringLiteral("queueTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: #2D3436;"));
    titles->addWidget(title);
    _count = new QLabel(content);
    _count->setObjectName(QStringLiteral("queueCount"));
    _count->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    titles->addWidget(_count);
    header->addLayout(titles, 1);
    _clear = new QToolButton(content);
    _clear->setObjectName(QStringLiteral("clearQueueButton"));
    _clear->setIcon(GlyphIcon::icon(GlyphIcon::Kind::clearQueue));
    _clear->setAutoRaise(true);
    IconControl::setName(_clear, PlaylistTexts::clearQueue());
    IconControl::fitHitArea(_clear);
    header->addWidget(_clear);
    layout->addLayout(header);
    connect(_clear, &QToolButton::clicked, this, &QueuePanel::clearRequested);

    _emptyHint = new QLabel(PlaylistTexts::emptyQueueHint(), content);
    _emptyHint->setObjectName(QStringLiteral("queueEmptyHint"));
    _emptyHint->setWordWrap(true);
    _emptyHint->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    layout->addWidget(_emptyHint);

    _search = new SearchField(PlaylistTexts::searchQueue(), content);
    _search->setObjectName(QStringLiteral("queueSearchField"));
    layout->addWidget(_search);
    connect(_search, &SearchField::queryEdited, this, &QueuePanel::queryEdited);

    _listScroll = new QScrollArea(content);
    _listScroll->setObjectName(QStringLiteral("queueList"));
    _listScroll->setWidgetResizable(true);
    _listScroll->setFrameShape(QFrame::NoFrame);
    _listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Caps the list area at this height. render also fixes the height to the content, so a short
    // queue takes no more room than its rows.
    _listScroll->setMaximumHeight(kListMaxHeight);
    _list = new QWidget(_listScroll);
    _rowsLayout = new QVBoxLayout(_list);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(0);
    _listScroll->setWidget(_list);
    layout->addWidget(_listScroll);

    _noMatches = new QWidget(content);
    _noMatches->setObjectName(QStringLiteral("queueNoMatches"));
    auto* noMatchesLayout = new QHBoxLayout(_noMatches);
    noMatchesLayout->setContentsMargins(0, 4, 0, 4);
    _noMatchesText = new QLabel(_noMatches);
    _noMatchesText->setObjectName(QStringLiteral("queueNoMatchesText"));
    _noMatchesText->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    // The Ignored horizontal policy lets a long query in this text be cut off instead of widening
    // the whole card.
    _noMatchesText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    noMatchesLayout->addWidget(_noMatchesText, 1);
    _noMatchesReset = new QPushButton(WidgetTexts::reset(), _noMatches);
    _noMatchesReset->setObjectName(QStringLiteral("queueNoMatchesReset"));
    _noMatchesReset->setFlat(true);
    noMatchesLayout->addWidget(_noMatchesReset);
    layout->addWidget(_noMatches);
    connect(_noMatchesReset, &QPushButton::clicked, this, &QueuePanel::resetSearchRequested);
}

void QueuePanel::render(const AudioState& audio, const QString& rawQuery)
{
    const bool empty = audio.playlist.empty();
    _count->setText(empty ? PlaylistTexts::queueIsEmpty()
                          : PlaylistTexts::songCount(static_cast<qsizetype>(audio.playlist.size())));
    _clear->setEnabled(!empty);
    _emptyHint->setVisible(empty);
    _search->setVisible(!empty);
    // The text is written only when it differs, which leaves the field untouched when it already
    // shows the query, for example right after the user's own edit.
    if (_search->text() != rawQuery)
        _search->setText(rawQuery);

    // An empty queue skips filtering. Otherwise the entries are the tracks that match rawQuery,
    // each carrying its index in the full queue.
    const auto entries = empty ? std::vector<FilteredTrack>{} : TrackFilter::filterTracks(audio.playlist, rawQuery);
    if (!_shownEntries || *_shownEntries != entries)
        _rebuildRows(entries);
    // Each row compares its entry's queue index, not its position in the filtered list, with
    // currentTrackIndex. This keeps the right row marked while a search hides other rows.
    for (auto* row : rows())
        row->setStatus(row->entry().index == audio.currentTrackIndex, audio.isPlaying);
    _listScroll->setVisible(!empty && !entries.empty());
    // The height follows the list's size hint, capped at the maximum. For example, rows totalling
    // 150 px give a height of 150, while rows totalling 400 px give 220. The hint is up to date
    // because _rebuildRows calls adjustSize.
    _listScroll->setFixedHeight(std::min(kListMaxHeight, _list->sizeHint().height()));

    // "No match" means a non-empty queue where nothing passed the filter. The reset button appears
    // only when there is a query to clear.
    const bool noMatch = !empty && entries.empty();
    _noMatches->setVisible(noMatch);
    if (noMatch) {
        _noMatchesText->setText(rawQuery.isEmpty() ? PlaylistTexts::noMatches()
                                                   : PlaylistTexts::noMatches() + QStringLiteral(": ") + rawQuery);
        _noMatchesReset->setVisible(!rawQuery.isEmpty());
    }
}

std::vector<QueueRow*> QueuePanel::rows() const
{
    return rowsIn<QueueRow>(_rowsLayout);
}

void QueuePanel::_rebuildRows(const std::vector<FilteredTrack>& entries)
{
    // The entries are stored first so the next render compares against exactly what these rows
    // show.
    _shownEntries = entries;
    discardRows<QueueRow>(_rowsLayout);
    for (const auto& entry : entries) {
        auto* row = new QueueRow(entry, _list);
        connect(row, &QueueRow::activated, this, &QueuePanel::rowActivated);
        connect(row, &QueueRow::removeRequested, this, &QueuePanel::rowRemoveRequested);
        _rowsLayout->addWidget(row);
    }
    // Updates _list's size so render can read a fresh size hint when it fixes the scroll area's
    // height.
    _list->adjustSize();
}

}  // namespace vlm::app
