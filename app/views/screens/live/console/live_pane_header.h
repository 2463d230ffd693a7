#pragma once

#include <QWidget>

class QLabel;

namespace vlm::app {

class MiniMeter;

// The console's top row: the microphone meter, the title and the LIVE / REC badge.
class LivePaneHeader : public QWidget {
    Q_OBJECT
public:
    explicit LivePaneHeader(QWidget* parent = nullptr);

    void setValues(int liveCount, bool isRecording);
    void setMicLevel(double level);

    MiniMeter* meter() const { return _meter; }
    // Empty when no badge shows.
    QString badgeText() const;

    static QString badgeFor(int liveCount, bool isRecording);

private:
    MiniMeter* _meter = nullptr;
    QLabel* _badge = nullptr;
};

}  // namespace vlm::app
