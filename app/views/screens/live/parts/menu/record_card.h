#pragma once

#include "models/recording_vm_state.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace vlm::app {

class LevelLine;

// "Record": the recorder's state pill and clock, the input levels, start/stop, the error with
// "Open settings" when the microphone needs them, and the count of recordings with "Files".
class RecordCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> toggle;
        std::function<void()> openRecordings;
        std::function<void()> openPermissionSettings;
    };

    explicit RecordCard(Actions actions, QWidget* parent = nullptr);

    void setState(const RecordingVmState& state);
    QString clockText() const;
    QString pillText() const;
    QPushButton* toggleButton() const { return _toggle; }
    QPushButton* settingsButton() const { return _settings; }
    QString countText() const;

private:
    Actions _actions;
    QLabel* _icon = nullptr;
    QLabel* _pill = nullptr;
    QLabel* _clock = nullptr;
    LevelLine* _left = nullptr;
    LevelLine* _right = nullptr;
    QPushButton* _toggle = nullptr;
    QLabel* _error = nullptr;
    QPushButton* _settings = nullptr;
    QLabel* _count = nullptr;
};

}  // namespace vlm::app
