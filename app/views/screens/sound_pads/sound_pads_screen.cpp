/*
 * Runs the sound pads screen: a summary card above a PadGrid, both redrawn from
 * SoundPadViewModel's state on every changed signal. A tap fires a loaded pad or opens a file
 * picker for an empty one; a long press opens PadMenu in a BottomSheet whose choice leads to the
 * file picker, the preset sheet or stopping the pad. These flows are coroutines started with
 * launch; after each co_await they check a QPointer to the screen and _closing before going on,
 * and failed loads end in an error snack.
 */
#include "views/screens/sound_pads/sound_pads_screen.h"

#include "util/launch_task.h"
#include "util/provider_container.h"
#include "viewmodels/sound_pad_view_model.h"
#include "views/screens/playlist/playlist_texts.h"
#include "views/screens/sound_pads/pad_grid.h"
#include "views/screens/sound_pads/pad_menu.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/screens/sound_pads/pad_tile.h"
#include "views/screens/sound_pads/pads_summary_card.h"
#include "views/screens/sound_pads/preset_picker.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card_style.h"
#include "views/widgets/file_picker.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/titled_scroll_page.h"

#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace vlm::app {

SoundPadsScreen::SoundPadsScreen(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _viewModel(providers.read<SoundPadViewModel>())
{
    setObjectName(QStringLiteral("soundPadsScreen"));
    const TitledScrollPage page = makeTitledScrollPage(this, SoundPadTexts::soundPads(), QStringLiteral("soundPadsTitle"));
    QWidget* body = page.body;
    QVBoxLayout* column = page.column;
    _summary = new PadsSummaryCard();
    auto* summaryCard = new CardStyle(_summary, body);
    summaryCard->setPadding(QMargins(16, 14, 16, 14));
    column->addWidget(summaryCard);
    _grid = new PadGrid(body);
    column->addWidget(_grid);
    column->addStretch(1);

    for (PadTile* tile : _grid->tiles()) {
        // Each tile's pad index is read from the tile itself, which PadGrid gave it.
        const int index = tile->values().index;
        connect(tile, &PadTile::tapped, this, [this, index]() { _onTileTapped(index); });
        connect(tile, &PadTile::longPressed, this, [this, index]() {
            // Whether the pad is loaded is read at press time and handed to PadMenu, which fixes
            // its rows from it.
            const SoundPad* pad = _viewModel.state().pad(index);
            launch(_showPadMenu(index, pad && pad->isLoaded()));
        });
    }
    connect(&_viewModel, &StateNotifierBase::changed, this, &SoundPadsScreen::_render);
    // The first render fills the tiles and counts before any change arrives.
    _render();
}

SoundPadsScreen::~SoundPadsScreen()
{
    // QPointer checks only turn null in QObject's destructor, after this body and the widget bases
    // run; _closing lets coroutines resumed in between stop.
    _closing = true;
}

QFileDialog* SoundPadsScreen::filePicker() const
{
    return _picker;
}

PadMenu* SoundPadsScreen::padMenu() const
{
    return _menu;
}

PresetPicker* SoundPadsScreen::presetPicker() const
{
    return _presetPicker;
}

void SoundPadsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Widths from kWideWidth up get 8 columns, narrower ones 4.
    _grid->setColumns(event->size().width() >= kWideWidth ? 8 : 4);
}

void SoundPadsScreen::_render()
{
    const SoundPadVmState& state = _viewModel.state();
    int loaded = 0;
    int looping = 0;
    for (const SoundPad& pad : state.pads) {
        loaded += pad.isLoaded() ? 1 : 0;
        looping += pad.isLooping ? 1 : 0;
        PadTileValues values;
        values.index = pad.index;
        values.label = pad.label;
        values.hasFile = pad.isLoaded();
        // A tile plays when its index is in playingIndices, regardless of the pad's own fields.
        values.isPlaying = state.playingIndices.count(pad.index) > 0;
        values.isLooping = pad.isLooping;
        values.volume = pad.volume;
        _grid->tiles()[static_cast<std::size_t>(pad.index)]->setValues(values);
    }
    // The playing count is the size of the playing set.
    _summary->setCounts(loaded, static_cast<int>(state.playingIndices.size()), looping);
}

void SoundPadsScreen::_onTileTapped(int index)
{
    const SoundPad* pad = _viewModel.state().pad(index);
    // A missing pad is treated like an empty one and opens the picker.
    if (pad && pad->isLoaded())
        launch(_viewModel.trigger(index));
    else
        launch(_pickFor(index));
}

QCoro::Task<void> SoundPadsScreen::_showPadMenu(int index, bool isLoaded)
{
    QPointer<SoundPadsScreen> self(this);
    auto* menu = new PadMenu(_viewModel, index, isLoaded);
    auto* sheet = new BottomSheet(this, menu);
    _menu = menu;
    // The choice passes through the sheet as an int and is cast back below.
    enum class Choice { pickFile, presets, stop };
    connect(menu, &PadMenu::pickFileChosen, sheet, [sheet]() { sheet->settle(static_cast<int>(Choice::pickFile)); });
    connect(menu, &PadMenu::presetsChosen, sheet, [sheet]() { sheet->settle(static_cast<int>(Choice::presets)); });
    connect(menu, &PadMenu::stopChosen, sheet, [sheet]() { sheet->settle(static_cast<int>(Choice::stop)); });
    const std::optional<int> choice = co_await awaitAnswer<int>(sheet);
    // An empty answer means the sheet closed without a choice.
    if (!choice || !self || _closing)
        co_return;
    switch (static_cast<Choice>(*choice)) {
    case Choice::pickFile:
        launch(_pickFor(index));
        break;
    case Choice::presets:
        launch(_showPresetPicker(index));
        break;
    case Choice::stop:
        launch(_viewModel.stop(index));
        break;
    }
}

QCoro::Task<void> SoundPadsScreen::_pickFor(int index)
{
    QPointer<SoundPadsScreen> self(this);
    QFileDialog* picker = FilePicker::open(this, {.kind = FilePicker::Kind::songs,
                                                  .title = SoundPadTexts::pickAudioFile(),
                                                  .nameFilter = PlaylistTexts::audioFilesFilter(),
                                                  .objectName = QStringLiteral("padFilePicker")});
    _picker = picker;
    const QStringList picked = co_await FilePicker::picked(picker);
    // An empty list means the picker was cancelled.
    if (!self || picked.isEmpty())
        co_return;
    co_await self->_assignPicked(index, picked.first());
}

QCoro::Task<void> SoundPadsScreen::_assignPicked(int index, QString path)
{
    QPointer<SoundPadsScreen> self(this);
    const QString name = QFileInfo(path).fileName();
    // The label drops the extension: "/x/kick.wav" gives the name "kick.wav" and the label "kick".
    const bool loaded = co_await _viewModel.assignFile(index, path, SoundPadTexts::labelForFile(name));
    // The failure snack shows the file name with its extension.
    if (!loaded && self && !self->_closing)
        _reportFailure(name, index);
}

QCoro::Task<void> SoundPadsScreen::_showPresetPicker(int index)
{
    QPointer<SoundPadsScreen> self(this);
    // The presets are listed again each time the sheet opens.
    auto* picker = new PresetPicker(_viewModel.listAvailablePresets());
    auto* sheet = new BottomSheet(this, picker);
    _presetPicker = picker;
    connect(picker, &PresetPicker::presetChosen, sheet,
            [sheet](const SoundPreset& preset) { sheet->settle(QVariant::fromValue(preset)); });
    const std::optional<SoundPreset> preset = co_await awaitAnswer<SoundPreset>(sheet);
    if (!preset || !self || _closing)
        co_return;
    co_await _loadPreset(index, *preset);
}

QCoro::Task<void> SoundPadsScreen::_loadPreset(int index, SoundPreset preset)
{
    QPointer<SoundPadsScreen> self(this);
    const bool loaded = co_await _viewModel.loadPreset(index, preset);
    if (!loaded && self && !self->_closing)
        _reportFailure(preset.fileName(), index);
}

void SoundPadsScreen::_reportFailure(const QString& name, int index)
{
    SnackMessenger::of(this)->showNow(
        SnackMessage::timed(this, SoundPadTexts::couldNotLoad(name, index), SnackTone::error));
}

}  // namespace vlm::app
