#pragma once

#include "models/stream_config.h"

#include <QWidget>

class QComboBox;

namespace vlm::app {

class BroadcastViewModel;
class IntField;
class TextRow;
class ToggleSwitch;

// The selected channel's advanced stream settings: port, codec, bitrate, stereo and the
// stream's name, description and genre. Each edit goes straight to the view model.
class AdvancedConfigCard : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedConfigCard(BroadcastViewModel& viewModel, QWidget* parent = nullptr);

    void setConfig(const StreamConfig& config);

    IntField* portField() const { return _port; }
    IntField* bitrateField() const { return _bitrate; }
    QComboBox* codecField() const { return _codec; }
    ToggleSwitch* stereoSwitch() const { return _stereo; }
    TextRow* nameRow() const { return _name; }
    TextRow* descriptionRow() const { return _description; }
    TextRow* genreRow() const { return _genre; }

private:
    IntField* _port = nullptr;
    QComboBox* _codec = nullptr;
    IntField* _bitrate = nullptr;
    ToggleSwitch* _stereo = nullptr;
    TextRow* _name = nullptr;
    TextRow* _description = nullptr;
    TextRow* _genre = nullptr;
};

}  // namespace vlm::app
