/*
 * Defines two widgets. `AddOptionRow` is a clickable bordered card with a title, an optional badge
 * and a wrapped subtitle; it emits `chosen` when a left-button release lands inside it.
 * `AddSongsSheet` stacks a title and one or two such rows, and forwards each row's `chosen` as its
 * own signal. The sheet performs no action itself: whoever holds it connects to `pickFilesChosen`
 * or `importNowPlayingChosen` and does the work.
 */
#include "add_songs_sheet.h"

#include "views/screens/playlist/playlist_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vlm::app {

AddOptionRow::AddOptionRow(const QString& title, const QString& badge, const QString& subtitle, QWidget* parent)
    : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Lets the style sheet paint this frame's own border, which a styled subclass does not get
    // otherwise.
    setAttribute(Qt::WA_StyledBackground);
    // The rule below matches on this property rather than on the plain `QFrame` type. `QLabel`
    // derives from `QFrame`, so a bare type selector would also draw the border around every child
    // label.
    setProperty("addOption", true);
    setStyleSheet(QStringLiteral("QFrame[addOption=\"true\"] { border: 1px solid #E3E4EC; border-radius: 12px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    auto* titleRow = new QHBoxLayout();
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("addOptionTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #2D3436;"));
    titleRow->addWidget(titleLabel);
    // An empty badge creates no badge label, and the title is followed directly by the stretch.
    if (!badge.isEmpty()) {
        auto* badgeLabel = new QLabel(badge, this);
        badgeLabel->setObjectName(QStringLiteral("addOptionBadge"));
        badgeLabel->setStyleSheet(QStringLiteral("background: #EFEDFD; color: #6C5CE7; border-radius: 8px;"
                                                 " padding: 1px 8px; font-size: 11px;"));
        titleRow->addWidget(badgeLabel);
    }
    titleRow->addStretch();
    layout->addLayout(titleRow);
    auto* subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setObjectName(QStringLiteral("addOptionSubtitle"));
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    layout->addWidget(subtitleLabel);
}

void AddOptionRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Requiring the release point to lie inside the row means a press dragged off the row and
    // released elsewhere chooses nothing. The base call keeps the default release handling.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit chosen();
    QFrame::mouseReleaseEvent(event);
}

AddSongsSheet::AddSongsSheet(const QString& playlistName, qsizetype snapshotCount, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addSongsSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* title = new QLabel(PlaylistTexts::addToPlaylist(playlistName), this);
    title->setObjectName(QStringLiteral("addSongsSheetTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #2D3436;"));
    layout->addWidget(title);
    auto* pick = new AddOptionRow(PlaylistTexts::pickAudioFiles(), PlaylistTexts::recommended(),
                                  PlaylistTexts::pickAudioFilesSubtitle(), this);
    pick->setObjectName(QStringLiteral("pickAudioFilesOption"));
    layout->addWidget(pick);
    // Signal-to-signal forwarding: the row's click surfaces as the sheet's signal, with no slot in
    // between.
    connect(pick, &AddOptionRow::chosen, this, &AddSongsSheet::pickFilesChosen);
    // With an empty snapshot (count 0) the import row is never created, so the sheet offers only
    // "Pick Audio Files". With 3, the row appears and its subtitle is built from that 3.
    if (snapshotCount > 0) {
        auto* import = new AddOptionRow(PlaylistTexts::importNowPlaying(), QString(),
                                        PlaylistTexts::importNowPlayingSubtitle(snapshotCount), this);
        import->setObjectName(QStringLiteral("importNowPlayingOption"));
        layout->addWidget(import);
        connect(import, &AddOptionRow::chosen, this, &AddSongsSheet::importNowPlayingChosen);
    }
}

}  // namespace vlm::app
