#pragma once

#include "models/sound_preset.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QFileDialog;
class QLabel;

namespace vlm::app {

class BottomSheet;
class PadGrid;
class PadMenu;
class PadsSummaryCard;
class PresetPicker;
class ProviderContainer;
class SoundPadViewModel;

// The sound pads destination: a summary and the sixteen pads in 8 columns from 760 wide,
// else 4. A tap fires a loaded pad or picks a file for an empty one; a long press opens the
// pad's menu (file, bundled presets, loop, volume, stop).
class SoundPadsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWidth = 760;

    explicit SoundPadsScreen(ProviderContainer& providers, QWidget* parent = nullptr);
    ~SoundPadsScreen() override;

    PadGrid* grid() const { return _grid; }
    PadsSummaryCard* summary() const { return _summary; }
    QFileDialog* filePicker() const;
    PadMenu* padMenu() const;
    PresetPicker* presetPicker() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _render();
    void _onTileTapped(int index);
    QCoro::Task<void> _showPadMenu(int index, bool isLoaded);
    QCoro::Task<void> _pickFor(int index);
    QCoro::Task<void> _assignPicked(int index, QString path);
    QCoro::Task<void> _showPresetPicker(int index);
    QCoro::Task<void> _loadPreset(int index, SoundPreset preset);
    void _reportFailure(const QString& name, int index);

    SoundPadViewModel& _viewModel;
    PadsSummaryCard* _summary = nullptr;
    PadGrid* _grid = nullptr;
    QPointer<QFileDialog> _picker;
    QPointer<PadMenu> _menu;
    QPointer<PresetPicker> _presetPicker;
    bool _closing = false;
};

}  // namespace vlm::app
