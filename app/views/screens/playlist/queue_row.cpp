/*
 * Builds one clickable row of the now-playing queue and keeps the entry it was made from. Both of
 * its signals hand back that entry, together with whether the row was current at the moment of the
 * click. The constructor lays out the icon, a title and subtitle column, an optional duration and
 * a remove button. It then calls setStatus(false, false), so a fresh row starts in the plain
 * "play" look. The owner calls setStatus again whenever the current or playing state changes.
 */
#include "queue_row.h"

#include "util/format_utils.h"
#include "views/screens/playlist/playlist_texts.h"
#include "views/widgets/glyph_icon.h"
#include "theme/view_style.h"
#include "views/widgets/icon_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

QueueRow::QueueRow(const FilteredTrack& entry, QWidget* parent) : QFrame(parent), _entry(entry)
{
    setObjectName(QStringLiteral("queueRow"));
    setCursor(Qt::PointingHandCursor);
    const AudioTrack& track = entry.track;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    _icon = new QLabel(this);
    _icon->setObjectName(QStringLiteral("queueRowIcon"));
    _icon->setFixedSize(22, 22);
    layout->addWidget(_icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    _title = new QLabel(track.title, this);
    _title->setObjectName(QStringLiteral("queueRowTitle"));
    // The Ignored horizontal policy lets a long title shrink with the row instead of forcing the
    // row wider.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(_title);
    // With no artist, the subtitle shows the one-based position in the full list, so entry.index 4
    // gives "#5".
    auto* second = new QLabel(track.artist.isEmpty() ? QStringLiteral("#%1").arg(entry.index + 1) : track.artist, this);
    second->setObjectName(QStringLiteral("queueRowSubtitle"));
    second->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 11px;"));
    texts->addWidget(second);
    layout->addLayout(texts, 1);
    // A zero or negative duration adds no label at all, and the remove button then sits directly
    // after the texts.
    if (track.duration > 0.0) {
        auto* duration = new QLabel(FormatUtils::formatDuration(track.duration), this);
        duration->setObjectName(QStringLiteral("queueRowDuration"));
        duration->setStyleSheet(QStringLiteral("color: #6B6F84;"));
        layout->addWidget(duration);
    }
    _remove = new QToolButton(this);
    _remove->setObjectName(QStringLiteral("queueRowRemove"));
    _remove->setIcon(GlyphIcon::icon(GlyphIcon::Kind::close, ViewStyle::color(ViewStyle::kGrey)));
    _remove->setIconSize(QSize(14, 14));
    _remove->setAutoRaise(true);
    IconControl::setName(_remove, PlaylistTexts::remove());
    IconControl::fitHitArea(_remove);
    layout->addWidget(_remove);
    // _current is read when the button is clicked, not when the lambda is made, so it reflects the
    // latest setStatus call.
    connect(_remove, &QToolButton::clicked, this, [this]() { emit removeRequested(_entry, _current); });
    setStatus(false, false);
}

void QueueRow::setStatus(bool current, bool playing)
{
    _current = current;
    _playing = playing;
    // Only a row that is both current and playing gets the pause glyph. A current but paused row
    // keeps "play", drawn in the accent colour.
    const QColor color = ViewStyle::color(current ? ViewStyle::kPurple : ViewStyle::kGrey);
    _icon->setPixmap(
        GlyphIcon::icon(current && playing ? GlyphIcon::Kind::pause : GlyphIcon::Kind::play, color).pixmap(18, 18));
    // The "glyph" property mirrors the pixmap choice, so the shown state can be read back without
    // comparing images.
    _icon->setProperty("glyph", current && playing ? QStringLiteral("pause") : QStringLiteral("play"));
    ViewStyle::setCss(_title, current ? QStringLiteral("font-weight: bold; color: #6C5CE7;")
                                      : QStringLiteral("color: #2D3436;"));
}

void QueueRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The click counts only when the release lands inside the row, so pressing here and dragging
    // off does not activate it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated(_entry, _current);
    QFrame::mouseReleaseEvent(event);
}

}  // namespace vlm::app
