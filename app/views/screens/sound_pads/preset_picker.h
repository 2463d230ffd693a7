#pragma once

#include "models/sound_preset.h"

#include <QWidget>

#include <vector>

namespace vlm::app {

class SheetRow;

// The content of the preset sheet: one row per packaged sound (its name and file name) in
// a list at most 360 high, or a note that there are none.
class PresetPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListMaximumHeight = 360;

    explicit PresetPicker(std::vector<SoundPreset> presets, QWidget* parent = nullptr);

    QList<SheetRow*> rows() const;

signals:
    void presetChosen(const vlm::app::SoundPreset& preset);
};

}  // namespace vlm::app
