/*
 * Builds the DJ screen and binds it to the DJ view model. The constructor lays out the picker, two
 * DeckPanels and the mixer inside a transparent scroll area. It then wires each control's callback
 * to a view-model call, connects the model's changed signal to _render and renders once. _render
 * pushes the whole published state into the widgets on every change. A deck is loaded through
 * showLoadSheet, whose rows either close the sheet and start pickAndLoad, or close it and launch
 * loadDeck. pickAndLoad launches the coroutine _pickAndLoad, which waits on a non-modal file
 * dialog. The background gradient is cached in a pixmap and redrawn only when the size changes.
 */
#include "views/screens/dj/dj_mode_screen.h"

#include "util/launch_task.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/dj/dj_view_model.h"
#include "views/screens/dj/deck_panel.h"
#include "views/screens/dj/dj_colors.h"
#include "views/screens/dj/dj_load_sheet.h"
#include "views/screens/dj/dj_texts.h"
#include "views/screens/dj/mixer_strip.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/file_picker.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace vlm::app {

namespace {

// Wall-clock microseconds since the epoch, used only to make the ids of picked-file tracks
// distinct.
qint64 djEpochMicrosNow()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DjModeScreen::DjModeScreen(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers), _model(providers.read<DjViewModel>())
{
    setObjectName(QStringLiteral("djModeScreen"));
    // Its own dark look: light texts on the dark gradient, whatever the studio's theme.
    QPalette dark = palette();
    // Window and Button take the top colour of the gradient and Base takes the bottom one; every
    // text role is set to white below.
    dark.setColor(QPalette::Window, QColor::fromRgba(DjColors::kBackgroundTop));
    dark.setColor(QPalette::Base, QColor::fromRgba(DjColors::kBackgroundBottom));
    dark.setColor(QPalette::Button, QColor::fromRgba(DjColors::kBackgroundTop));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, Qt::white);
    setPalette(dark);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Nothing between the gradient and the cards fills: no style sheet here either, whose
    // painting would run for every platter step.
    scroll->setAutoFillBackground(false);
    // With the viewport not filling, paintEvent's gradient shows through the scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("djContent"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 16);
    column->setSpacing(10);

    _picker = new ActiveDeckPicker(content);
    column->addWidget(_picker);
    auto* decks = new QHBoxLayout;
    decks->setSpacing(8);
    _panelA = new DeckPanel(DjViewModel::kDeckA, QStringLiteral("DECK A"), DjColors::deckA(), _model, content);
    _panelB = new DeckPanel(DjViewModel::kDeckB, QStringLiteral("DECK B"), DjColors::deckB(), _model, content);
    decks->addWidget(_panelA, 1, Qt::AlignTop);
    decks->addWidget(_panelB, 1, Qt::AlignTop);
    column->addLayout(decks);
    _mixer = new MixerStrip(content);
    column->addWidget(_mixer);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // The lambdas capture the model pointer rather than this; only the load callbacks need the
    // screen.
    DjViewModel* vm = &_model;
    _picker->setOnChanged([vm](int index) { vm->setActiveDeck(index); });
    _panelA->setOnLoad([this]() { showLoadSheet(DjViewModel::kDeckA); });
    _panelB->setOnLoad([this]() { showLoadSheet(DjViewModel::kDeckB); });
    // Activating a panel passes index 0 or 1, the same numbering _render compares state.activeDeck
    // against.
    _panelA->setOnActivate([vm]() { vm->setActiveDeck(0); });
    _panelB->setOnActivate([vm]() { vm->setActiveDeck(1); });
    // setCrossfade's result is handed to launch rather than awaited, so the slider callback
    // returns at once.
    _mixer->setOnChanged([vm](double value) { launch(vm->setCrossfade(value)); });
    connect(&_model, &StateNotifierBase::changed, this, &DjModeScreen::_render);
    // Renders once now, so the widgets show the current state before the first change is
    // published.
    _render();
}

DeckPanel* DjModeScreen::panel(const QString& deck) const
{
    // Any value other than kDeckA yields panel B.
    return deck == DjViewModel::kDeckA ? _panelA : _panelB;
}

BottomSheet* DjModeScreen::loadSheet() const
{
    // A QPointer, so this reads null once the sheet has been destroyed.
    return _sheet;
}

QFileDialog* DjModeScreen::fileDialog() const
{
    return _fileDialog;
}

void DjModeScreen::_render()
{
    const DjVmState& state = _model.state();
    _picker->setActiveDeck(state.activeDeck);
    // Each panel also receives the other deck's BPM.
    _panelA->setValues(state.deckA, state.activeDeck == 0, state.deckB.bpm);
    _panelB->setValues(state.deckB, state.activeDeck == 1, state.deckA.bpm);
    _mixer->setValues(state.crossfade, state.deckA.bpm, state.deckB.bpm);
    if (state.unplayableFile) {
        const QString name = *state.unplayableFile;
        // Shown once; clearing it publishes again, so the text is taken first.
        _model.clearUnplayableFile();
        SnackMessenger::of(this)->showNow(SnackMessage::timed(this, DjTexts::couldNotLoad(name), SnackTone::error));
    }
}

void DjModeScreen::showLoadSheet(const QString& deck)
{
    // Only one sheet at a time: a second request while one is open does nothing.
    if (_sheet)
        return;
    // The queue as it is now; the sheet does not follow later changes.
    const std::vector<AudioTrack> queue = _providers.read<AudioViewModel>().state().playlist;
    // The sheet's callbacks run later, so they hold a guarded pointer and do nothing if the screen
    // is already gone.
    QPointer<DjModeScreen> self(this);
    auto* content = new DjLoadSheet(
        deck, queue,
        [self, deck]() {
            if (!self)
                return;
            // The sheet is dismissed before the action starts; _sheet is checked because it may
            // already be null.
            if (self->_sheet)
                self->_sheet->dismiss();
            self->pickAndLoad(deck);
        },
        [self, deck](const AudioTrack& track) {
            if (!self)
                return;
            if (self->_sheet)
                self->_sheet->dismiss();
            // Loads the track copy that the row captured, for the deck this sheet was opened for.
            launch(self->_model.loadDeck(deck, track));
        });
    _sheet = new BottomSheet(this, content);
    // The panel gets the dark background colour and rounded top corners.
    _sheet->panel()->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: #12122A;"
                                                  " border-top-left-radius: 24px; border-top-right-radius: 24px; }"));
}

void DjModeScreen::pickAndLoad(const QString& deck)
{
    // A second pick while the dialog is still open is ignored.
    if (_fileDialog)
        return;
    launch(_pickAndLoad(deck));
}

QCoro::Task<void> DjModeScreen::_pickAndLoad(QString deck)
{
    // The extensions become the filter "Audio (*.mp3 *.m4a *.wav *.aac *.flac *.ogg)".
    QStringList patterns;
    for (const QString& extension : kAudioExtensions)
        patterns << QStringLiteral("*.") + extension;
    // The coroutine suspends at co_await, so the screen may be destroyed meanwhile; self turns
    // null if it is.
    QPointer<DjModeScreen> self(this);
    // Not modal: the decks keep playing and answering while it is open.
    _fileDialog = FilePicker::open(this, {.kind = FilePicker::Kind::songs,
                                          .nameFilter = QStringLiteral("Audio (%1)").arg(patterns.join(QLatin1Char(' '))),
                                          .objectName = QStringLiteral("djFileDialog"),
                                          .isModal = false});
    const QStringList picked = co_await FilePicker::picked(_fileDialog);
    // An empty pick loads nothing, and when several files are picked only the first is used.
    if (!self || picked.isEmpty())
        co_return;
    launch(self->_model.loadDeck(deck, trackFromPickedFile(deck, picked.first(), djEpochMicrosNow())));
}

AudioTrack DjModeScreen::trackFromPickedFile(const QString& deck, const QString& path, qint64 epochMicros)
{
    AudioTrack track;
    // For deck "A" and epochMicros 1000, the id is "deck-A-1000". The time comes from the caller,
    // so the result is testable.
    track.id = QStringLiteral("deck-%1-%2").arg(deck).arg(epochMicros);
    // Only the file name goes in, without its directory; the title is that name without its last
    // extension.
    track.title = DjTexts::titleFromFileName(QFileInfo(path).fileName());
    track.filePath = path;
    return track;
}

void DjModeScreen::paintEvent(QPaintEvent* event)
{
    // The gradient is redrawn only when the widget's size differs from the cached pixmap's.
    if (_background.size() != size()) {
        _background = QPixmap(size());
        QPainter canvas(&_background);
        // A vertical gradient from the top colour at y = 0 to the bottom colour at the full
        // height.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor::fromRgba(DjColors::kBackgroundTop));
        gradient.setColorAt(1, QColor::fromRgba(DjColors::kBackgroundBottom));
        canvas.fillRect(rect(), gradient);
    }
    QPainter painter(this);
    // Only the damaged rectangle is copied from the cache, so small repaints stay cheap.
    painter.drawPixmap(event->rect(), _background, event->rect());
}

}  // namespace vlm::app
