#include "playlist_card.h"

#include "util/format_utils.h"
#include "views/screens/playlist/playlist_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/popup_menu.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

// Builds one row of the playlists column from a SavedPlaylist: a tile, the name above a song-count
// and total-length line, and a menu button. The button's popup menu emits rename or delete with
// this card's id. Only the id and name are kept, and the details line is computed once here, so a
// changed playlist needs a new card to show new details. setOpen switches between the highlighted
// and plain styles. The name is elided again whenever its boldness or width changes, and the
// tooltip always carries the full name.
PlaylistCard::PlaylistCard(const SavedPlaylist& playlist, QWidget* parent)
    : QFrame(parent), _playlistId(playlist.id), _name(playlist.name)
{
    setObjectName(QStringLiteral("playlistCard"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 4, 8);
    auto* tile = new QLabel(this);
    tile->setPixmap(GlyphIcon::icon(GlyphIcon::Kind::musicQueue, ViewStyle::color(ViewStyle::kPurple)).pixmap(28, 28));
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: #EFEDFD; border-radius: 10px;"));
    layout->addWidget(tile);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    _nameLabel = new QLabel(this);
    _nameLabel->setObjectName(QStringLiteral("playlistName"));
    _nameLabel->setMinimumWidth(10);
    // The Ignored horizontal policy lets a long name shrink with the card instead of widening it.
    // The minimum width leaves room for an ellipsis.
    _nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(_nameLabel);
    // Adds up every track's duration, so an empty playlist shows zero songs and a zero length.
    double total = 0.0;
    for (const auto& track : playlist.tracks)
        total += track.duration;
    auto* details = new QLabel(PlaylistTexts::songCount(static_cast<qsizetype>(playlist.tracks.size())) +
                                   QStringLiteral(" · ") + FormatUtils::formatDuration(total),
                               this);
    details->setObjectName(QStringLiteral("playlistDetails"));
    details->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    texts->addWidget(details);
    layout->addLayout(texts, 1);

    _menuButton = new QToolButton(this);
    _menuButton->setObjectName(QStringLiteral("playlistMenuButton"));
    _menuButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more));
    _menuButton->setAutoRaise(true);
    IconControl::setName(_menuButton, PlaylistTexts::playlistActions());
    IconControl::fitHitArea(_menuButton);
    layout->addWidget(_menuButton);
    _menu = new PopupMenu(this);
    // Each menu action emits the id captured in this card, never the name, so renaming does not
    // break the connection.
    connect(_menu->addEntry(PlaylistTexts::rename(), QStringLiteral("renamePlaylistAction")), &QAction::triggered,
            this, [this]() { emit renameRequested(_playlistId); });
    connect(_menu->addDangerEntry(PlaylistTexts::deleteAction(), QStringLiteral("deletePlaylistAction")),
            &QAction::triggered, this, [this]() { emit deleteRequested(_playlistId); });
    connect(_menuButton, &QToolButton::clicked, this, [this]() { _menu->popupBelow(_menuButton); });
    // Applies the closed style and performs the first elision, which is what first gives the name
    // label any text.
    setOpen(false);
}

void PlaylistCard::setOpen(bool open)
{
    _open = open;
    ViewStyle::setCss(_nameLabel, open ? QStringLiteral("font-weight: bold; color: #6C5CE7;")
                                       : QStringLiteral("color: #2D3436;"));
    ViewStyle::setCss(this, open ? QStringLiteral("QFrame#playlistCard { background: #F1F0FB; border-radius: 12px; }")
                                 : QStringLiteral("QFrame#playlistCard { background: transparent; border-radius: 12px; }"
                                                  " QFrame#playlistCard:hover { background: #F7F7FB; }"));
    _elideName();
}

QString PlaylistCard::nameText() const
{
    return _name;
}

void PlaylistCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release that ends inside the card opens it, so pressing and then dragging
    // off the card cancels the open.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit openRequested(_playlistId);
    QFrame::mouseReleaseEvent(event);
}

void PlaylistCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The label gets its real width only after layout, so the name is elided again on every
    // resize.
    _elideName();
}

void PlaylistCard::_elideName()
{
    // Measures with bold set to match the open style, so a bold name is cut to the width it will
    // actually take up.
    QFont font = _nameLabel->font();
    font.setBold(_open);
    // The width is floored at 10 pixels, the label's minimum, so a label that has not been laid
    // out yet still gets a usable width.
    const int width = std::max(10, _nameLabel->width());
    _nameLabel->setText(QFontMetrics(font).elidedText(_name, Qt::ElideRight, width));
    _nameLabel->setToolTip(_name);
}

}  // namespace vlm::app
