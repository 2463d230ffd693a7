#pragma once

#include "models/broadcast_state.h"
#include "views/screens/radio/inline_stream_config_editor.h"
#include "views/widgets/bottom_sheet.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vlm::app {

class GoLiveButton;

struct BroadcastControlValues {
    StreamEditorValues editor;
    BroadcastState state = BroadcastState::idle;
    QString uptime;
    QString bitrate;
    QString bytesSent;
};

// Paste setup and the how-to sheet, the stream editor, the live statistics and the big
// Go Live / Cancel / Stop Broadcast button.
class BroadcastControlCard : public QWidget {
    Q_OBJECT
public:
    explicit BroadcastControlCard(QWidget* parent = nullptr);

    void setValues(const BroadcastControlValues& values);

    InlineStreamConfigEditor* editor() const { return _editor; }
    GoLiveButton* goLiveButton() const { return _button; }
    QPushButton* pasteButton() const { return _paste; }
    QPushButton* howToButton() const { return _howTo; }
    QWidget* statistics() const { return _stats; }
    QStringList statisticTexts() const;
    BottomSheet* howToSheet() const { return _sheet; }

signals:
    void goLiveToggled();
    void pasteSetupRequested();

private:
    // Opens the sheet that tells where each service shows its key, over host.
    void _showHowToGetKey(QWidget* host);
    QPushButton* _paste = nullptr;
    QPushButton* _howTo = nullptr;
    InlineStreamConfigEditor* _editor = nullptr;
    QWidget* _stats = nullptr;
    QLabel* _uptime = nullptr;
    QLabel* _bitrate = nullptr;
    QLabel* _sent = nullptr;
    GoLiveButton* _button = nullptr;
    QPointer<BottomSheet> _sheet;
};

}  // namespace vlm::app
