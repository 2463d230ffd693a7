#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

class QGridLayout;
class QSpacerItem;
class QPushButton;

namespace vlm::app {

class OptionToggle;

// What the rail shows; the console derives it from the broadcast, recording and camera states.
struct TransportRailValues {
    bool isRecording = false;
    int elapsedSeconds = 0;
    int liveCount = 0;
    bool isReconnecting = false;
    bool isConnecting = false;
    bool noEnabledChannel = false;
    bool videoSupported = false;
    bool videoOutEnabled = false;
    bool broadcastActive = false;
    bool micMuted = false;
    bool fadeToBlack = false;

    bool operator==(const TransportRailValues&) const = default;
};

// The go-live button and the four option switches under "MORE OPTIONS".
class TransportRail : public QWidget {
    Q_OBJECT
public:
    // The go-live button's look, the first that applies from the top.
    enum class Mode { endLive, reconnecting, connecting, setUpLive, newLivestream };
    static constexpr int kButtonHeight = 52;
    // From this width on the switches stand in two columns, which keeps the console's column
    // short enough for the program monitor on a 720-pixel screen.
    static constexpr int kTwoColumnWidth = 440;
    static constexpr int kOptionsGap = 16;
    static constexpr int kCompactOptionsGap = 8;

    explicit TransportRail(QWidget* parent = nullptr);

    void setValues(const TransportRailValues& values);
    // The wide console's closer spacing: the switches stand nearer the main button.
    void setCompact(bool compact);

    static Mode modeOf(const TransportRailValues& values);
    static QString buttonText(Mode mode, int liveCount);

    Mode mode() const { return _mode; }
    QPushButton* mainButton() const { return _button; }
    OptionToggle* recordingToggle() const { return _recording; }
    OptionToggle* videoToggle() const { return _video; }
    OptionToggle* micToggle() const { return _mic; }
    OptionToggle* fadeToggle() const { return _fade; }

signals:
    void toggleBroadcastRequested();
    void setUpLiveRequested();
    void toggleRecordingRequested();
    void toggleVideoRequested();
    void toggleMicRequested();
    void toggleFadeToBlackRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    void _styleButton(Mode mode);
    void _arrangeOptions();

    QPushButton* _button = nullptr;
    OptionToggle* _recording = nullptr;
    OptionToggle* _video = nullptr;
    OptionToggle* _mic = nullptr;
    OptionToggle* _fade = nullptr;
    Mode _mode = Mode::newLivestream;
    bool _hasStyle = false;
    QGridLayout* _options = nullptr;
    QSpacerItem* _optionsGap = nullptr;
    // Columns and shown switches of the last arrangement.
    int _optionColumns = 0;
    bool _optionsWithVideo = false;
};

}  // namespace vlm::app
