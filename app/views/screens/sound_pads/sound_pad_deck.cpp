/*
 * Builds the compact pads card and keeps it in step with SoundPadViewModel. The constructor
 * creates one DeckChip for every pad slot up front, wires tap to trigger and long press to stop
 * through launch, and connects the view model's changed signal to _render. _render shows chips
 * only for loaded pads, switches between the chip area and the empty note, and enables Stop all
 * from the playing set. Edit and Open show only while an open callback is set.
 */
#include "views/screens/sound_pads/sound_pad_deck.h"

#include "theme/view_style.h"
#include "util/launch_task.h"
#include "util/provider_container.h"
#include "viewmodels/sound_pad_view_model.h"
#include "views/screens/sound_pads/deck_chip.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/widgets/card_style.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

SoundPadDeck::SoundPadDeck(ProviderContainer& providers, std::function<void()> onOpenSoundPads, QWidget* parent)
    : QWidget(parent), _viewModel(providers.read<SoundPadViewModel>())
{
    setObjectName(QStringLiteral("soundPadDeck"));
    QWidget* body = this;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(body);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::padGrid, ViewStyle::color(ViewStyle::kPurple), 20));
    header->addWidget(icon);
    auto* title = new QLabel(SoundPadTexts::soundPads(), body);
    title->setFont(ViewStyle::scaled(title->font(), 1.1, QFont::Bold));
    header->addWidget(title, 1);
    _stopAll = new QToolButton(body);
    _stopAll->setObjectName(QStringLiteral("deckStopAll"));
    _stopAll->setToolTip(SoundPadTexts::stopAll());
    _stopAll->setAccessibleName(SoundPadTexts::stopAll());
    _stopAll->setAutoRaise(true);
    _stopAll->setIconSize(QSize(20, 20));
    _stopAll->setFixedSize(40, 40);
    // The stopAll task is handed to launch, so the click returns at once.
    connect(_stopAll, &QToolButton::clicked, this, [this]() { launch(_viewModel.stopAll()); });
    header->addWidget(_stopAll);
    _edit = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::tune, ViewStyle::color(ViewStyle::kPurple)),
                            SoundPadTexts::edit(), body);
    _edit->setObjectName(QStringLiteral("deckEdit"));
    _edit->setFlat(true);
    _edit->setCursor(Qt::PointingHandCursor);
    connect(_edit, &QPushButton::clicked, this, [this]() {
        // The callback is checked at click time, since setOnOpenSoundPads can replace it with an
        // empty one.
        if (_onOpenSoundPads)
            _onOpenSoundPads();
    });
    header->addWidget(_edit);
    layout->addLayout(header);

    _chipArea = new QWidget(body);
    _chipLayout = new FlowLayout(_chipArea, 8);
    layout->addWidget(_chipArea);

    _empty = new QWidget(body);
    auto* emptyLayout = new QVBoxLayout(_empty);
    emptyLayout->setContentsMargins(0, 4, 0, 4);
    _emptyLabel = ViewStyle::caption(SoundPadTexts::noPadsLoaded(), _empty);
    _emptyLabel->setObjectName(QStringLiteral("deckEmptyText"));
    emptyLayout->addWidget(_emptyLabel);
    _open = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::padGrid, ViewStyle::color(ViewStyle::kPurple)),
                            SoundPadTexts::openSoundPads(), _empty);
    _open->setObjectName(QStringLiteral("deckOpenSoundPads"));
    _open->setCursor(Qt::PointingHandCursor);
    connect(_open, &QPushButton::clicked, this, [this]() {
        if (_onOpenSoundPads)
            _onOpenSoundPads();
    });
    emptyLayout->addWidget(_open, 0, Qt::AlignLeft);
    layout->addWidget(_empty);

    // All kCount chips exist from the start, each at its pad index in _chips; _render hides those
    // whose pad is not loaded.
    for (int index = 0; index < SoundPad::kCount; ++index) {
        auto* chip = new DeckChip(index, _chipArea);
        connect(chip, &DeckChip::tapped, this, [this, index]() { launch(_viewModel.trigger(index)); });
        connect(chip, &DeckChip::longPressed, this, [this, index]() { launch(_viewModel.stop(index)); });
        _chipLayout->addWidget(chip);
        _chips.push_back(chip);
    }
    connect(&_viewModel, &StateNotifierBase::changed, this, &SoundPadDeck::_render);
    // This runs last because it calls _render, which needs every widget built above.
    setOnOpenSoundPads(std::move(onOpenSoundPads));
}

CardStyle* SoundPadDeck::inCard(SoundPadDeck* deck, QWidget* parent)
{
    auto* card = new CardStyle(deck, parent);
    card->setRadius(16);
    card->setPadding(QMargins(16, 12, 12, 12));
    return card;
}

void SoundPadDeck::setOnOpenSoundPads(std::function<void()> onOpenSoundPads)
{
    _onOpenSoundPads = std::move(onOpenSoundPads);
    // Re-rendering makes the Edit and Open buttons follow whether a callback is now set.
    _render();
}

std::vector<DeckChip*> SoundPadDeck::chips() const
{
    std::vector<DeckChip*> shown;
    for (DeckChip* chip : _chips) {
        // isHidden reflects the chip's own setVisible(false), not its parents', so with pads 0 and
        // 3 loaded this gives two chips, in pad order.
        if (!chip->isHidden())
            shown.push_back(chip);
    }
    return shown;
}

void SoundPadDeck::_render()
{
    const SoundPadVmState& state = _viewModel.state();
    bool anyLoaded = false;
    for (const SoundPad& pad : state.pads) {
        // The chip is found by pad index, so each pad's index must lie in 0..kCount-1.
        DeckChip* chip = _chips[static_cast<std::size_t>(pad.index)];
        chip->setVisible(pad.isLoaded());
        anyLoaded = anyLoaded || pad.isLoaded();
        // Whether a chip plays comes from the state's playingIndices, not from the pad itself.
        chip->setValues(pad.label, state.playingIndices.count(pad.index) > 0, pad.isLooping);
    }
    const bool sounding = !state.playingIndices.empty();
    _stopAll->setEnabled(sounding);
    // The stop icon is red while anything plays and half-transparent grey otherwise.
    _stopAll->setIcon(GlyphIcon::icon(GlyphIcon::Kind::stop, ViewStyle::color(sounding ? ViewStyle::kRed : ViewStyle::kGrey, sounding ? 1.0 : 0.5)));
    _edit->setVisible(static_cast<bool>(_onOpenSoundPads));
    _chipArea->setVisible(anyLoaded);
    _empty->setVisible(!anyLoaded);
    _open->setVisible(static_cast<bool>(_onOpenSoundPads));
    // The flow layout is invalidated so it re-places the chips after some were shown or hidden.
    _chipLayout->invalidate();
}

}  // namespace vlm::app
