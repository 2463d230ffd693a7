/*
 * Declares the snapshot of session figures and the card that shows it; a SessionValues is always
 * passed whole to SessionCard::setValues, which redraws every tile from it.
 */
#pragma once

#include <QWidget>

#include <cstdint>

namespace vlm::app {

class MetricTile;

// Its defaults describe an idle session with nothing live and nothing saved.
struct SessionValues {
    bool isRecording = false;
    int elapsedSeconds = 0;
    int liveCount = 0;
    // In kbps; values under 1 are shown as "--".
    std::int64_t totalBitrateKbps = 0;
    qsizetype fileCount = 0;
};

// "Current session": status, broadcast, duration, bitrate and library as five tiles.
class SessionCard : public QWidget {
    Q_OBJECT
public:
    explicit SessionCard(QWidget* parent = nullptr);

    void setValues(const SessionValues& values);

    MetricTile* statusTile() const { return _status; }
    MetricTile* broadcastTile() const { return _broadcast; }
    MetricTile* durationTile() const { return _duration; }
    MetricTile* bitrateTile() const { return _bitrate; }
    MetricTile* libraryTile() const { return _library; }

private:
    MetricTile* _status = nullptr;
    MetricTile* _broadcast = nullptr;
    MetricTile* _duration = nullptr;
    MetricTile* _bitrate = nullptr;
    MetricTile* _library = nullptr;
};

}  // namespace vlm::app
