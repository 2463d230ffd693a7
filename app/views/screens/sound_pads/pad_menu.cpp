/*
 * Builds a pad's sheet menu. Rows to pick an audio file or a bundled preset always appear; a
 * loaded pad also gets a loop switch, a volume title and slider, and a stop row. The pick, preset
 * and stop rows only emit this widget's signals, while loop and volume call the view model with
 * the pad index. For a loaded pad, _render copies the pad's state into the controls at start and
 * on each view model change.
 */
#include "views/screens/sound_pads/pad_menu.h"

#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/sound_pad_view_model.h"
#include "views/screens/sound_pads/sheet_row.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/widgets/jump_slider.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

PadMenu::PadMenu(SoundPadViewModel& viewModel, int index, bool isLoaded, QWidget* parent)
    : QWidget(parent), _viewModel(viewModel), _index(index)
{
    setObjectName(QStringLiteral("padMenu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(sheetHandle(this), 0, Qt::AlignHCenter);

    auto* pick = new SheetRow(GlyphIcon::Kind::folder, ViewStyle::kPurple, SoundPadTexts::pickAudioFile(), {}, this);
    connect(pick, &SheetRow::chosen, this, &PadMenu::pickFileChosen);
    layout->addWidget(pick);
    auto* presets = new SheetRow(GlyphIcon::Kind::equalizer, ViewStyle::kTeal, SoundPadTexts::bundledPresets(),
                                 SoundPadTexts::bundledPresetsHint(), this);
    connect(presets, &SheetRow::chosen, this, &PadMenu::presetsChosen);
    layout->addWidget(presets);
    // An unloaded pad returns here, so _loop, _volume and _volumeTitle stay null and _render is
    // never connected.
    if (!isLoaded)
        return;

    auto* loopRow = new QHBoxLayout();
    loopRow->setContentsMargins(4, 8, 4, 8);
    loopRow->addWidget(new QLabel(SoundPadTexts::loop(), this), 1);
    _loop = new ToggleSwitch(this);
    _loop->setObjectName(QStringLiteral("padLoopSwitch"));
    _loop->setAccentColor(ViewStyle::color(ViewStyle::kTeal));
    connect(_loop, &ToggleSwitch::toggled, this, [this](bool looping) { launch(_viewModel.setLooping(_index, looping)); });
    loopRow->addWidget(_loop);
    layout->addLayout(loopRow);

    _volumeTitle = new QLabel(this);
    _volumeTitle->setObjectName(QStringLiteral("padVolumeTitle"));
    _volumeTitle->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(_volumeTitle);
    _volume = new JumpSlider(this);
    _volume->setObjectName(QStringLiteral("padVolumeSlider"));
    _volume->setRange(0, kVolumeSteps);
    connect(_volume, &QSlider::valueChanged, this, [this](int step) {
        // The cast keeps the division fractional; integer division would give only 0 or 1.
        launch(_viewModel.setVolume(_index, static_cast<double>(step) / kVolumeSteps));
    });
    layout->addWidget(_volume);

    auto* stop = new SheetRow(GlyphIcon::Kind::stop, ViewStyle::kRed, SoundPadTexts::stop(), {}, this);
    connect(stop, &SheetRow::chosen, this, &PadMenu::stopChosen);
    layout->addWidget(stop);

    connect(&_viewModel, &StateNotifierBase::changed, this, &PadMenu::_render);
    _render();
}

QList<SheetRow*> PadMenu::rows() const
{
    return findChildren<SheetRow*>();
}

QString PadMenu::volumeTitle() const
{
    return _volumeTitle ? _volumeTitle->text() : QString();
}

void PadMenu::_render()
{
    const SoundPad* pad = _viewModel.state().pad(_index);
    // A pad missing from the state leaves the controls as they were.
    if (!pad)
        return;
    _loop->setCheckedQuietly(pad->isLooping);
    _volumeTitle->setText(SoundPadTexts::volume(pad->volume));
    // Volume is clamped to 0..1 and rounded to the nearest step, so 0.5 lands on kVolumeSteps / 2.
    const int step = static_cast<int>(std::lround(std::clamp(pad->volume, 0.0, 1.0) * kVolumeSteps));
    // Skipped while the user drags, so state cannot pull the thumb from under the finger. The
    // blocker stops this setValue from sending the same volume back through valueChanged.
    if (!_volume->isSliderDown() && _volume->value() != step) {
        const QSignalBlocker blocker(_volume);
        _volume->setValue(step);
    }
}

}  // namespace vlm::app
