/*
 * Builds the playlists column once in the constructor and then refreshes it from library state
 * through render. The body is a three-page stack of loading, empty and card list, and the page
 * shown depends on isLoading and on whether there are any playlists. Cards are rebuilt only when
 * the playlist vector differs from the copy kept in _shownPlaylists; the open card is marked again
 * on every render. Card signals are forwarded unchanged as the panel's own openRequested,
 * renameRequested and deleteRequested, and the header button as createRequested, so the owner
 * connects to the panel alone.
 */
#include "playlists_panel.h"

#include "views/screens/playlist/playlist_card.h"
#include "views/screens/playlist/playlist_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/layout_rows.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

PlaylistsPanel::PlaylistsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("playlistsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 0);

    // Header.
    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    auto* title = ViewStyle::label(PlaylistTexts::playlistsTitle(), QStringLiteral("playlistsTitle"), this,
                                   QStringLiteral("font-size: 20px; font-weight: bold; color: #2D3436;"));
    title->setWordWrap(true);
    titles->addWidget(title);
    _count = ViewStyle::label(QString(), QStringLiteral("playlistsCount"), this, QStringLiteral("color: #6B6F84;"));
    _count->setWordWrap(true);
    titles->addWidget(_count);
    header->addLayout(titles, 1);
    _addButton = new QToolButton(this);
    _addButton->setObjectName(QStringLiteral("newPlaylistButton"));
    _addButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plus, ViewStyle::color(ViewStyle::kPurple)));
    _addButton->setIconSize(QSize(24, 24));
    _addButton->setAutoRaise(true);
    IconControl::setName(_addButton, PlaylistTexts::newPlaylist());
    IconControl::fitHitArea(_addButton);
    header->addWidget(_addButton, 0, Qt::AlignTop);
    layout->addLayout(header);
    // The click is forwarded signal-to-signal; the panel itself does nothing to create a playlist.
    connect(_addButton, &QToolButton::clicked, this, &PlaylistsPanel::createRequested);

    // Body.
    _body = new QStackedWidget(this);
    _loading = new QWidget(_body);
    auto* loadingLayout = new QVBoxLayout(_loading);
    auto* progress = new QProgressBar(_loading);
    progress->setObjectName(QStringLiteral("playlistsLoading"));
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    loadingLayout->addStretch();
    loadingLayout->addWidget(progress);
    loadingLayout->addStretch();

    _empty = new QWidget(_body);
    _empty->setObjectName(QStringLiteral("emptyPlaylists"));
    auto* emptyLayout = new QVBoxLayout(_empty);
    emptyLayout->addStretch();
    auto* emptyTitle = ViewStyle::centredLabel(PlaylistTexts::noPlaylistsYet(), QStringLiteral("emptyPlaylistsTitle"),
                                               _empty, QStringLiteral("font-weight: bold; color: #2D3436;"));
    auto* emptyLine = ViewStyle::centredLabel(PlaylistTexts::createFirstPlaylist(), QStringLiteral("emptyPlaylistsLine"),
                                              _empty, QStringLiteral("color: #6B6F84;"));
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyLine);
    emptyLayout->addStretch();

    auto* scroll = new QScrollArea(_body);
    scroll->setObjectName(QStringLiteral("playlistsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list = new QWidget(scroll);
    _cardsLayout = new QVBoxLayout(_list);
    _cardsLayout->setContentsMargins(0, 4, 0, 4);
    _cardsLayout->setSpacing(4);
    // The stretch stays after the cards and keeps them packed at the top. _rebuildCards inserts
    // the cards by position ahead of it.
    _cardsLayout->addStretch();
    scroll->setWidget(_list);

    // The page order matters: render selects the card list by index 2, so the list must remain the
    // third page added.
    _body->addWidget(_loading);
    _body->addWidget(_empty);
    _body->addWidget(scroll);
    layout->addWidget(_body, 1);
}

void PlaylistsPanel::render(const PlaylistLibraryState& library, const std::optional<QString>& openPlaylistId)
{
    _count->setText(PlaylistTexts::playlistCount(static_cast<qsizetype>(library.playlists.size())));
    // The progress indicator shows only while loading with nothing to list yet. Reloading a
    // non-empty library keeps the cards on screen.
    if (library.isLoading && library.playlists.empty()) {
        _body->setCurrentWidget(_loading);
    } else if (library.playlists.empty()) {
        _body->setCurrentWidget(_empty);
    } else {
        _body->setCurrentIndex(2);
    }
    // Comparing with the last shown copy avoids destroying and recreating every card and its
    // connections when only the open playlist changed.
    if (!_shownPlaylists || *_shownPlaylists != library.playlists)
        _rebuildCards(library.playlists);
    for (auto* card : cards())
        card->setOpen(openPlaylistId && card->playlistId() == *openPlaylistId);
}

std::vector<PlaylistCard*> PlaylistsPanel::cards() const
{
    return rowsIn<PlaylistCard>(_cardsLayout);
}

void PlaylistsPanel::_rebuildCards(const std::vector<SavedPlaylist>& playlists)
{
    // The copy is stored first so the next render compares against exactly what these cards show.
    _shownPlaylists = playlists;
    discardRows<PlaylistCard>(_cardsLayout);
    int position = 0;
    for (const auto& playlist : playlists) {
        auto* card = new PlaylistCard(playlist, _list);
        connect(card, &PlaylistCard::openRequested, this, &PlaylistsPanel::openRequested);
        connect(card, &PlaylistCard::renameRequested, this, &PlaylistsPanel::renameRequested);
        connect(card, &PlaylistCard::deleteRequested, this, &PlaylistsPanel::deleteRequested);
        // Cards are inserted at positions 0, 1, 2 and so on, so they keep library order and stay
        // ahead of the trailing stretch.
        _cardsLayout->insertWidget(position++, card);
    }
}

}  // namespace vlm::app
