/*
 * Builds the Radio secondary card. It shows a header icon and status pill, microphone and playlist
 * level lines, the current track and the selected audio source. Below them are a Start all/Stop
 * all toggle and Radio and Playlist buttons, each running its Actions callback through runIfSet.
 * setBroadcast drives the icon, pill, source and toggle from the live channel count. setAudio
 * drives the levels and the track title. The constructor calls both with empty states, and that
 * call is what first gives the icon and the toggle their content.
 */
#include "views/screens/live/parts/menu/radio_secondary_card.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/menu/level_line.h"
#include "views/screens/live/parts/menu/menu_card_parts.h"
#include "views/screens/live/parts/menu/menu_texts.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
RadioSecondaryCard::RadioSecondaryCard(Actions actions, QWidget* parent) : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("radioSecondaryCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    _icon = menuCardIcon(content);
    header->addWidget(_icon);
    header->addWidget(menuCardTitle(AppLocalizations::copy(QStringLiteral("Radio secondary"), QStringLiteral("วิทยุสำรอง")), content), 1);
    _pill = menuStatusPill(content);
    header->addWidget(_pill);
    column->addLayout(header);
    _mic = new LevelLine(AppLocalizations::copy(QStringLiteral("Mic"), QStringLiteral("ไมค์")), content);
    _playlist = new LevelLine(AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")), content);
    column->addWidget(_mic);
    column->addWidget(_playlist);
    _track = new ElidedLabel(content);
    _track->setObjectName(QStringLiteral("radioTrack"));
    _track->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(_track);
    _source = new QLabel(content);
    _source->setObjectName(QStringLiteral("radioSource"));
    ViewStyle::mute(_source, QStringLiteral("font-size: 12px;"));
    column->addWidget(_source);
    // Created with no text; setBroadcast sets its text and icon.
    _toggle = themeButton(ButtonKind::filled, {}, content);
    _toggle->setObjectName(QStringLiteral("radioToggle"));
    // The click only runs the callback. The label changes when setBroadcast later reports a new
    // live count.
    connect(_toggle, &QPushButton::clicked, this, [this]() { runIfSet(_actions.toggleBroadcast); });
    column->addWidget(_toggle);
    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    QPushButton* radio = themeButton(ButtonKind::outlined, AppLocalizations::copy(QStringLiteral("Radio"), QStringLiteral("เรดิโอ")), content);
    radio->setObjectName(QStringLiteral("radioOpenRadio"));
    radio->setIcon(GlyphIcon::icon(GlyphIcon::Kind::tune));
    connect(radio, &QPushButton::clicked, this, [this]() { runIfSet(_actions.openRadio); });
    links->addWidget(radio, 1);
    QPushButton* playlist = themeButton(ButtonKind::outlined,
                                        AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")), content);
    playlist->setObjectName(QStringLiteral("radioOpenPlaylist"));
    playlist->setIcon(GlyphIcon::icon(GlyphIcon::Kind::musicQueue));
    connect(playlist, &QPushButton::clicked, this, [this]() { runIfSet(_actions.openPlaylist); });
    links->addWidget(playlist, 1);
    column->addLayout(links);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(menuCardFrame(content, this));
    setBroadcast({});
    setAudio({});
}

void RadioSecondaryCard::setBroadcast(const BroadcastVmState& broadcast)
{
    const int live = broadcast.liveCount();
    // One live channel is enough to count as on air.
    const bool onAir = live > 0;
    setMenuCardIcon(_icon, GlyphIcon::Kind::radio, onAir ? ViewStyle::kRed : ViewStyle::kGrey);
    // The pill shows the count, for example "2 ON AIR" in red; with no channel live it reads
    // Standby in grey.
    setMenuStatusPill(_pill,
                      onAir ? QStringLiteral("%1 ON AIR").arg(live)
                            : AppLocalizations::copy(QStringLiteral("Standby"), QStringLiteral("สแตนด์บาย")),
                      onAir ? ViewStyle::kRed : ViewStyle::kGrey);
    _source->setText(audioSourceLabel(broadcast.selectedSource));
    // The label follows what is on air; the toggle itself also stops channels still connecting.
    _toggle->setText(onAir ? AppLocalizations::copy(QStringLiteral("Stop all"), QStringLiteral("หยุดทั้งหมด"))
                           : AppLocalizations::copy(QStringLiteral("Start all"), QStringLiteral("เริ่มทั้งหมด")));
    // The icon is always drawn white, whichever theme is in use.
    _toggle->setIcon(GlyphIcon::icon(onAir ? GlyphIcon::Kind::stop : GlyphIcon::Kind::radio, Qt::white));
}

void RadioSecondaryCard::setAudio(const AudioState& audio)
{
    // LevelLine clamps values outside 0..1.
    _mic->setLevel(audio.micVu);
    // The playlist bar shows the mean of both channels; for example, 0.4 and 0.6 give 0.5.
    _playlist->setLevel((audio.vuLeft + audio.vuRight) / 2.0);
    const AudioTrack* track = audio.currentTrack();
    // Without a current track the label shows a placeholder instead of going blank.
    _track->setFullText(track ? track->title
                              : AppLocalizations::copy(QStringLiteral("— no track loaded —"), QStringLiteral("— ยังไม่มีเพลง —")));
}

QString RadioSecondaryCard::pillText() const
{
    // Drops the two-character bullet prefix that setMenuStatusPill adds, leaving just the state
    // text.
    return _pill->text().mid(2);
}

}  // namespace vlm::app
