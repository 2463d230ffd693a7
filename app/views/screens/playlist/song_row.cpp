/*
 * Builds one row of the open playlist's song list and turns the user's choices into signals that
 * all carry the entry given at construction. The row shows the one-based position, the title, the
 * artist and the duration, with a dash standing in for a missing artist or a zero duration. It
 * owns a popup menu, opened from its own button, whose four actions each emit one signal. A left
 * click released inside the row emits playNowRequested, the same signal as the menu's first
 * action.
 */
#include "song_row.h"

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

namespace {

const QString kDash = QStringLiteral("—");

}  // namespace

QString SongRow::positionText(int index)
{
    // This pads to a width of 2 with '0' in base 10, so index 0 gives "01" and index 11 gives
    // "12". The width is a minimum, not a cap, so index 99 gives "100".
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

SongRow::SongRow(const FilteredTrack& entry, QWidget* parent) : QFrame(parent), _entry(entry)
{
    setObjectName(QStringLiteral("songRow"));
    setCursor(Qt::PointingHandCursor);
    // This attribute lets the stylesheet's rounded corners and hover background be painted on the
    // row itself.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame#songRow { border-radius: 8px; } QFrame#songRow:hover { background: #F7F7FB; }"));
    const AudioTrack& track = entry.track;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    auto* number = ViewStyle::label(positionText(entry.index), QStringLiteral("songNumber"), this,
                             QStringLiteral("color: #6B6F84; font-family: monospace;"));
    // The minimum width stops short numbers such as "01" from narrowing the number column.
    number->setMinimumWidth(28);
    layout->addWidget(number);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto* title = ViewStyle::label(track.title, QStringLiteral("songTitle"), this, QStringLiteral("color: #2D3436;"));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    texts->addWidget(ViewStyle::label(track.artist.isEmpty() ? kDash : track.artist, QStringLiteral("songArtist"), this,
                               QStringLiteral("color: #6B6F84; font-size: 11px;")));
    layout->addLayout(texts, 1);
    // Only a duration of exactly 0.0 is shown as the dash; every other value goes through
    // formatDuration.
    layout->addWidget(ViewStyle::label(track.duration == 0.0 ? kDash : FormatUtils::formatDuration(track.duration),
                                QStringLiteral("songDuration"), this, QStringLiteral("color: #6B6F84;")));
    auto* menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("songMenuButton"));
    menuButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more));
    menuButton->setAutoRaise(true);
    IconControl::setName(menuButton, PlaylistTexts::songActions());
    IconControl::fitHitArea(menuButton);
    layout->addWidget(menuButton);

    // The menu is parented to the row, so each row has its own menu holding the entry's actions.
    _menu = new PopupMenu(this);
    connect(_menu->addEntry(PlaylistTexts::playNow(), QStringLiteral("playNowAction")), &QAction::triggered, this,
            [this]() { emit playNowRequested(_entry); });
    connect(_menu->addEntry(PlaylistTexts::playNext(), QStringLiteral("playNextAction")), &QAction::triggered, this,
            [this]() { emit playNextRequested(_entry); });
    connect(_menu->addEntry(PlaylistTexts::addToQueue(), QStringLiteral("addToQueueAction")), &QAction::triggered,
            this, [this]() { emit addToQueueRequested(_entry); });
    _menu->addSeparator();
    connect(_menu->addDangerEntry(PlaylistTexts::remove(), QStringLiteral("removeSongAction")), &QAction::triggered,
            this, [this]() { emit removeRequested(_entry); });
    // The menu opens below the button. The button takes the click itself, so that click does not
    // also reach the row's mouseReleaseEvent and play the song.
    connect(menuButton, &QToolButton::clicked, this, [this, menuButton]() { _menu->popupBelow(menuButton); });
}

void SongRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the row's rectangle, after a press inside it, is ignored.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit playNowRequested(_entry);
    QFrame::mouseReleaseEvent(event);
}

}  // namespace vlm::app
