#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace vlm::app {

class RecordingViewModel;

// The Radio screen's recorder: start and stop a recording of the program sound, the elapsed
// time while recording, the number of saved recordings (a tap opens the recordings page when
// a way there is given) and the recorder's last error.
class RecordingControlCard : public QWidget {
    Q_OBJECT
public:
    RecordingControlCard(RecordingViewModel& viewModel, std::function<void()> onOpenRecordings = {},
                         QWidget* parent = nullptr);

    QPushButton* recordButton() const { return _record; }
    QToolButton* countButton() const { return _count; }
    QLabel* elapsedLabel() const { return _elapsed; }
    QLabel* errorLabel() const { return _error; }

private:
    void _render();

    RecordingViewModel& _viewModel;
    std::function<void()> _onOpenRecordings;
    QLabel* _icon = nullptr;
    QToolButton* _count = nullptr;
    QLabel* _elapsed = nullptr;
    QPushButton* _record = nullptr;
    QLabel* _error = nullptr;
    bool _renderedRecording = false;
    bool _rendered = false;
};

}  // namespace vlm::app
