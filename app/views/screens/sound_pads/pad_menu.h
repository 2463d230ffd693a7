#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace vlm::app {

class SheetRow;
class SoundPadViewModel;
class ToggleSwitch;

// The content of a pad's long-press sheet: "Pick audio file", "Bundled presets" and, when
// the pad was loaded as the sheet opened, its loop switch, volume and "Stop". The switch
// and the volume follow the pad's state while the sheet is open.
class PadMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kVolumeSteps = 1000;

    PadMenu(SoundPadViewModel& viewModel, int index, bool isLoaded, QWidget* parent = nullptr);

    QList<SheetRow*> rows() const;
    ToggleSwitch* loopSwitch() const { return _loop; }
    QSlider* volumeSlider() const { return _volume; }
    QString volumeTitle() const;

signals:
    void pickFileChosen();
    void presetsChosen();
    void stopChosen();

private:
    void _render();

    SoundPadViewModel& _viewModel;
    int _index = 0;
    ToggleSwitch* _loop = nullptr;
    QLabel* _volumeTitle = nullptr;
    QSlider* _volume = nullptr;
};

}  // namespace vlm::app
