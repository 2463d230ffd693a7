/*
 * Shows the audio-source selector as three tiles, mic mute and push-to-talk buttons, and a
 * sidechain box with a duck-amount slider. Each click, toggle or slider move goes straight to
 * BroadcastViewModel, and nothing changes on screen until the screen pushes state back through
 * setValues. setValues remembers the last values, so tile, mute and push-to-talk styling is
 * rebuilt only when its input changes. Visibility, the sidechain switch and the slider value are
 * set on every call. Sidechain counts as on only when the source is mixed, and the switch is
 * disabled for the other sources.
 */
#include "audio_source_card.h"

#include "l10n/app_localizations.h"
#include "viewmodels/broadcast_view_model.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/level_slider.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/radio/radio_style.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vlm::app {

namespace {

// One entry per tile: the source it selects, its glyph, its two labels, and a Latin-1 object name.
struct TileSpec {
    SelectedAudioSource source;
    GlyphIcon::Kind icon;
    QString english;
    QString thai;
    const char* objectName;
};

// Built once as a function-local static. The mic, playlist, mixed order is the index shared by
// _tiles and by tile().
const std::array<TileSpec, 3>& tileSpecs()
{
    static const std::array<TileSpec, 3> specs{{
        {SelectedAudioSource::mic, GlyphIcon::Kind::mic, QStringLiteral("Microphone"), QStringLiteral("ไมโครโฟน"),
         "sourceTileMic"},
        {SelectedAudioSource::playlist, GlyphIcon::Kind::musicQueue, QStringLiteral("Playlist"),
         QStringLiteral("เพลย์ลิสต์"), "sourceTilePlaylist"},
        {SelectedAudioSource::mixed, GlyphIcon::Kind::equalizer, QStringLiteral("Mixed"), QStringLiteral("ผสม"),
         "sourceTileMixed"},
    }};
    return specs;
}

}  // namespace

AudioSourceCard::AudioSourceCard(BroadcastViewModel& viewModel, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("audioSourceCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(RadioStyle::title(AppLocalizations::copy(QStringLiteral("Audio Source"), QStringLiteral("แหล่งเสียง")), this));

    auto* tiles = new QHBoxLayout();
    // Tiles are created in spec order and stored at the same index in _tiles.
    for (std::size_t index = 0; index < tileSpecs().size(); ++index) {
        const TileSpec& spec = tileSpecs()[index];
        auto* tile = new QPushButton(AppLocalizations::copy(spec.english, spec.thai), this);
        tile->setObjectName(QString::fromLatin1(spec.objectName));
        tile->setIconSize(QSize(22, 22));
        tile->setMinimumHeight(56);
        tile->setCursor(Qt::PointingHandCursor);
        // The source is copied into the lambda so each tile sends its own value.
        const SelectedAudioSource source = spec.source;
        // A click only asks the view model. The highlight moves when setValues reports the new
        // source.
        connect(tile, &QPushButton::clicked, this, [&viewModel, source]() { viewModel.setSelectedSource(source); });
        tiles->addWidget(tile, 1);
        _tiles[index] = tile;
    }
    layout->addLayout(tiles);

    // The mute and push-to-talk buttons share one container, so setValues can hide them together
    // for the playlist source.
    _micButtons = new QWidget(this);
    auto* micLayout = new QHBoxLayout(_micButtons);
    micLayout->setContentsMargins(0, 0, 0, 0);
    _mute = new QToolButton(_micButtons);
    _mute->setObjectName(QStringLiteral("micMuteButton"));
    _mute->setIconSize(QSize(22, 22));
    _mute->setAutoRaise(true);
    IconControl::fitHitArea(_mute);
    connect(_mute, &QToolButton::clicked, this, [&viewModel]() { viewModel.toggleMicMute(); });
    micLayout->addWidget(_mute);
    _pushToTalk = new QPushButton(QStringLiteral("PTT"), _micButtons);
    _pushToTalk->setObjectName(QStringLiteral("pushToTalkButton"));
    connect(_pushToTalk, &QPushButton::clicked, this, [&viewModel]() { viewModel.togglePushToTalk(); });
    micLayout->addWidget(_pushToTalk);
    micLayout->addStretch(1);
    layout->addWidget(_micButtons);

    _sidechainBox = new QFrame(this);
    _sidechainBox->setObjectName(QStringLiteral("sidechainControl"));
    // Lets the plain frame paint the border stylesheet that setValues sets on #sidechainControl.
    _sidechainBox->setAttribute(Qt::WA_StyledBackground);
    auto* boxLayout = new QVBoxLayout(_sidechainBox);
    boxLayout->setContentsMargins(10, 8, 10, 8);
    auto* row = new QHBoxLayout();
    _sidechainIcon = new QLabel(_sidechainBox);
    row->addWidget(_sidechainIcon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("Sidechain"), _sidechainBox);
    title->setFont(RadioStyle::scaled(title->font(), 1.0, QFont::DemiBold));
    texts->addWidget(title);
    _sidechainSubtitle = new QLabel(_sidechainBox);
    _sidechainSubtitle->setWordWrap(true);
    _sidechainSubtitle->setFont(RadioStyle::scaled(_sidechainSubtitle->font(), 0.8));
    _sidechainSubtitle->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    texts->addWidget(_sidechainSubtitle);
    row->addLayout(texts, 1);
    _sidechain = new ToggleSwitch(_sidechainBox);
    _sidechain->setObjectName(QStringLiteral("sidechainSwitch"));
    _sidechain->setAccentColor(RadioStyle::color(RadioStyle::kGreen));
    IconControl::setName(_sidechain, QStringLiteral("Sidechain"));
    // User toggles reach the view model, while setValues moves the switch through
    // setCheckedQuietly.
    connect(_sidechain, &ToggleSwitch::toggled, this, [&viewModel](bool on) { viewModel.setSidechainEnabled(on); });
    row->addWidget(_sidechain);
    boxLayout->addLayout(row);
    // The slider runs from 0.0 to 1.0 and shows its value as a percentage.
    _duck = new LevelSlider(
        AppLocalizations::copy(QStringLiteral("Duck amount"), QStringLiteral("ระดับการลดเสียง")), GlyphIcon::Kind::voice, 0.0,
        1.0, RadioStyle::kGreen,
        [](double value) {
            // The value is rounded to a whole percent, so 0.355 becomes lround(35.5) = 36, shown
            // as "36%". A non-finite value shows "0%".
            return QString::number(std::isfinite(value) ? std::lround(value * 100) : 0L) + QStringLiteral("%");
        },
        {}, _sidechainBox);
    _duck->setObjectName(QStringLiteral("duckAmountSlider"));
    connect(_duck, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setSidechainAmount(value); });
    boxLayout->addWidget(_duck);
    layout->addWidget(_sidechainBox);
}

QPushButton* AudioSourceCard::tile(SelectedAudioSource source) const
{
    // mic maps to index 0, playlist to 1, and any other value to 2, the mixed tile.
    return _tiles[static_cast<std::size_t>(source == SelectedAudioSource::mic ? 0 : source == SelectedAudioSource::playlist ? 1 : 2)];
}

QString AudioSourceCard::sidechainSubtitle() const
{
    return _sidechainSubtitle->text();
}

void AudioSourceCard::setValues(const AudioSourceValues& values)
{
    // The _rendered flag makes the first call count as a change for every part, so all styling is
    // built once.
    const bool sourceChanged = !_rendered || values.source != _values.source;
    const bool muteChanged = !_rendered || values.isMicMuted != _values.isMicMuted;
    const bool pttChanged = !_rendered || values.isPushToTalk != _values.isPushToTalk;
    // Stored before drawing, so the next call compares against these values.
    _values = values;
    _rendered = true;
    if (sourceChanged) {
        for (std::size_t index = 0; index < tileSpecs().size(); ++index) {
            const bool selected = tileSpecs()[index].source == values.source;
            // The selected tile gets white ink on purple, and the others grey ink on an 8% grey
            // background.
            const QRgb ink = selected ? 0xFFFFFFFF : RadioStyle::kGrey;
            _tiles[index]->setIcon(GlyphIcon::icon(tileSpecs()[index].icon, RadioStyle::color(ink)));
            RadioStyle::setCss(_tiles[index],
                               QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
                                              " padding: 6px; font-weight: 600; }")
                                   .arg(selected ? RadioStyle::css(RadioStyle::kPurple) : RadioStyle::css(RadioStyle::kGrey, 0.08),
                                        RadioStyle::css(ink)));
        }
    }
    const bool mixed = values.source == SelectedAudioSource::mixed;
    // The mic buttons show for the mic and mixed sources and are hidden for the playlist source.
    _micButtons->setVisible(values.source != SelectedAudioSource::playlist);
    if (muteChanged) {
        // The icon shows the current state, while the accessible name names the action. A muted
        // mic gets a red mic-off icon and the name "Unmute mic".
        _mute->setIcon(values.isMicMuted ? GlyphIcon::icon(GlyphIcon::Kind::micOff, RadioStyle::color(RadioStyle::kRed))
                                         : GlyphIcon::icon(GlyphIcon::Kind::mic, RadioStyle::color(RadioStyle::kPurple)));
        IconControl::setName(_mute, values.isMicMuted
                                        ? AppLocalizations::copy(QStringLiteral("Unmute mic"), QStringLiteral("เปิดไมค์"))
                                        : AppLocalizations::copy(QStringLiteral("Mute mic"), QStringLiteral("ปิดไมค์")));
    }
    if (pttChanged) {
        _pushToTalk->setIcon(GlyphIcon::icon(GlyphIcon::Kind::touch, values.isPushToTalk ? QColor(Qt::white)
                                                                                           : RadioStyle::color(RadioStyle::kPurple)));
        RadioStyle::setCss(_pushToTalk, values.isPushToTalk
                                            ? QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px;"
                                                             " padding: 4px 12px; font-weight: bold; }")
                                                  .arg(RadioStyle::css(RadioStyle::kPurple))
                                            : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid"
                                                             " %2; border-radius: 10px; padding: 4px 12px; font-weight: bold; }")
                                                  .arg(RadioStyle::css(RadioStyle::kPurple), RadioStyle::css(RadioStyle::kPurple, 0.3)));
    }

    // Sidechain is on only when it is enabled and the source is mixed. With enabled true and
    // source mic, the switch shows off and the slider hides, while the view model keeps its
    // enabled flag.
    const bool effective = values.sidechainEnabled && mixed;
    // The icon colour and subtitle depend only on whether the source is mixed, so they are redrawn
    // only when the source changes.
    if (sourceChanged) {
        _sidechainIcon->setPixmap(
            GlyphIcon::pixmap(GlyphIcon::Kind::compress, RadioStyle::color(mixed ? RadioStyle::kGreen : RadioStyle::kGrey), 20));
        _sidechainSubtitle->setText(
            mixed ? AppLocalizations::copy(QStringLiteral("Duck playlist, DJ, and pads when the mic is active"),
                                           QStringLiteral("ลดเสียงเพลย์ลิสต์ ดีเจ และแพดเมื่อไมค์ทำงาน"))
                  : AppLocalizations::copy(QStringLiteral("Use Mixed source to enable sidechain"),
                                           QStringLiteral("เลือกแหล่งเสียงแบบผสมเพื่อเปิด sidechain")));
    }
    // The switch is enabled only for the mixed source, so it cannot be turned on while it would
    // have no effect.
    _sidechain->setEnabled(mixed);
    _sidechain->setCheckedQuietly(effective);
    RadioStyle::setCss(_sidechainBox, QStringLiteral("#sidechainControl { border: 1px solid %1; border-radius: 12px; }")
                                          .arg(effective ? RadioStyle::css(RadioStyle::kGreen, 0.35)
                                                         : RadioStyle::css(RadioStyle::kGrey, 0.15)));
    // The slider shows only while sidechain is effective, but its value is updated on every call,
    // hidden or not.
    _duck->setVisible(effective);
    _duck->setValue(values.sidechainAmount);
}

}  // namespace vlm::app
