/*
 * Builds one deck's panel as a column of child widgets and connects them to DjViewModel. The
 * constructor wires the controls whose calls depend only on the deck letter. setValues pushes a
 * DeckState into every child. It also rebuilds the callbacks that capture the current track,
 * position or duration, so those always act on the last state given. Calls that return view-model
 * tasks are handed to launch. Presses that no child takes activate the deck. The card background
 * is cached in a pixmap and redrawn only when the size or the active flag changes.
 */
#include "views/screens/dj/deck_panel.h"

#include "theme/view_style.h"
#include "util/format_utils.h"
#include "util/launch_task.h"
#include "viewmodels/dj/dj_view_model.h"
#include "views/screens/dj/bpm_display.h"
#include "views/screens/dj/deck_buttons.h"
#include "views/screens/dj/deck_slider.h"
#include "views/screens/dj/dj_texts.h"
#include "views/screens/dj/hot_cue_pad.h"
#include "views/screens/dj/jog_wheel.h"
#include "views/screens/dj/waveform.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

namespace {

constexpr QRgb kDeckFilterColor = 0xFFFF6B6B;
const QColor kDeckIconBright(255, 255, 255, 230);
const QColor kDeckIconDim(255, 255, 255, 60);

// Builds a round button from one glyph drawn twice at 18 px, bright for enabled and dim for
// disabled, and sets its tooltip name.
RoundIconButton* deckRoundButton(GlyphIcon::Kind kind, const QString& tooltip, QWidget* parent)
{
    auto* button = new RoundIconButton(GlyphIcon::pixmap(kind, kDeckIconBright, 18), GlyphIcon::pixmap(kind, kDeckIconDim, 18), parent);
    IconControl::setName(button, tooltip);
    return button;
}

// The deck's title chip on a gradient of its accent.
class DeckTitleChip : public QLabel {
public:
    DeckTitleChip(const QString& title, const QColor& accent, QWidget* parent) : QLabel(title, parent), _accent(accent)
    {
        setContentsMargins(12, 4, 12, 4);
        setStyleSheet(QStringLiteral("color: white; font-weight: 800; letter-spacing: 1px;"));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, _accent);
        gradient.setColorAt(1, _accent.darker(140));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(rect(), 8, 8);
        // The first painter is ended before QLabel paints the text on top, because a widget can
        // take only one active painter at a time.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor _accent;
};

}  // namespace

TransportRow::TransportRow(QColor accent, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _restart = deckRoundButton(GlyphIcon::Kind::skipBack, DjTexts::backToStart(), this);
    _back10 = deckRoundButton(GlyphIcon::Kind::replay10, DjTexts::back10(), this);
    _play = new CenterPlayButton(accent, this);
    _forward10 = deckRoundButton(GlyphIcon::Kind::forward10, DjTexts::forward10(), this);
    _skipNext = deckRoundButton(GlyphIcon::Kind::skipForward, DjTexts::nextTrack(), this);
    // Nothing here or in setValues and setActions enables this button or gives it an action.
    _skipNext->setEnabled(false);
    _restart->setObjectName(QStringLiteral("restart"));
    _back10->setObjectName(QStringLiteral("back10"));
    _play->setObjectName(QStringLiteral("playPause"));
    _forward10->setObjectName(QStringLiteral("forward10"));
    _skipNext->setObjectName(QStringLiteral("skipNext"));
    row->addStretch();
    // A stretch after each button, plus the one before the loop, spaces the five buttons evenly
    // across the row.
    for (QWidget* button : std::initializer_list<QWidget*>{_restart, _back10, _play, _forward10, _skipNext}) {
        row->addWidget(button, 0, Qt::AlignVCenter);
        row->addStretch();
    }
    // The row starts with every control disabled until the panel pushes a state.
    setValues(false, false);
}

void TransportRow::setValues(bool isPlaying, bool enabled)
{
    _restart->setEnabled(enabled);
    _back10->setEnabled(enabled);
    _forward10->setEnabled(enabled);
    // The play button takes the same enabled flag. Its own setValues animates only when something
    // actually changes.
    _play->setValues(isPlaying, enabled);
}

void TransportRow::setActions(std::function<void()> onPlayPause, std::function<void()> onBack10,
                              std::function<void()> onForward10, std::function<void()> onRestart)
{
    // All four actions are replaced on every call. An empty function leaves its button inert,
    // because DeckButton checks for an action before running it.
    _play->setAction(std::move(onPlayPause));
    _back10->setAction(std::move(onBack10));
    _forward10->setAction(std::move(onForward10));
    _restart->setAction(std::move(onRestart));
}

DeckPanel::DeckPanel(QString deck, QString title, QColor accent, DjViewModel& model, QWidget* parent)
    : QFrame(parent), _deck(std::move(deck)), _accent(accent), _model(model)
{
    // The deck letter is appended, so each panel gets its own object name.
    setObjectName(QStringLiteral("deckPanel") + _deck);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(new DeckTitleChip(title, accent, this));
    header->addStretch();
    _bpm = new BpmDisplay(accent, this);
    header->addWidget(_bpm);
    column->addLayout(header);

    _title = new ElidedLabel(this);
    _title->setObjectName(QStringLiteral("deckTitle"));
    // Plain text makes track titles with markup characters show literally.
    _title->setTextFormat(Qt::PlainText);
    _subtitle = new QLabel(this);
    _subtitle->setObjectName(QStringLiteral("deckSubtitle"));
    _subtitle->setTextFormat(Qt::PlainText);
    _subtitle->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.55); font-size: 12px;"));
    column->addWidget(_title);
    column->addWidget(_subtitle);

    _waveform = new Waveform(accent, this);
    column->addWidget(_waveform);
    auto* times = new QHBoxLayout;
    _elapsed = new QLabel(this);
    _elapsed->setObjectName(QStringLiteral("elapsed"));
    // A monospace font keeps the digits the same width, so the time labels don't shift as they
    // count.
    _elapsed->setFont(ViewStyle::monospace(0.9, QFont::DemiBold));
    _elapsed->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(accent.rgba())));
    _remaining = new QLabel(this);
    _remaining->setObjectName(QStringLiteral("remaining"));
    _remaining->setFont(ViewStyle::monospace(0.9));
    _remaining->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.6);"));
    times->addWidget(_elapsed);
    times->addStretch();
    times->addWidget(_remaining);
    column->addLayout(times);

    _jog = new JogWheel(accent, this);
    column->addWidget(_jog, 0, Qt::AlignHCenter);
    _transport = new TransportRow(accent, this);
    column->addWidget(_transport);

    auto* buttons = new QHBoxLayout;
    _tap = new ChunkyButton(GlyphIcon::pixmap(GlyphIcon::Kind::touch, Qt::white, 16), QStringLiteral("TAP"), accent, this);
    _tap->setObjectName(QStringLiteral("tap"));
    _sync = new ChunkyButton(GlyphIcon::pixmap(GlyphIcon::Kind::sync, Qt::white, 16), QStringLiteral("SYNC"), accent, this);
    _sync->setObjectName(QStringLiteral("sync"));
    auto* resetBpm = new SmallIconButton(GlyphIcon::pixmap(GlyphIcon::Kind::refresh, kDeckIconBright, 20), this);
    resetBpm->setObjectName(QStringLiteral("resetBpm"));
    IconControl::setName(resetBpm, DjTexts::resetBpm());
    buttons->addWidget(_tap, 1);
    buttons->addWidget(_sync, 1);
    buttons->addWidget(resetBpm);
    column->addLayout(buttons);

    // The ranges are 0.5–2.0 for speed, ±12 for pitch and 0–1 for filter. DeckSlider clamps
    // incoming values to these ranges.
    _speed = new DeckSlider(DjTexts::speed(), 0.5, 2.0, accent, this);
    _speed->setObjectName(QStringLiteral("speedSlider"));
    _pitch = new DeckSlider(DjTexts::pitch(), -12.0, 12.0, accent, this);
    _pitch->setObjectName(QStringLiteral("pitchSlider"));
    _filter = new DeckSlider(DjTexts::filter(), 0.0, 1.0, QColor::fromRgba(kDeckFilterColor), this);
    _filter->setObjectName(QStringLiteral("filterSlider"));
    column->addWidget(_speed);
    column->addWidget(_pitch);
    column->addWidget(_filter);

    _cues = new HotCuePad(accent, this);
    column->addWidget(_cues);

    _load = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::musicLibrary, Qt::white), DjTexts::load(), this);
    _load->setObjectName(QStringLiteral("load"));
    _load->setFixedHeight(36);
    _load->setCursor(Qt::PointingHandCursor);
    _load->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid %1; border-radius: 10px;"
                                        " background: transparent; font-weight: 600; }"
                                        "QPushButton:hover { background: %2; }")
                             .arg(ViewStyle::css(accent.rgba(), 0.6), ViewStyle::css(accent.rgba(), 0.15)));
    column->addWidget(_load);

    // Every control calls the view model; the deck letter picks the deck.
    const QString name = _deck;
    // The lambdas copy the deck letter and a raw pointer to the view model, so the model must
    // outlive every control wired here.
    DjViewModel* vm = &_model;
    _tap->setAction([vm, name]() { vm->tapTempo(name); });
    // SYNC names no deck. The view model acts on the active deck, which is why setValues enables
    // it only on the active panel.
    _sync->setAction([vm]() { launch(vm->syncActiveDeck()); });
    resetBpm->setAction([vm, name]() { vm->resetBpm(name); });
    _speed->setOnChanged([vm, name](double value) { launch(vm->setSpeed(name, value)); });
    // A double-click on a slider resets it. Speed goes back to 1.0 and pitch to 0, while the
    // filter has its own reset call.
    _speed->setOnReset([vm, name]() { launch(vm->setSpeed(name, 1.0)); });
    _pitch->setOnChanged([vm, name](double value) { launch(vm->setPitch(name, value)); });
    _pitch->setOnReset([vm, name]() { launch(vm->setPitch(name, 0.0)); });
    _filter->setOnChanged([vm, name](double value) { launch(vm->setFilter(name, value)); });
    _filter->setOnReset([vm, name]() { launch(vm->resetFilter(name)); });
    _cues->setCallbacks([vm, name](const CuePoint& cue) { launch(vm->jumpToCue(name, cue)); },
                        [vm, name](const CuePoint& cue) { vm->removeCue(name, cue.id); },
                        [vm, name]() { vm->addCueAt(name, vm->estimatedPosition(name)); });
    connect(_load, &QPushButton::clicked, this, [this]() {
        if (_onLoad)
            _onLoad();
    });
    // An empty DeckState puts the panel into its no-track look before the first real update
    // arrives.
    setValues(DeckState{}, false, 0.0);
}

void DeckPanel::setValues(const DeckState& state, bool isActive, double otherBpm)
{
    // This is compared before _isActive is overwritten, so it decides whether the card needs
    // repainting.
    const bool activeChanged = isActive != _isActive;
    _state = state;
    _isActive = isActive;
    const bool hasTrack = state.track.has_value();
    // Example: position 90 s of 180 s gives 0.5. With no track or a zero duration the progress is
    // 0, and a position past the end clamps to 1.
    const double progress =
        hasTrack && state.durationSec > 0.0 ? std::clamp(state.positionSec / state.durationSec, 0.0, 1.0) : 0.0;

    _bpm->setValues(state.bpm, state.isPlaying);
    if (hasTrack) {
        _title->setFullText(state.track->title);
        ViewStyle::setCss(_title, QStringLiteral("color: white; font-size: 15px; font-weight: 700;"));
        // An empty artist shows as a dash. It is followed by a separator and the formatted
        // duration.
        const QString artist = state.track->artist.isEmpty() ? QStringLiteral("—") : state.track->artist;
        _subtitle->setText(artist + QStringLiteral("  ·  ") + FormatUtils::formatDuration(state.durationSec));
    } else {
        _title->setFullText(DjTexts::tapToLoad());
        ViewStyle::setCss(_title, QStringLiteral("color: rgba(255,255,255,0.4); font-size: 15px; font-weight: 700;"));
        _subtitle->setText(QString());
    }
    // The tooltip carries the full title, since the elided label may cut it short. With no track
    // it is cleared.
    _title->setToolTip(hasTrack ? state.track->title : QString());

    const QString name = _deck;
    DjViewModel* vm = &_model;
    const double duration = state.durationSec;
    const double position = state.positionSec;
    _waveform->setValues(hasTrack ? std::optional<QString>(state.track->id) : std::nullopt, progress, state.cuePoints,
                         duration);
    // The seek callback is rebuilt on every update, so it uses the current duration: a click at
    // 0.25 of a 200 s track seeks to 50 s. With no track it is cleared and the waveform gets no
    // seek.
    _waveform->setOnSeek(hasTrack ? std::function<void(double)>([vm, name, duration](double fraction) {
        launch(vm->seek(name, fraction * duration));
    })
                                  : std::function<void(double)>());
    _elapsed->setText(FormatUtils::formatDuration(position));
    _remaining->setText(DjTexts::remaining(position, duration));

    _jog->setValues(state.isPlaying, progress, hasTrack);
    // Tapping the jog wheel toggles play only while a track is loaded.
    _jog->setOnTap(hasTrack ? std::function<void()>([vm, name]() { launch(vm->togglePlay(name)); })
                            : std::function<void()>());

    // The transport is enabled only when a track is loaded, whatever the play state.
    _transport->setValues(state.isPlaying, hasTrack);
    // The jumps start from the last polled position, not the estimate.
    _transport->setActions(
        [vm, name]() { launch(vm->togglePlay(name)); },
        hasTrack ? std::function<void()>([vm, name, position]() { launch(vm->seek(name, std::max(0.0, position - 10.0))); })
                 : std::function<void()>(),
        hasTrack && duration > 0.0 ? std::function<void()>([vm, name, position, duration]() {
            // Forward 10 s stops at the end: at 175 s of 180 s it seeks to 180. It is wired only
            // when the duration is known.
            launch(vm->seek(name, std::min(duration, position + 10.0)));
        })
                                   : std::function<void()>(),
        hasTrack ? std::function<void()>([vm, name]() { launch(vm->seek(name, 0.0)); }) : std::function<void()>());

    // SYNC needs this deck to be active and both decks to have a tempo above zero.
    _sync->setEnabled(isActive && state.bpm > 0.0 && otherBpm > 0.0);
    // Each slider ignores the new value while the user is dragging it, but its value label still
    // updates.
    _speed->setValue(state.speed, DjTexts::speedLabel(state.speed));
    _pitch->setValue(state.pitchSemitones, DjTexts::pitchLabel(state.pitchSemitones));
    _filter->setValue(state.filter, DjTexts::filterLabel(state.filter));
    _cues->setValues(state.cuePoints, hasTrack);
    // Only the active flag changes the card's look. Every other field repaints through the
    // children that show it.
    if (activeChanged)
        update();
}

void DeckPanel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from passing up to the parent, so this panel also gets the
    // matching release.
    event->accept();
}

void DeckPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The deck activates only when the release lands inside the panel, so dragging off it cancels
    // the click.
    if (_onActivate && rect().contains(event->position().toPoint()))
        _onActivate();
}

void DeckPanel::paintEvent(QPaintEvent* event)
{
    // The cache is redrawn only when the widget's size or the active flag differs from when it was
    // last drawn. Otherwise the stored pixmap is reused.
    if (_card.size() != size() || _cardActive != _isActive) {
        _card = QPixmap(size());
        _card.fill(Qt::transparent);
        QPainter canvas(&_card);
        _paintCard(canvas);
        _cardActive = _isActive;
    }
    QPainter painter(this);
    // Only the exposed area is copied, which keeps the repaints caused by the platter and beat dot
    // beneath the card cheap.
    painter.drawPixmap(event->rect(), _card, event->rect());
}

void DeckPanel::_paintCard(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is 2 px on each side and 4 px at the bottom, leaving room for the active glow
    // drawn 3 px lower.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -4);
    if (_isActive) {
        QColor glow = _accent;
        glow.setAlpha(60);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawRoundedRect(box.translated(0, 3), 18, 18);
        QColor tint = _accent;
        tint.setAlpha(30);
        // On an opaque dark base, the translucent tint and the accent border are drawn by the
        // shared call below.
        painter.setBrush(QColor(20, 20, 44));
        painter.drawRoundedRect(box, 18, 18);
        painter.setBrush(tint);
        painter.setPen(QPen(_accent, 1.6));
    } else {
        // An inactive deck gets a faint white fill and border on a transparent background.
        painter.setBrush(QColor(255, 255, 255, 10));
        painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    }
    painter.drawRoundedRect(box, 18, 18);
}

}  // namespace vlm::app
